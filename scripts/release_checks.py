#!/usr/bin/env python3
"""Checks of the release zip's files, for scripts/release_test.sh:

  release_checks.py crlf FILE         every line of FILE ends with CR LF
  release_checks.py batch FILE CALL   the host's directives of a batch file (UTF-8 on stdin
                                      when FILE is -), then exactly the command CALL
  release_checks.py pe FILE           FILE is a 64-bit Windows GUI program

Exits 0 when the check holds; otherwise prints why and exits 1.
"""
import re
import struct
import sys


def crlf(path):
    data = open(path, "rb").read()
    ok = (data.endswith(b"\r\n") and data.count(b"\n") == data.count(b"\r\n")
          and data.count(b"\r") == data.count(b"\r\n"))
    return [] if ok else ["%s: not every line ends with CR LF" % path]


def batch(path, call):
    raw = sys.stdin.buffer.read() if path == "-" else open(path, "rb").read()
    text = raw.decode("utf-8")
    lines = text.replace("\r", "").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    errors = []
    first = lines[0] if lines else ""
    if not re.fullmatch(r"REM [^\x00-\x7f].*", first):
        errors.append("first line is not REM and a Japanese description: %r" % first)
    try:
        end = lines.index("REM #e")
    except ValueError:
        errors.append("no REM #e")
        end = len(lines)
    directives = [l[4:] for l in lines[1:end] if l.startswith("REM #")]
    kinds = [d.split(" ", 1)[0] for d in directives]
    if kinds != ["#jww", "#cd", "#zz", "#zw", "#1ln", "#2", "#3"]:
        errors.append("directives are %r" % kinds)
    for d in directives:
        if d.split(" ", 1)[0] in ("#1ln", "#2", "#3"):
            prompt = d.split(" ", 1)[1] if " " in d else ""
            if not re.search(r"[^\x00-\x7f]", prompt):
                errors.append("no Japanese prompt after %r" % d)
    commands = [l for l in lines[end + 1:] if l.strip() and not l.upper().startswith("REM")]
    if commands != [call]:
        errors.append("commands after #e are %r, expected %r" % (commands, [call]))
    if any(re.match(r"\s*start\b", l, re.I) for l in lines):
        errors.append("uses start")
    return errors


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


def main(argv):
    checks = {"crlf": (crlf, 1), "batch": (batch, 2), "pe": (pe, 1)}
    if len(argv) < 2 or argv[1] not in checks or len(argv) != 2 + checks[argv[1]][1]:
        print(__doc__, file=sys.stderr)
        return 64
    check, _ = checks[argv[1]]
    errors = check(*argv[2:])
    for e in errors:
        print("  " + e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
