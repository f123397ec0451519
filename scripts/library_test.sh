#!/usr/bin/env bash
# Tests the exchange library as an author of another external transformation meets it: installs
# the package of the release build into a scratch prefix, checks that its headers declare exactly
# the names docs/library.md lists, builds examples/offset_copy, the program of docs/library.md and
# tests/package (every listed name, the strictest warnings) against it as projects of their own,
# runs them on host's files and checks their answers with the installed jwcdump; then the same
# with the package of the win64 build, the programs built with mingw-w64 and run under Wine.
# Ends with the line "N passed, N failed"; the exit status is non-zero on failure.
#
#   scripts/library_test.sh                           native and win64
#   DIMLINE_LIBRARY_WIN64=0 scripts/library_test.sh   native only
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"

source scripts/lib.sh

work="$(mktemp -d "${TMPDIR:-/tmp}/dimline-library.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The program of docs/library.md: each fenced block after a line "<!-- library-program: NAME -->"
# is the file NAME.
mkdir -p "$work/doc-program"
python3 - "$root/docs/library.md" "$work/doc-program" <<'EOF'
import os, re, sys
text = open(sys.argv[1], encoding="utf-8").read()
blocks = re.findall(r"<!-- library-program: (\S+) -->\n```[a-z]*\n(.*?)```", text, re.S)
for name, body in blocks:
    open(os.path.join(sys.argv[2], name), "w", encoding="utf-8").write(body)
EOF
check "docs/library.md holds the program's CMakeLists.txt and mark_ends.cpp" \
  test -s "$work/doc-program/CMakeLists.txt" -a -s "$work/doc-program/mark_ends.cpp"
program_lines="$(grep -cv '^$' "$work/doc-program/mark_ends.cpp")"
check "the program of docs/library.md is about 30 lines ($program_lines)" \
  test "$program_lines" -le 40

# Builds the targets the package holds and installs it: preset, prefix.
install_package() {
  local preset=$1 prefix=$2
  cmake --preset "$preset" >"$work/configure-$preset.log" &&
    cmake --build --preset "$preset" --target dimline_exchange jwcdump jwcview &&
    cmake --install "$root/build/$preset" --prefix "$prefix" >"$work/install-$preset.log"
}

# Configures and builds a project of its own against a prefix, warnings as errors: source, build
# folder, prefix, further arguments for cmake.
build_against() {
  local source=$1 build=$2 prefix=$3
  shift 3
  cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >"$build.configure.log" 2>&1 &&
    cmake --build "$build" >"$build.build.log" 2>&1 || {
    cat "$build.configure.log" "$build.build.log" 2>/dev/null | tail -n 30
    return 1
  }
}

# What the package holds: the library, the configuration, the umbrella header with the headers it
# names, the library's own headers under detail/, and no include of a project's folder name; not
# the example, nor a header that no public one needs.
package_is_complete() {
  local prefix=$1 lib=$2
  local missing=0 name
  for name in "lib/$lib" lib/cmake/dimline/dimlineConfig.cmake \
    lib/cmake/dimline/dimlineConfigVersion.cmake lib/cmake/dimline/dimlineTargets.cmake \
    include/dimline/exchange.h include/dimline/host/jg_data.h include/dimline/host/jww_records.h \
    include/dimline/util/file_result.h; do
    [[ -f "$prefix/$name" ]] || {
      echo "  missing $name"
      missing=1
    }
  done
  if grep -rn '#include "' "$prefix/include/dimline"; then
    echo "  an installed header includes a name of the source tree"
    missing=1
  fi
  # The example is no part of the package.
  if find "$prefix" -iname '*offset_copy*' | grep -q .; then
    echo "  the example is installed"
    missing=1
  fi
  # Headers no public one needs stay in the source tree, the reader's test hooks among them.
  for name in line_tokens.h text_lines.h word_scan.h tricks.h jg_dump.h entity_rules.h \
    jg_internals.h draw_rules.h encoding_buffers.h geometry.h; do
    if find "$prefix/include" -name "$name" | grep -q .; then
      echo "  $name is installed"
      missing=1
    fi
  done
  # Inline code compiles alike in a consumer's Debug and Release builds and in the library's.
  if grep -rnE '\bassert *\(|<cassert>' "$prefix/include/dimline"; then
    echo "  an installed header asserts"
    missing=1
  fi
  ((missing == 0))
}

# What every_name prints on examples/JWC_TEMP.TXT: the line copied out with its dimension
# attribute, text style No3, the records and helpers, then the lines it sent, read back.
every_name_runs() {
  local runner=$1 program=$2 dir=$3
  mkdir -p "$dir"
  cp "$root/examples/JWC_TEMP.TXT" "$dir/JWC_TEMP.TXT"
  local printed expected
  printed="$(cd "$dir" && timeout 120 $runner "$program" JWC_TEMP.TXT </dev/null | tr -d '\r')" || {
    echo "  exit status $?"
    return 1
  }
  expected="$(printf '%s\n' "lines 1, dimension 1, style 3 3 3 0.5 2" "records 136, helpers 1" \
    "sent lg0" "sent z3" "sent 0 0 100 5000" "past the end ''")"
  [[ "$printed" == "$expected" ]] || {
    echo "  printed: $printed"
    return 1
  }
}

# tests/package/traps: a first program's checks, each printed; every one must hold.
traps_hold() {
  local runner=$1 program=$2 dir=$3 status=0
  mkdir -p "$dir"
  (cd "$dir" && timeout 120 $runner "$program" . </dev/null >out.txt) || status=$?
  local printed
  printed="$(tr -d '\r' <"$dir/out.txt")"
  if [[ $status != 0 || -z "$printed" ]] || grep -qv '^ok: ' <<<"$printed"; then
    echo "  exit status $status"
    grep -v '^ok: ' <<<"$printed" | sed 's/^/  /'
    return 1
  fi
}

# The consumer uses every name of the guide's list.
every_name_uses_the_list() {
  local names missing=0 name
  names="$(python3 - "$root/docs/library.md" <<'EOF2'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
block = re.search(r"<!-- public-names -->(.*?)<!-- /public-names -->", text, re.S).group(1)
print("\n".join(sorted(set(re.findall(r"`([A-Za-z_][A-Za-z_0-9]*)`", block)))))
EOF2
)"
  for name in $names; do
    grep -qw "$name" "$root/tests/package/every_name.cpp" || {
      echo "  every_name.cpp does not use $name"
      missing=1
    }
  done
  ((missing == 0))
}

# No test hook of the reader, nor the library's access to its own buffer, in a program built on
# the package.
no_test_hook_in() {
  local nm=$1 program=$2 symbols found
  symbols="$("$nm" -C "$program")" || return 1
  found="$(grep -E 'ParseTemp|TJGdataAccess' <<<"$symbols")"
  [[ -z "$found" ]] || {
    echo "  $found"
    return 1
  }
}

# Checks the answer of offset_copy on examples/offset_copy/JWC_TEMP.TXT, read back by jwcdump:
# the two lines of the polyline, the line and the two texts, moved by 10 mm and 5 mm on paper at
# 1:100, in the current layer group 0, layer 3, colour 5 and line type 2; the circle is not
# copied, and the answer adds to the drawing (no "hd") in the host's encoding.
offset_answer_is_right() {
  local answer=$1 jwcdump=$2
  head -c 2 "$answer" | grep -q '^hd' && {
    echo "  the answer begins with hd"
    return 1
  }
  [[ "$(head -c 3 "$answer" | od -An -tx1 | tr -d ' ')" != efbbbf ]] || {
    echo "  the answer to a Shift_JIS file is UTF-8"
    return 1
  }
  "$jwcdump" "$answer" >"$answer.json" || return 1
  python3 - "$answer.json" <<'EOF'
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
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
for e in errors:
    print("  " + e)
sys.exit(1 if errors else 0)
EOF
}

# Runs offset_copy in a folder of its own on the host's file: runner ("" natively), program,
# folder, arguments. Leaves the status in run_status and standard error in FOLDER/err.
run_offset_copy() {
  local runner=$1 program=$2 dir=$3
  shift 3
  mkdir -p "$dir"
  cp "$root/examples/offset_copy/JWC_TEMP.TXT" "$dir/JWC_TEMP.TXT"
  run_status=0
  (cd "$dir" && timeout 120 $runner "$program" "$@" </dev/null >"$dir/out" 2>"$dir/err") ||
    run_status=$?
  tr -d '\r' <"$dir/err" >"$dir/err.txt"
}

# The batch file as the host reads it: Shift_JIS, CR LF, its directives, then the program's call.
batch_is_valid() {
  local file=$1
  python3 - "$file" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
errors = []
try:
    text = data.decode("cp932")
except UnicodeDecodeError:
    sys.exit("  not Shift_JIS")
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
for e in errors:
    print("  " + e)
sys.exit(1 if errors else 0)
EOF
}

# Checks the doc program's output and answer on examples/JWC_TEMP.TXT: runner, program, folder.
doc_program_runs() {
  local runner=$1 program=$2 dir=$3 jwcdump=$4
  mkdir -p "$dir"
  cp "$root/examples/JWC_TEMP.TXT" "$dir/JWC_TEMP.TXT"
  (cd "$dir" && timeout 120 $runner "$program" </dev/null >"$dir/out" 2>"$dir/err") || {
    echo "  exit status $?"
    cat "$dir/err"
    return 1
  }
  local printed expected
  printed="$(tr -d '\r' <"$dir/out")"
  expected="$(printf 'scale 1:100, lines 1\nline 0 0 to 0 5000')"
  [[ "$printed" == "$expected" ]] || {
    echo "  printed: $printed"
    return 1
  }
  local answer
  answer="$(iconv -f CP932 -t UTF-8 "$dir/JWC_TEMP.TXT" | tr -d '\r' | tr '\n' '|')"
  [[ "$answer" == "lg0|ly1|lc2|lt1|ci 0 0 100|ci 0 5000 100|" ]] || {
    echo "  answer: $answer"
    return 1
  }
  "$jwcdump" "$dir/JWC_TEMP.TXT" | python3 -c '
import json, sys
d = json.load(sys.stdin)
circles = [(c["cx"], c["cy"], c["cr"], c["att"]["Lay"], c["att"]["Col"]) for c in d["EntCirc"]]
if circles != [(0, 0, 100, 1, 2), (0, 5000, 100, 1, 2)]:
    sys.exit("  jwcdump reads the circles %s" % circles)
'

}

# ---- Native ---------------------------------------------------------------------------------

native="$work/native"
if ! install_package release "$native"; then
  check "the release build installs the package" false
  finish
fi
check "the native package holds the library, its configuration and its public headers" \
  package_is_complete "$native" libdimline_exchange.a
jwcdump="$native/bin/jwcdump"
check "jwcdump is installed beside the library" test -x "$jwcdump"
check "the installed headers declare in dimline exactly the names docs/library.md lists" \
  python3 "$root/scripts/public_names.py" "$native" "$root/docs/library.md"
check "tests/package/every_name.cpp uses every name of that list" every_name_uses_the_list
check "every_name builds against the package with -Wall -Wextra -Werror -pedantic" \
  build_against "$root/tests/package" "$work/every_name" "$native"
check "it copies the lines out, reads style No3 and reads back the lines it sent" \
  every_name_runs "" "$work/every_name/every_name" "$work/every_name-run"
check "nm of every_name shows no test hook" no_test_hook_in nm "$work/every_name/every_name"
check "traps: arrays as long as their counts, the replace recipe's count, no NaN sent, a second read afresh, refused memory ends in a failed save" \
  traps_hold "" "$work/every_name/traps" "$work/traps-run"
# A portable build's package passes its build-only definition to no consumer.
portable_exports_no_definition() {
  cmake --preset portable >"$work/configure-portable.log" || return 1
  ! grep -rn DIMLINE_PLAIN "$root/build/portable/CMakeFiles/Export"
}
check "the portable build's package configuration does not export DIMLINE_PLAIN" \
  portable_exports_no_definition

check "examples/offset_copy builds against the installed package alone" \
  build_against "$root/examples/offset_copy" "$work/offset_copy" "$native"
check "the example's build folder has the batch file beside the program" \
  cmp -s "$work/offset_copy/offset_copy.bat" "$root/examples/offset_copy/offset_copy.bat"
check "offset_copy.bat is Shift_JIS with CR LF, its directives and the call" \
  batch_is_valid "$root/examples/offset_copy/offset_copy.bat"

run_offset_copy "" "$work/offset_copy/offset_copy" "$work/run" 10 5
check "offset_copy 10 5 exits 0 and says what it copied" \
  [ "$run_status" == 0 -a "$(cat "$work/run/err.txt")" == \
  "offset_copy: 3 lines and 2 texts copied, moved by 1000, 500" ]
check "its answer holds the lines and texts moved, in the current layer and pen" \
  offset_answer_is_right "$work/run/JWC_TEMP.TXT" "$jwcdump"

# Refusals: arguments, status, message; the host's file stays as it was.
refused_as() {
  local status=$1 message=$2 dir=$3
  [[ "$run_status" == "$status" ]] || echo "  exit status $run_status"
  [[ "$(cat "$dir/err.txt")" == "$message" ]] || echo "  message: $(cat "$dir/err.txt")"
  [[ "$run_status" == "$status" && "$(cat "$dir/err.txt")" == "$message" ]] &&
    cmp -s "$dir/JWC_TEMP.TXT" "$root/examples/offset_copy/JWC_TEMP.TXT"
}
refusals=(
  "64|usage: offset_copy DX DY [FILE]   (DX, DY in millimetres on paper)|10"
  "64|usage: offset_copy DX DY [FILE]   (DX, DY in millimetres on paper)|10 5mm"
  "64|usage: offset_copy DX DY [FILE]   (DX, DY in millimetres on paper)|10 5 a b"
  "1|offset_copy: cannot read missing.txt: No such file or directory|10 5 missing.txt"
)
for row in "${refusals[@]}"; do
  IFS='|' read -r status message args <<<"$row"
  # shellcheck disable=SC2086
  run_offset_copy "" "$work/offset_copy/offset_copy" "$work/refused" $args
  check "offset_copy $args exits $status with its message, the file untouched" \
    refused_as "$status" "$message" "$work/refused"
  rm -rf "$work/refused"
done

check "the program of docs/library.md builds against the installed package" \
  build_against "$work/doc-program" "$work/doc-build" "$native"
check "it prints what it read and answers with a circle at each end" \
  doc_program_runs "" "$work/doc-build/mark_ends" "$work/doc-run" "$jwcdump"

# ---- Windows, under Wine --------------------------------------------------------------------

if [[ "${DIMLINE_LIBRARY_WIN64:-1}" != 0 ]]; then
  win="$work/win64"
  toolchain="$root/cmake/mingw-w64-x86_64.cmake"
  if ! install_package win64 "$win"; then
    check "the win64 build installs the package" false
    finish
  fi
  check "the win64 package holds the library, its configuration and its public headers" \
    package_is_complete "$win" libdimline_exchange.a
  check "examples/offset_copy builds with mingw-w64 against the win64 package" \
    build_against "$root/examples/offset_copy" "$work/offset_copy-win" "$win" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  static_exe() {
    local dlls
    dlls="$(x86_64-w64-mingw32-objdump -p "$1" | sed -nE 's/.*DLL Name: (.*)/\1/p' |
      tr 'A-Z' 'a-z' | sort -u)"
    ! grep -qE 'libstdc|libgcc|libwinpthread' <<<"$dlls" || {
      echo "  needs $dlls"
      return 1
    }
  }
  check "offset_copy.exe needs no DLL of the compiler" \
    static_exe "$work/offset_copy-win/offset_copy.exe"
  run_offset_copy "bash $root/scripts/wine-run.sh" "$work/offset_copy-win/offset_copy.exe" \
    "$work/run-win" 10 5
  check "offset_copy.exe 10 5 under Wine exits 0 and says what it copied" \
    [ "$run_status" == 0 -a "$(cat "$work/run-win/err.txt")" == \
    "offset_copy: 3 lines and 2 texts copied, moved by 1000, 500" ]
  check "its answer is the native program's, byte for byte" \
    cmp "$work/run-win/JWC_TEMP.TXT" "$work/run/JWC_TEMP.TXT"
  check "every_name builds with mingw-w64 and -Wall -Wextra -Werror -pedantic" \
    build_against "$root/tests/package" "$work/every_name-win" "$win" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  check "nm of every_name.exe shows no test hook" \
    no_test_hook_in x86_64-w64-mingw32-nm "$work/every_name-win/every_name.exe"
  check "traps.exe under Wine: every check holds as natively" \
    traps_hold "bash $root/scripts/wine-run.sh" "$work/every_name-win/traps.exe" \
    "$work/traps-run-win"
  check "the program of docs/library.md builds with mingw-w64 against the win64 package" \
    build_against "$work/doc-program" "$work/doc-build-win" "$win" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_EXE_LINKER_FLAGS=-static
  check "under Wine it prints what it read and answers as natively" \
    doc_program_runs "bash $root/scripts/wine-run.sh" "$work/doc-build-win/mark_ends.exe" \
    "$work/doc-run-win" "$jwcdump"
fi

finish
