#!/usr/bin/env bash
# Tests the exchange library as an author of another external transformation meets it: installs
# the package of the release build into a scratch prefix, checks that its headers declare exactly
# the names docs/library.md lists and that its reference names every public command and record
# field, builds examples/offset_copy, the programs and snippets of docs/library.md and
# tests/package (every listed name, the strictest warnings) against it as projects of their own,
# runs them on host's files and checks their answers; then the same with the package of the win64
# build and the toolchain file installed with it, the programs built with mingw-w64 and run under
# Wine. The checks written in Python are scripts/library_checks.py and scripts/public_names.py.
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

checks="$root/scripts/library_checks.py"

# The programs of docs/library.md, each in a folder of its own, and its snippets in
# guide/snippets.
guide="$work/guide"
guide_projects="$(python3 "$checks" guide "$root/docs/library.md" "$guide")" || guide_projects=""
# shellcheck disable=SC2086
check "docs/library.md holds its five programs and its snippets" \
  test "$(echo $guide_projects)" == \
  "mark_ends count_sent move_selection number_points name_not_sent snippets"
program_lines="$(grep -cv '^$' "$guide/mark_ends/mark_ends.cpp")"
check "the first program of docs/library.md is about 30 lines ($program_lines)" \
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
    lib/cmake/dimline/mingw-w64-x86_64.cmake include/dimline/exchange.h \
    include/dimline/host/jg_data.h include/dimline/host/jww_records.h \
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

# Checks the answer of offset_copy on examples/offset_copy/JWC_TEMP.TXT, read back by jwcdump
# (library_checks.py offset-answer); it adds to the drawing (no "hd") in the host's encoding.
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
  "$jwcdump" "$answer" >"$answer.json" && python3 "$checks" offset-answer "$answer.json"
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

# An answer as text, CP932 decoded, each line followed by "|".
answer_text() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r' | tr '\n' '|'; }

# The guide's programs, each run in a folder of its own on a host's file: program, host's file,
# what it prints and its answer (answer_text), the lines of each joined by "|", the two parts
# separated by "=". The answers were read back with jwcdump and jwcview when the table was
# written.
selection="$root/tests/data/library/selection.txt"
# A line, a circle whose radius reads as 0, an "sc" solid of a refused code, a block, a circle.
not_sent="$root/tests/data/library/not_sent.txt"
# The same selection without the block, with "bz": coordinates in millimetres on paper.
selection_bz="$root/tests/data/library/selection_bz.txt"
guide_runs=(
  "mark_ends|$root/examples/JWC_TEMP.TXT|scale 1:100, lines 1|line 0 0 to 0 5000|=lg0|ly1|lc2|lt1|ci 0 0 100|ci 0 5000 100|"
  "count_sent|$selection|9 entities|  3 lines|  1 circles|  1 texts|  2 points|  1 blocks|  1 solids of 3|point 1 at 0 2500|point 2 at 3000 0|picked line from 0 0|=hq|"
  "count_sent|$root/examples/JWC_TEMP.TXT|1 entities|  1 lines|point 1 at 0 2500|point 2 at 3000 0|point 3 at 1500 6000|=hq|"
  "move_selection|$selection|1 entities cannot be sent back; nothing was moved|=hq|"
  "move_selection|$root/examples/JWC_TEMP.TXT|1 entities moved|=hd|lg0|ly2|lc1|lt1|z3|1000 0 1000 5000|ly1|"
  "move_selection|$root/examples/offset_copy/JWC_TEMP.TXT|6 entities moved|=hd|lg0|ly2|lc2|lt1|ci 1500 500 100|cn3|cc0|cn\"\$<ＭＳ ゴシック>|ch 1100 200 100 0 \"通り芯 A  (仮)|ly0|lc3|1000 0 1200 0|cn0 2.5 2.5 0 4|cs 1000 -300 1 0 \"Ｘ１|ly2|lc1|pl|1000 0 2000 0|2000 0 2000 500|#|ly3|"
  "number_points|$selection|numbered 2 points|=cn3|cn\"\$<ＭＳ ゴシック>|lg2|ly0|ch 150 250 1 0 \"1|lg0|ly2|ch 400 500 1 0 \"2|ly1|"
  "name_not_sent|$not_sent|entity 2 of 5, a circle: it is degenerate (one point, no radius, no text)|entity 3 of 5, an \"sc\" solid: its fill code is one its command refuses|entity 4 of 5, a block: no command sends it|3 of 5 entities cannot be sent back; nothing was sent|line 7 held a number that could not be read|=hq|"
  "name_not_sent|$root/examples/JWC_TEMP.TXT|all 1 entities sent back|=hd|lg0|ly2|lc1|lt1|z3|0 0 0 5000|ly1|"
  "count_sent|$selection_bz|8 entities, in mm on paper|  3 lines|  1 circles|  1 texts|  2 points|  1 solids of 3|point 1 at 0 2500|point 2 at 3000 0|picked line from 0 0|=hq|"
  "move_selection|$selection_bz|8 entities moved|=hd|bz|lg0|ly2|lc1|lt1|lw2|z3|10 0 10 5000|lg2|ly0|lc3|ci 510 500 200|cn2|cc0|cn\"\$<ＭＳ ゴシック>|ch 110 100 1 0 \"通り芯 A|pn2|pt 110 200|lg0|ly2|pt 310 400|lc10 255|sl 10 0 110 0 110 100|lc3|pl|10 0 1010 0|1010 0 1010 1000|#|ly1|"
  "number_points|$selection_bz|numbered 2 points|=bz|cn3|cn\"\$<ＭＳ ゴシック>|lg2|ly0|ch 101 201 1 0 \"1|lg0|ly2|ch 301 401 1 0 \"2|ly1|"
)

# Runs a guide program as a row of guide_runs says and checks what it prints and answers: runner
# ("" natively), folder of the built programs, folder of the run, row, and ".exe" for Windows.
guide_program_runs() {
  local runner=$1 built=$2 dir=$3 row=$4 exe=${5:-}
  local program=${row%%|*} rest=${row#*|}
  local input=${rest%%|*} expected=${rest#*|}
  local printed_expected=${expected%%=*} answer_expected=${expected#*=}
  mkdir -p "$dir"
  cp "$input" "$dir/JWC_TEMP.TXT"
  (cd "$dir" && timeout 120 $runner "$built/$program/$program$exe" </dev/null >"$dir/out" \
    2>"$dir/err") || {
    echo "  exit status $?"
    cat "$dir/err"
    return 1
  }
  local printed answer
  printed="$(tr -d '\r' <"$dir/out" | tr '\n' '|')"
  answer="$(answer_text "$dir/JWC_TEMP.TXT")"
  [[ "$printed" == "$printed_expected" ]] || echo "  printed: $printed"
  [[ "$answer" == "$answer_expected" ]] || echo "  answer: $answer"
  [[ "$printed" == "$printed_expected" && "$answer" == "$answer_expected" ]]
}

# Builds the guide's programs and snippets against a prefix, every warning an error, each a check
# of its own: build root, prefix, the platform's name, further arguments for cmake.
build_guide() {
  local builds=$1 prefix=$2 platform=$3 project
  shift 3
  mkdir -p "$builds"
  for project in $guide_projects; do
    check "docs/library.md's $project builds against the $platform package with every warning" \
      build_against "$guide/$project" "$builds/$project" "$prefix" \
      -DCMAKE_CXX_FLAGS="-Wall -Wextra -pedantic" "$@"
  done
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
check "the installed headers declare exactly the names docs/library.md lists; it names each member" \
  python3 "$root/scripts/public_names.py" "$native" "$root/docs/library.md"
check "tests/package/every_name.cpp uses every name of that list" \
  python3 "$checks" uses-every-name "$root/docs/library.md" "$root/tests/package/every_name.cpp"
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
  python3 "$checks" offset-batch "$root/examples/offset_copy/offset_copy.bat"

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

build_guide "$work/guide-build" "$native" native
for i in "${!guide_runs[@]}"; do
  row=${guide_runs[$i]}
  input=${row#*|}
  check "docs/library.md's ${row%%|*} on $(basename "$(dirname "${input%%|*}")")/$(basename "${input%%|*}") prints and answers as the table says" \
    guide_program_runs "" "$work/guide-build" "$work/guide-run/$i" "$row"
done
mark_ends_circles() {
  "$jwcdump" "$work/guide-run/0/JWC_TEMP.TXT" >"$work/mark_ends.json" &&
    [[ "$(python3 "$checks" records "$work/mark_ends.json" EntCirc cx cy cr att.Lay att.Col |
      tr '\n' '|')" == "0 0 100 1 2|0 5000 100 1 2|" ]]
}
check "jwcdump reads mark_ends's circles in the current layer and colour" mark_ends_circles

# ---- Windows, under Wine --------------------------------------------------------------------

if [[ "${DIMLINE_LIBRARY_WIN64:-1}" != 0 ]]; then
  win="$work/win64"
  if ! install_package win64 "$win"; then
    check "the win64 build installs the package" false
    finish
  fi
  # The toolchain file the guide names, as the package installs it.
  toolchain="$win/lib/cmake/dimline/mingw-w64-x86_64.cmake"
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
  build_guide "$work/guide-build-win" "$win" win64 -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_EXE_LINKER_FLAGS=-static
  for i in "${!guide_runs[@]}"; do
    row=${guide_runs[$i]}
    check "under Wine docs/library.md's ${row%%|*} (row $i) prints and answers as the table says" \
      guide_program_runs "bash $root/scripts/wine-run.sh" "$work/guide-build-win" \
      "$work/guide-run-win/$i" "$row" .exe
    check "its answer is the native program's, byte for byte" \
      cmp "$work/guide-run-win/$i/JWC_TEMP.TXT" "$work/guide-run/$i/JWC_TEMP.TXT"
  done
fi

finish
