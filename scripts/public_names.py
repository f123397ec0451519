#!/usr/bin/env python3
"""Checks the names an installed package of the exchange library declares in namespace dimline
against the list of docs/library.md, for scripts/library_test.sh:

  public_names.py PREFIX GUIDE

Compiles one translation unit that includes every header below PREFIX/include/dimline/ with
clang's AST dump and takes each declaration directly in namespace dimline (the enumerators of an
unscoped enumeration among them, since they are names of the namespace too). A name the guide's
list (the names in backquotes between "<!-- public-names -->" and "<!-- /public-names -->") does
not hold fails the check, and so does a listed name that no header declares. Only the nested
namespace `detail` may hold anything else.

Exits 0 when both hold; otherwise prints the names and exits 1.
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


def guide_names(path):
    text = open(path, encoding="utf-8").read()
    m = re.search(r"<!-- public-names -->(.*?)<!-- /public-names -->", text, re.S)
    if not m:
        sys.exit("  %s has no list of public names" % path)
    return set(re.findall(r"`([A-Za-z_][A-Za-z_0-9]*)`", m.group(1)))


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
    names = {}
    inside = False  # within the dump of a namespace dimline
    unscoped_enum = False  # the last declaration of the namespace was an unscoped enumeration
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
            if not kind.endswith("Decl"):
                continue
            name = declared_name(rest)
            if kind == "NamespaceDecl" and name == "detail":
                continue
            if kind == "EnumDecl":
                unscoped_enum = not re.search(r"\b(class|struct)\b", rest.split("'")[0])
            names.setdefault(name or "(%s)" % kind, kind)
        elif depth == 2 and unscoped_enum and kind == "EnumConstantDecl":
            names.setdefault(declared_name(rest), kind)
    return names


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 64
    listed = guide_names(argv[2])
    names = dumped_names(argv[1])
    errors = []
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
