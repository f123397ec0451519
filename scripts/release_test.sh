#!/usr/bin/env bash
# Tests the release zip: its files, the encodings and line ends of its texts, the options page,
# the host's directives in the batch files, the program's kind, and runs of the unpacked program
# under Wine on examples/JWC_TEMP.TXT (directly with --batch, and through the --repeat batch file
# with cmd).
# Ends with the line "N passed, N failed"; the exit status is non-zero on failure.
#
#   scripts/release_test.sh                      build the win64 preset's release_zip, then test
#   DIMLINE_RELEASE_BUILD=DIR scripts/release_test.sh   use the zip already built in DIR
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"

source scripts/lib.sh

build="${DIMLINE_RELEASE_BUILD:-}"
if [[ -z "$build" ]]; then
  build="$root/build/win64"
  if ! cmake --preset win64 >/dev/null || ! cmake --build --preset win64 --target release_zip; then
    check "build of the release zip" false
    finish
  fi
fi
version="$(sed -nE 's/^project\(dimline VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")"
zip="$build/dimline-$version-win64.zip"
if [[ ! -f "$zip" ]]; then
  check "the zip $zip exists" false
  finish
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/dimline-release.XXXXXX")"
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work/unpacked"
dir="$work/unpacked/dimline"

# ---- Content --------------------------------------------------------------------------------

names="$(unzip -Z1 "$zip" | sort | tr '\n' ' ')"
expected="dimline/ dimline/dimline.bat dimline/dimline.exe dimline/dimline_chain.bat dimline/dimline_continuous.bat dimline/dimline_repeat.bat dimline/options.html dimline/readme.txt "
check "zip holds exactly the program, four batch files, the readme and the options page" \
  [ "$names" == "$expected" ]

is_cp932_crlf() { # Shift_JIS text, not UTF-8, every line ended by CR LF
  local file=$1
  iconv -f CP932 -t UTF-8 "$file" >/dev/null 2>&1 || return 1
  ! iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || return 1
  python3 scripts/release_checks.py crlf "$file"
}
for name in dimline.bat dimline_repeat.bat dimline_continuous.bat dimline_chain.bat readme.txt; do
  check "$name is Shift_JIS with CR LF" is_cp932_crlf "$dir/$name"
done

# A batch file's description, "@echo off", the directives it gives the host in order, then the
# program's call.
batch_is_valid() { # check (batch or batch-hr), file, expected call
  local kind=$1 file=$2 call=$3
  iconv -f CP932 -t UTF-8 "$file" | python3 scripts/release_checks.py "$kind" - "$call"
}
check "dimline.bat: description, @echo off, the directives, then dimline.exe" \
  batch_is_valid batch "$dir/dimline.bat" "dimline.exe"
check "dimline_repeat.bat: description, @echo off, the directives, then dimline.exe --repeat" \
  batch_is_valid batch "$dir/dimline_repeat.bat" "dimline.exe --repeat"
check "dimline_continuous.bat: as dimline_repeat.bat with REM #hr just before REM #e" \
  batch_is_valid batch-hr "$dir/dimline_continuous.bat" "dimline.exe --repeat"
check "dimline_chain.bat: as dimline.bat with REM #4 and REM #99# just before REM #e" \
  batch_is_valid batch-chain "$dir/dimline_chain.bat" "dimline.exe"
# Apart from its description and the repetition, the continuous batch file is the repeat one.
continuous_is_repeat_with_hr() {
  diff <(iconv -f CP932 -t UTF-8 "$dir/dimline_repeat.bat" | sed 1d) \
    <(iconv -f CP932 -t UTF-8 "$dir/dimline_continuous.bat" | sed 1d | grep -vx $'REM #hr\r')
}
check "dimline_continuous.bat differs from dimline_repeat.bat only in its description and #hr" \
  continuous_is_repeat_with_hr

readme_has() {
  local text
  text="$(iconv -f CP932 -t UTF-8 "$dir/readme.txt")" || return 1
  for word in "$@"; do
    grep -qF -- "$word" <<<"$text" || {
      echo "  readme lacks $word"
      return 1
    }
  done
}
check "readme explains use, placement, options and the no-line message" readme_has \
  "使い方" "外部変形" "dimline.bat" "dimline_repeat.bat" "dimline_continuous.bat" "dimline_chain.bat" \
  "直列寸法" "点指示終了" "計測点" "dimline.dat" \
  "寸法補助線が選択されていませんので作図出来ません" "options.html"
check "readme says how the continuous batch file repeats, how to stop, and whose the repetition is" \
  readme_has "REM #hr" "やめるとき" "Jw_cad の働き" "第三者の解説にだけ"

# The options page: UTF-8 as it declares, well-formed, one figure with its picture for each
# picture of docs/gallery.
options_page_is_valid() {
  python3 scripts/release_checks.py page "$dir/options.html" "$root/docs/gallery"
}
check "options.html is valid UTF-8 HTML with every picture of the gallery" options_page_is_valid

exe_is_static_gui() {
  python3 scripts/release_checks.py pe "$dir/dimline.exe" || return 1
  # Only the system's own DLLs: nothing of the compiler's runtime beside the program.
  local dlls
  dlls="$(x86_64-w64-mingw32-objdump -p "$dir/dimline.exe" | sed -nE 's/.*DLL Name: (.*)/\1/p' |
    tr 'A-Z' 'a-z' | sort -u)"
  if grep -qE 'libstdc|libgcc|libwinpthread' <<<"$dlls"; then
    echo "  needs $dlls"
    return 1
  fi
}
check "dimline.exe is a static 64-bit GUI program" exe_is_static_gui

# ---- Runs under Wine ------------------------------------------------------------------------

cp -r "$dir" "$work/batch"
cp "$root/examples/JWC_TEMP.TXT" "$work/batch/JWC_TEMP.TXT"
batch_status=0
timeout 120 bash "$root/scripts/wine-run.sh" "$work/batch/dimline.exe" --batch --set TextKind=0 \
  </dev/null >"$work/batch.log" 2>&1 || batch_status=$?
cat "$work/batch.log"
check "unpacked dimline.exe --batch on the example exits 0" [ "$batch_status" == 0 ]
written_commands() {
  cmp -s "$work/batch/JWC_TEMP.TXT" "$root/examples/JWC_TEMP.TXT" && return 1
  iconv -f CP932 -t UTF-8 "$work/batch/JWC_TEMP.TXT" | tr -d '\r' | head -n 1 | grep -qx 'hd'
}
check "the exchange file now holds the commands, starting with hd" written_commands
settings_saved() {
  [[ -f "$work/batch/dimline.dat" ]] &&
    [[ "$(head -c 3 "$work/batch/dimline.dat" | od -An -tx1 | tr -d ' ')" == efbbbf ]] &&
    [[ "$(tr -cd '\n' <"$work/batch/dimline.dat" | wc -c)" == 34 ]]
}
check "the settings file beside the program has its 34 lines" settings_saved

# The --repeat batch file through cmd, as the host starts it, on the settings the run above saved:
# the same commands again, without a window.
cp -r "$dir" "$work/repeat"
cp "$root/examples/JWC_TEMP.TXT" "$work/repeat/JWC_TEMP.TXT"
cp "$work/batch/dimline.dat" "$work/repeat/dimline.dat"
# Wine's own start-up (its server stopping after the dialog tests' display) has once made cmd fail
# before the program ran: a failed first attempt is shown and tried once more on the host's file.
run_repeat() {
  cp "$root/examples/JWC_TEMP.TXT" "$work/repeat/JWC_TEMP.TXT"
  (cd "$work/repeat" && timeout 120 bash "$root/scripts/wine-run.sh" cmd /c dimline_repeat.bat \
    </dev/null >"$work/repeat.log" 2>&1)
}
repeat_status=0
if ! run_repeat; then
  echo "  the first repeat run failed; its output:"
  sed 's/^/    /' "$work/repeat.log"
  run_repeat || repeat_status=$?
  if ((repeat_status != 0)); then
    echo "  the second repeat run failed too (status $repeat_status); its output:"
    sed 's/^/    /' "$work/repeat.log"
  fi
fi
check "dimline_repeat.bat runs under cmd and ends" [ "$repeat_status" == 0 ]
check "the repeat run writes what the batch run wrote" \
  cmp -s "$work/repeat/JWC_TEMP.TXT" "$work/batch/JWC_TEMP.TXT"

# The repeat under a limit of the address space (Wine itself needs about 1.75 GB to start), on a
# settings file whose options are followed by 100 million line ends: once kept one string per
# line end and ended in std::terminate. Its options are read within the limit and the run ends as
# the one above did, with no message and no temporary file.
cp -r "$dir" "$work/limited"
cp "$root/examples/JWC_TEMP.TXT" "$work/limited/JWC_TEMP.TXT"
{
  head -n 22 "$work/batch/dimline.dat"
  head -c 100000000 /dev/zero | tr '\0' '\n'
} >"$work/limited/dimline.dat"
limited_status=0
(cd "$work/limited" && ulimit -v 2600000 &&
  timeout 300 bash "$root/scripts/wine-run.sh" dimline.exe --repeat </dev/null \
    >"$work/limited.log" 2>&1) || limited_status=$?
cat "$work/limited.log"
check "dimline.exe --repeat within 2.6 GB on a settings file of 100 million line ends exits 0" \
  [ "$limited_status" == 0 ]
check "... and writes what the batch run wrote" \
  cmp -s "$work/limited/JWC_TEMP.TXT" "$work/batch/JWC_TEMP.TXT"
# The line ends after the options give the file a 35th line, empty, which shows the preview, and
# a 36th, empty, which places the value in the middle; the run keeps them as "1" and "0".
limited_saved() {
  [[ "$(tr -cd '\n' <"$work/limited/dimline.dat" | wc -c)" == 36 ]] &&
    [[ "$(sed -n '35p' "$work/limited/dimline.dat" | tr -d '\r')" == 1 ]] &&
    [[ "$(sed -n '36p' "$work/limited/dimline.dat" | tr -d '\r')" == 0 ]] &&
    cmp -s <(head -n 22 "$work/limited/dimline.dat") <(head -n 22 "$work/batch/dimline.dat")
}
check "... saves its settings whole" limited_saved
check "... says nothing and leaves no temporary file" \
  [ ! -s "$work/limited.log" -a -z "$(ls "$work/limited" | grep -F .tmp)" ]

finish
