#!/usr/bin/env python3
"""Checks the names an installed package of the exchange library declares in namespace dimline
against docs/library.md, for scripts/library_test.sh:

  public_names.py PREFIX GUIDE

Compiles one translation unit that includes every header below PREFIX/include/dimline/ with
clang's AST dump and takes each declaration directly in namespace dimline (the enumerators of an
unscoped enumeration among them, since they are names of the namespace too). A name the guide's
list (the names in backquotes between "<!-- public-names -->" and "<!-- /public-names -->") does
not hold fails the check, and so does a listed name that no header declares. Only the nested
namespace `detail` may hold anything else.

The guide's reference is checked too: every public field and function of `TJGdata` begins a span
in backquotes somewhere in the guide's text (`S_Line(x1, y1, x2, y2)` names S_Line), and each
field and public function of every other record does so on the guide's table row for that record,
the line that begins with "| `NAME`".

Exits 0 when all hold; otherwise prints what fails and exits 1. Other scripts read the guide's
list with guide_names(), the one parser of it.
"""
import os
import re
import subprocess
import sys
import tempfile

# Words of the dump between a declaration's location and its name.
FLAGS = {"referenced", "used", "implicit", "invalid", "constexpr", "inline", "hidden", "struct",
         "class", "union", "enum", "typename", "definition", "imported", "module", "private",
         "public", "protected", "cinit"}


def quoted_names(text):
    """The names in backquotes of a text."""
    return set(re.findall(r"`([A-Za-z_][A-Za-z_0-9]*)`", text))


def guide_names(path):
    """The names of the guide's list of public names."""
    text = open(path, encoding="utf-8").read()
    m = re.search(r"<!-- public-names -->(.*?)<!-- /public-names -->", text, re.S)
    if not m:
        sys.exit("  %s has no list of public names" % path)
    return quoted_names(m.group(1))


def declared_name(rest):
    """The name of a declaration from the dump's text after its kind."""
    rest = re.sub(r"0x[0-9a-f]+", "", rest)
    rest = re.sub(r"\b(prev|parent)\b", "", rest)
    # The source range, which may hold <scratch space> or <invalid sloc> inside.
    depth, out = 0, []
    for c in rest:
        if c == "<":
            depth += 1
        elif c == ">" and depth:
            depth -= 1
        elif not depth:
            out.append(c)
    words = "".join(out).split()
    words = [w for w in words if not re.fullmatch(r"(line|col):\d+(:\d+)?", w)]
    for w in words:
        if w in FLAGS:
            continue
        return w if re.fullmatch(r"[A-Za-z_][A-Za-z_0-9]*", w) else None
    return None


def dumped_names(prefix):
    include = os.path.join(prefix, "include")
    headers = []
    for folder, _, files in os.walk(os.path.join(include, "dimline")):
        for f in sorted(files):
            if f.endswith(".h"):
                headers.append(os.path.relpath(os.path.join(folder, f), include))
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as tu:
        for h in sorted(headers):
            tu.write("#include <%s>\n" % h)
    try:
        dump = subprocess.run(
            ["clang++", "-std=c++20", "-fsyntax-only", "-isystem", include, "-Xclang", "-ast-dump",
             "-Xclang", "-ast-dump-filter", "-Xclang", "dimline", tu.name],
            capture_output=True, text=True)
    finally:
        os.unlink(tu.name)
    if dump.returncode != 0:
        sys.exit("  the installed headers do not compile with clang:\n" + dump.stderr[-3000:])
    names, members = {}, {}
    inside = False  # within the dump of a namespace dimline
    unscoped_enum = False  # the last declaration of the namespace was an unscoped enumeration
    record, public = None, False  # the record whose members follow, and their access
    for line in dump.stdout.splitlines():
        if line.startswith("Dumping "):
            inside = line == "Dumping dimline:"
            continue
        m = re.match(r"^([| `]*)[|`]-(\w+)\s(.*)$", line)
        if not inside or not m:
            continue
        depth = len(m.group(1)) // 2 + 1
        kind, rest = m.group(2), m.group(3)
        if depth == 1:
            unscoped_enum = False
            record = None
            if not kind.endswith("Decl"):
                continue
            name = declared_name(rest)
            if kind == "CXXRecordDecl" and name and re.search(r"\bdefinition\b", rest):
                record, public = name, bool(re.search(r"\b(struct|union)\b", rest))
                members.setdefault(record, set())
            if kind == "NamespaceDecl" and name == "detail":
                continue
            if kind == "EnumDecl":
                unscoped_enum = not re.search(r"\b(class|struct)\b", rest.split("'")[0])
            names.setdefault(name or "(%s)" % kind, kind)
        elif depth == 2 and unscoped_enum and kind == "EnumConstantDecl":
            names.setdefault(declared_name(rest), kind)
        elif depth == 2 and record and kind == "AccessSpecDecl":
            public = rest.split()[-1] == "public"
        elif (depth == 2 and record and public and kind in ("FieldDecl", "CXXMethodDecl")
              and not re.search(r"\bimplicit\b", rest)):
            member = declared_name(rest)
            if member:
                members[record].add(member)
    return names, members


def leading_names(text):
    """The names that begin a span in backquotes outside the code blocks: `S_Line(x1, ...)` and
    `LGrpScale[g]` name S_Line and LGrpScale."""
    text = re.sub(r"^```.*?^```", "", text, flags=re.S | re.M)
    return set(re.findall(r"`([A-Za-z_][A-Za-z_0-9]*)[^`]*`", text))


def unnamed_members(guide, members):
    """The public members the guide's reference leaves out."""
    text = open(guide, encoding="utf-8").read()
    errors = []
    for record, fields in sorted(members.items()):
        if record == "TJGdata":
            named = leading_names(text)
        else:
            rows = [l for l in text.splitlines() if l.startswith("| `%s`" % record)]
            named = leading_names("\n".join(rows))
        for field in sorted(fields - named):
            where = "the guide" if record == "TJGdata" else "the guide's row of %s" % record
            errors.append("%s does not name %s::%s" % (where, record, field))
    return errors


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 64
    listed = guide_names(argv[2])
    names, members = dumped_names(argv[1])
    errors = unnamed_members(argv[2], members)
    for name in sorted(set(names) - listed):
        errors.append("declared in dimline but not in the guide's list: %s (%s)" %
                      (name, names[name]))
    for name in sorted(listed - set(names)):
        errors.append("in the guide's list but declared by no installed header: %s" % name)
    for e in errors:
        print("  " + e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
