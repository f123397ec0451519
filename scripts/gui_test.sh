#!/usr/bin/env bash
# The dialog's tests: tests/gui/gui_driver.exe (GoogleTest) drives dimline.exe's window under Wine
# inside a virtual X display (Xvfb); after its tests it holds the dialog open while this script
# takes a screenshot, whose colours are checked. Each GoogleTest case counts as one check. Ends
# with the line "N passed, N failed"; the exit status is non-zero on failure.
#
#   scripts/gui_test.sh                  build the win64 preset's dimline and gui_driver, then test
#   DIMLINE_GUI_BUILD=DIR scripts/gui_test.sh   use the programs already built in DIR
#
# The Wine prefix is $WINEPREFIX when set (scripts/test.sh sets one per run). The screenshot is
# left in $DIMLINE_GUI_SHOT (default: the build folder's gui/dialog.png).
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"

source scripts/lib.sh

build="${DIMLINE_GUI_BUILD:-}"
if [[ -z "$build" ]]; then
  build="$root/build/win64"
  if ! cmake --preset win64 >/dev/null || ! cmake --build --preset win64 --target dimline gui_driver; then
    fail "build of dimline.exe and gui_driver.exe"
    finish
  fi
fi
build="$(cd "$build" && pwd)"
for program in dimline.exe gui_driver.exe; do
  if [[ ! -f "$build/$program" ]]; then
    fail "no $build/$program"
    finish
  fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/dimline-gui.XXXXXX")"
xvfb_pid=""
driver_pid=""
cleanup() {
  [[ -n "$driver_pid" ]] && kill "$driver_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A virtual display of its own; Xvfb picks a free display number and reports it.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
if [[ ! -s "$work/display" ]]; then
  cat "$work/xvfb.log" >&2
  fail "Xvfb did not start"
  finish
fi
export DISPLAY=":$(head -n 1 "$work/display")"
export DIMLINE_WINE_DISPLAY=1

# Tahoma and the fixed-pitch Japanese font fall back to Japanese fonts, and Wine draws the
# window frames itself, as there is no window manager on the virtual display.
reg_key='HKCU\Software\Wine\Fonts\Replacements'
wine_run reg add "$reg_key" /v Tahoma /d "IPAPGothic" /f >/dev/null 2>&1
wine_run reg add "$reg_key" /v "ＭＳ ゴシック" /d "IPAGothic" /f >/dev/null 2>&1
wine_run reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

mkdir -p "$work/cases" "$work/shot"
wine_run "$build/gui_driver.exe" "$(winpath "$build/dimline.exe")" \
  "$(winpath "$root/examples/JWC_TEMP.TXT")" "$(winpath "$work/cases")" \
  "$(winpath "$work/shot")" >"$work/driver.log" 2>&1 &
driver_pid=$!

# The driver holds the dialog open and writes its rectangle into ready.txt; the picture is
# taken, then done.txt lets it go on.
shot="${DIMLINE_GUI_SHOT:-$build/gui/dialog.png}"
mkdir -p "$(dirname "$shot")"
is_shot=0
while kill -0 "$driver_pid" 2>/dev/null; do
  if [[ -s "$work/shot/ready.txt" && $is_shot == 0 ]]; then
    read -r left top width height <"$work/shot/ready.txt"
    if import -display "$DISPLAY" -window root -crop "${width}x${height}+${left}+${top}" +repage \
      "$shot" 2>"$work/import.log"; then
      is_shot=1
    else
      is_shot=2
      cat "$work/import.log" >&2
    fi
    echo done >"$work/shot/done.txt"
  fi
  sleep 0.2
done
wait "$driver_pid"
driver_status=$?
driver_pid=""
sed 's/\r$//' "$work/driver.log" >"$work/driver.txt"
cat "$work/driver.txt"

# Each GoogleTest case ends with a line "[       OK ] Suite.Case (N ms)" or "[  FAILED  ] ...".
driver_passed=$(grep -cE '^\[       OK \] .* \([0-9]+ ms\)$' "$work/driver.txt")
driver_failed=$(grep -cE '^\[  FAILED  \] .* \([0-9]+ ms\)$' "$work/driver.txt")
add_counts "$driver_passed" "$driver_failed"
if ((driver_status != 0 && driver_failed == 0)); then
  fail "gui_driver ended with status $driver_status"
fi

# The screenshot, a step of the run: the window's size, and the colours of the form and of the
# note.
if [[ $is_shot == 1 && -s "$shot" ]]; then
  echo "screenshot taken: $shot"
  # The client area is 493 x 407 at the bottom of the picture, inside equal side borders.
  border=$(((width - 493) / 2))
  client_top=$((height - 407 - border))
  most_common() { # most frequent colour of a region: WIDTHxHEIGHT+X+Y in client coordinates
    local geometry=$1 x y
    x=$(sed -E 's/^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$/\1/' <<<"$geometry")
    y=$(sed -E 's/^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$/\2/' <<<"$geometry")
    convert "$shot" -crop "${geometry%%+*}+$((x + border))+$((y + client_top))" +repage \
      -format %c histogram:info:- | sort -rn | head -n 1 |
      sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+)[,)].*/\1,\2,\3/'
  }
  colour="$(most_common 150x90+330+250)"
  check "form background is light green ($colour, expected 192,220,192)" \
    [ "$colour" == "192,220,192" ]
  colour="$(most_common 140x200+316+12)"
  check "note background is light blue ($colour, expected 187,235,244)" \
    [ "$colour" == "187,235,244" ]
else
  fail "screenshot of the dialog"
fi

finish
