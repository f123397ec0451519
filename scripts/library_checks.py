#!/usr/bin/env python3
"""Checks of the exchange library's guide, examples and answers, for scripts/library_test.sh:

  library_checks.py guide GUIDE DIR      writes the guide's programs and snippets below DIR (see
                                         below) and prints the name of each program's folder
  library_checks.py uses-every-name GUIDE SOURCE
                                         SOURCE names every name of the guide's list
  library_checks.py records JSON KIND FIELD...
                                         prints the records of KIND (EntLine, EntText, ...) of a
                                         jwcdump JSON, one line each, the FIELDs (att.Col for a
                                         field of a field) separated by blanks
  library_checks.py offset-answer JSON   the answer of examples/offset_copy on its host's file
  library_checks.py offset-batch FILE    examples/offset_copy/offset_copy.bat as the host reads it

The guide's programs: each fenced block after a line "<!-- library-program: FOLDER/NAME -->" is
the file NAME of the program in FOLDER. A folder without a CMakeLists.txt of its own gets the
first program's, with that program's name replaced by the folder's, as the guide tells authors to
do. Every other C++ block of the guide is a snippet, a translation unit of its own: each goes into
DIR/snippets with a CMakeLists.txt that compiles them all against the package.

Exits 0 when the check holds; otherwise prints why and exits 1.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_runner import run  # noqa: E402
from public_names import guide_names  # noqa: E402

FENCE = re.compile(r"(?:<!-- library-program: (\S+) -->\n)?```([a-z+]*)\n(.*?)```", re.S)
CPP = {"cpp", "c++"}


def guide(path, out):
    text = open(path, encoding="utf-8").read()
    programs, snippets = {}, []
    for name, language, body in FENCE.findall(text):
        if name:
            folder, _, file = name.partition("/")
            if not file:
                return ["%s: a program's file is named FOLDER/NAME" % name]
            programs.setdefault(folder, {})[file] = body
        elif language in CPP:
            snippets.append(body)
    if not programs:
        return ["%s holds no program" % path]
    first = next(iter(programs))
    project = programs[first].get("CMakeLists.txt")
    if project is None:
        return ["the first program, %s, has no CMakeLists.txt" % first]
    for folder, files in programs.items():
        if "CMakeLists.txt" not in files:
            files["CMakeLists.txt"] = re.sub(r"\b%s\b" % re.escape(first), folder, project)
        os.makedirs(os.path.join(out, folder), exist_ok=True)
        for file, body in files.items():
            open(os.path.join(out, folder, file), "w", encoding="utf-8").write(body)
    folder = os.path.join(out, "snippets")
    os.makedirs(folder, exist_ok=True)
    names = []
    for i, body in enumerate(snippets, 1):
        names.append("snippet_%02d.cpp" % i)
        open(os.path.join(folder, names[-1]), "w", encoding="utf-8").write(body)
    if names:
        open(os.path.join(folder, "CMakeLists.txt"), "w", encoding="utf-8").write(
            "cmake_minimum_required(VERSION 3.25)\n"
            "project(snippets LANGUAGES CXX)\n"
            "find_package(dimline CONFIG REQUIRED)\n"
            "add_library(snippets OBJECT %s)\n"
            "target_link_libraries(snippets PRIVATE dimline::exchange)\n" % " ".join(names))
    for folder in programs:
        print(folder)
    if names:
        print("snippets")
    return []


def uses_every_name(path, source):
    text = open(source, encoding="utf-8").read()
    return ["%s does not use %s" % (os.path.basename(source), name)
            for name in sorted(guide_names(path)) if not re.search(r"\b%s\b" % name, text)]


def records(path, kind, *fields):
    d = json.load(open(path, encoding="utf-8"))
    for record in d[kind]:
        values = []
        for field in fields:
            value = record
            for key in field.split("."):
                value = value[key]
            values.append(str(value))
        print(" ".join(values))
    return []


def offset_answer(path):
    """The two lines of the polyline, the line and the two texts, moved by 10 mm and 5 mm on paper
    at 1:100, in the current layer group 0, layer 3, colour 5 and line type 2; the circle is not
    copied."""
    d = json.load(open(path, encoding="utf-8"))
    errors = []
    lines = [(l["x1"], l["y1"], l["x2"], l["y2"]) for l in d["EntLine"]]
    if lines != [(1000, 500, 2000, 500), (2000, 500, 2000, 1000), (1000, 500, 1200, 500)]:
        errors.append("lines %s" % lines)
    texts = [(t["no"], t["x1"], t["y1"], t["x2"], t["y2"], t["mw"], t["mh"], t["md"], t["st"])
             for t in d["EntText"]]
    if texts != [(0, 1100, 700, 100, 0, 3, 3, 0.5, "通り芯 A  (仮)"),
                 (2, 1000, 200, 1, 0, 2.5, 2.5, 0, "Ｘ１")]:
        errors.append("texts %s" % texts)
    for e in d["EntLine"] + d["EntText"]:
        a = e["att"]
        if (a["LGrp"], a["Lay"], a["Col"]) != (0, 3, 5):
            errors.append("attributes %s" % a)
    for e in d["EntLine"]:
        if e["att"]["Ltp"] != 2:
            errors.append("line type %s" % e["att"])
    if d["EntN"] != 5:
        errors.append("%d entities" % d["EntN"])
    return errors


def offset_batch(path):
    """Shift_JIS, CR LF, its directives, then the program's call."""
    data = open(path, "rb").read()
    errors = []
    try:
        text = data.decode("cp932")
    except UnicodeDecodeError:
        return ["not Shift_JIS"]
    lines = text.split("\r\n")
    if lines[-1] != "" or any("\n" in l or "\r" in l for l in lines):
        errors.append("not CR LF throughout")
    lines = lines[:-1]
    directives = [l[4:].split(" ")[0] for l in lines if l.startswith("REM #")]
    if directives != ["#jww", "#cd", "#h1", "#hc", "#e"]:
        errors.append("directives %s" % directives)
    if not lines[0].startswith("REM ") or lines[0].startswith("REM #"):
        errors.append("no description first")
    if lines[-1] != "offset_copy.exe 10 5":
        errors.append("last line %r" % lines[-1])
    return errors


def main(argv):
    checks = {"guide": (guide, 2, 2), "uses-every-name": (uses_every_name, 2, 2),
              "records": (records, 3, None), "offset-answer": (offset_answer, 1, 1),
              "offset-batch": (offset_batch, 1, 1)}
    return run(checks, argv, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
