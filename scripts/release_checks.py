#!/usr/bin/env python3
"""Checks of the release zip's files, for scripts/release_test.sh:

  release_checks.py crlf FILE         every line of FILE ends with CR LF
  release_checks.py batch FILE CALL   a batch file (UTF-8 on stdin when FILE is -): its
                                      description, "@echo off", the host's directives, then
                                      exactly the command CALL
  release_checks.py batch-hr FILE CALL  the same with "REM #hr" just before "REM #e"
  release_checks.py batch-chain FILE CALL  the same with "REM #4" (a prompt for the next
                                      measured point) and "REM #99#" (points until the host's
                                      end button) just before "REM #e"
  release_checks.py pe FILE           FILE is a 64-bit Windows GUI program
  release_checks.py page FILE GALLERY the options page: UTF-8 as it declares, well-formed, one
                                      figure with its picture for each picture in GALLERY

Exits 0 when the check holds; otherwise prints why and exits 1.
"""
import html.parser
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_runner import run  # noqa: E402


def crlf(path):
    data = open(path, "rb").read()
    ok = (data.endswith(b"\r\n") and data.count(b"\n") == data.count(b"\r\n")
          and data.count(b"\r") == data.count(b"\r\n"))
    return [] if ok else ["%s: not every line ends with CR LF" % path]


def batch(path, call, repeats=False, chains=False):
    raw = sys.stdin.buffer.read() if path == "-" else open(path, "rb").read()
    text = raw.decode("utf-8")
    lines = text.replace("\r", "").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    errors = []
    first = lines[0] if lines else ""
    if not re.fullmatch(r"REM [^\x00-\x7f].*", first):
        errors.append("first line is not REM and a Japanese description: %r" % first)
    # cmd shows every command of the file unless told not to; the host shows the first line as
    # the description, so the switch comes second.
    if len(lines) < 2 or lines[1] != "@echo off":
        errors.append("second line is not @echo off: %r" % (lines[1] if len(lines) > 1 else ""))
    try:
        end = lines.index("REM #e")
    except ValueError:
        errors.append("no REM #e")
        end = len(lines)
    directives = [l[4:] for l in lines[1:end] if l.startswith("REM #")]
    kinds = [d.split(" ", 1)[0] for d in directives]
    expected = (["#jww", "#cd", "#zz", "#zw", "#1ln", "#2", "#3"] + (["#hr"] if repeats else [])
                + (["#4", "#99#"] if chains else []))
    if kinds != expected:
        errors.append("directives are %r" % kinds)
    for d in directives:
        if d.split(" ", 1)[0] in ("#1ln", "#2", "#3", "#4"):
            prompt = d.split(" ", 1)[1] if " " in d else ""
            if not re.search(r"[^\x00-\x7f]", prompt):
                errors.append("no Japanese prompt after %r" % d)
    commands = [l for l in lines[end + 1:] if l.strip() and not l.upper().startswith("REM")]
    if commands != [call]:
        errors.append("commands after #e are %r, expected %r" % (commands, [call]))
    if any(re.match(r"\s*start\b", l, re.I) for l in lines):
        errors.append("uses start")
    if repeats and (end == 0 or lines[end - 1] != "REM #hr"):
        errors.append("REM #hr is not the line before REM #e")
    return errors


def batch_hr(path, call):
    return batch(path, call, repeats=True)


def batch_chain(path, call):
    return batch(path, call, chains=True)


def pe(path):
    data = open(path, "rb").read()
    if data[:2] != b"MZ":
        return ["not a PE file"]
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        return ["not a PE file"]
    machine = struct.unpack_from("<H", data, header + 4)[0]
    subsystem = struct.unpack_from("<H", data, header + 24 + 68)[0]
    if machine != 0x8664 or subsystem != 2:
        return ["machine %#x subsystem %d, expected x86-64 GUI" % (machine, subsystem)]
    return []


# Elements that have no end tag.
VOID = {"meta", "br", "link", "img", "hr", "input"}


class Page(html.parser.HTMLParser):
    """The open elements, the declared charset and the figures with how much each draws."""

    def __init__(self, errors):
        super().__init__()
        self.errors = errors
        self.stack, self.charset, self.figures, self.pictures = [], None, [], {}

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "meta" and "charset" in a:
            self.charset = a["charset"].lower()
        if tag == "figure":
            self.figures.append(a.get("id"))
        if tag in ("polyline", "polygon", "ellipse") and self.figures:
            self.pictures[self.figures[-1]] = self.pictures.get(self.figures[-1], 0) + 1
        if tag not in VOID:
            self.stack.append((tag, self.getpos()))

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.stack.pop()

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.stack or self.stack[-1][0] != tag:
            self.errors.append("</%s> at %s does not close %s" %
                               (tag, self.getpos(), self.stack[-1:]))
            return
        self.stack.pop()


def page(path, gallery):
    data = open(path, "rb").read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        return ["not UTF-8: %s" % e]
    errors = []
    if not text.lstrip().lower().startswith("<!doctype html>"):
        errors.append("no doctype")
    p = Page(errors)
    p.feed(text)
    p.close()
    if p.stack:
        errors.append("unclosed %s" % p.stack[:3])
    if p.charset != "utf-8":
        errors.append("charset %r" % p.charset)
    wanted = sorted(f[:-4] for f in os.listdir(gallery) if f.endswith(".svg"))
    if sorted(p.figures) != wanted:
        errors.append("figures %s, pictures in docs/gallery %s" % (p.figures, wanted))
    for name in p.figures:
        if p.pictures.get(name, 0) < 3:
            errors.append("figure %s has no drawing inside" % name)
    return errors


def main(argv):
    checks = {"crlf": (crlf, 1, 1), "batch": (batch, 2, 2), "batch-hr": (batch_hr, 2, 2),
              "batch-chain": (batch_chain, 2, 2),
              "pe": (pe, 1, 1), "page": (page, 2, 2)}
    return run(checks, argv, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
