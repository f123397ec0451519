#!/usr/bin/env bash
# The dialog's tests: tests/gui/gui_driver.exe (GoogleTest) drives dimline.exe's window under Wine
# inside a virtual X display (Xvfb); after its tests it holds the dialog open while this script
# takes a screenshot, whose colours are checked. All tests run with the screen at 96 dots per
# inch, the layout's tests again at 120, 144 and 192 (Windows' 125, 150 and 200 %), with a second
# screenshot at 144, on a screen of 2048 x 1536; then the window's place on a screen of
# 1600 x 1200 at 96 and 192, and on screens too small for the window with its preview at 192
# (1280 x 1024 and 1280 x 720). Each GoogleTest case counts as one check. Ends with the line
# "N passed, N failed"; the exit status is non-zero on failure.
#
#   scripts/gui_test.sh                  build the win64 preset's dimline and gui_driver, then test
#   DIMLINE_GUI_BUILD=DIR scripts/gui_test.sh   use the programs already built in DIR
#
# The Wine prefix is $WINEPREFIX when set (scripts/test.sh sets one per run). The screenshot is
# left in $DIMLINE_GUI_SHOT (default: the build folder's gui/dialog.png), the one at 144 dots per
# inch in $DIMLINE_GUI_SHOT_144 (default: dialog-144.png beside it).
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"

source scripts/lib.sh

build="${DIMLINE_GUI_BUILD:-}"
if [[ -z "$build" ]]; then
  build="$root/build/win64"
  if ! cmake --preset win64 >/dev/null || ! cmake --build --preset win64 --target dimline dimline_refusing gui_driver; then
    fail "build of dimline.exe, dimline_refusing.exe and gui_driver.exe"
    finish
  fi
fi
build="$(cd "$build" && pwd)"
for program in dimline.exe dimline_refusing.exe gui_driver.exe; do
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

# A virtual display of its own, of the size $1 (WIDTHxHEIGHT); Xvfb picks a free display number
# and reports it. A display started before is stopped first.
start_display() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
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
}
start_display 2048x1536
export DIMLINE_WINE_DISPLAY=1

# Tahoma and the fixed-pitch Japanese font fall back to Japanese fonts, and Wine draws the
# window frames itself, as there is no window manager on the virtual display.
reg_key='HKCU\Software\Wine\Fonts\Replacements'
wine_run reg add "$reg_key" /v Tahoma /d "IPAPGothic" /f >/dev/null 2>&1
wine_run reg add "$reg_key" /v "ＭＳ ゴシック" /d "IPAGothic" /f >/dev/null 2>&1
wine_run reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

# The resolution of the screen, in dots per inch, as Windows' display scaling sets it (96 is
# 100 %). Wine's processes read it when they start, its desktop among them, so they are stopped.
set_dpi() {
  wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wine_run --stop
  wine_run --init
}
# A length of the dialog's layout at the resolution, rounded as the dialog rounds it.
scaled() { echo $((($1 * dpi * 2 + 96) / 192)); }

# Runs the driver at the resolution $dpi with GoogleTest's filter $1, counts its tests, and, when
# $2 names a picture, takes the screenshot of the dialog it holds open and checks its colours.
run_driver() {
  local filter=$1 shot=${2:-} run="$work/run-$dpi"
  mkdir -p "$run/cases" "$run/shot"
  local shot_dir=()
  [[ -n "$shot" ]] && shot_dir=("$(winpath "$run/shot")")
  wine_run "$build/gui_driver.exe" --gtest_filter="$filter" "$(winpath "$build/dimline.exe")" \
    "$(winpath "$root/examples/JWC_TEMP.TXT")" "$(winpath "$run/cases")" "${shot_dir[@]}" \
    >"$run/driver.log" 2>&1 &
  driver_pid=$!

  # The driver holds the dialog open and writes its rectangle into ready.txt; the picture is
  # taken, then done.txt lets it go on.
  local is_shot=0 left top width height
  [[ -n "$shot" ]] && mkdir -p "$(dirname "$shot")"
  while kill -0 "$driver_pid" 2>/dev/null; do
    if [[ -n "$shot" && -s "$run/shot/ready.txt" && $is_shot == 0 ]]; then
      read -r left top width height <"$run/shot/ready.txt"
      if import -display "$DISPLAY" -window root -crop "${width}x${height}+${left}+${top}" \
        +repage "$shot" 2>"$run/import.log"; then
        is_shot=1
      else
        is_shot=2
        cat "$run/import.log" >&2
      fi
      echo done >"$run/shot/done.txt"
    fi
    sleep 0.2
  done
  wait "$driver_pid"
  local driver_status=$?
  driver_pid=""
  sed 's/\r$//' "$run/driver.log" >"$run/driver.txt"
  echo "== gui_driver at $dpi dpi"
  cat "$run/driver.txt"

  # Each GoogleTest case ends with a line "[       OK ] Suite.Case (N ms)" or "[  FAILED  ] ...".
  local driver_passed driver_failed
  driver_passed=$(grep -cE '^\[       OK \] .* \([0-9]+ ms\)$' "$run/driver.txt")
  driver_failed=$(grep -cE '^\[  FAILED  \] .* \([0-9]+ ms\)$' "$run/driver.txt")
  add_counts "$driver_passed" "$driver_failed"
  if ((driver_status != 0 && driver_failed == 0)); then
    fail "gui_driver at $dpi dpi ended with status $driver_status"
  fi
  [[ -z "$shot" ]] && return

  # The screenshot, a step of the run: the window's size, and the colours of the form and of the
  # note.
  if [[ $is_shot == 1 && -s "$shot" ]]; then
    echo "screenshot taken: $shot"
    # The client area, with the preview's panel, stands at the bottom of the picture, inside
    # equal side borders.
    local border=$(((width - $(scaled 793)) / 2))
    local client_top=$((height - $(scaled 407) - border)) colour
    most_common() { # most frequent colour of a region of the layout: WIDTH HEIGHT X Y
      convert "$shot" -crop "$(scaled "$1")x$(scaled "$2")+$(($(scaled "$3") + border))+$(($(scaled "$4") + client_top))" \
        +repage -format %c histogram:info:- | sort -rn | head -n 1 |
        sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+)[,)].*/\1,\2,\3/'
    }
    colour="$(most_common 150 90 330 250)"
    check "form background at $dpi dpi is light green ($colour, expected 192,220,192)" \
      [ "$colour" == "192,220,192" ]
    colour="$(most_common 140 200 316 12)"
    check "note background at $dpi dpi is light blue ($colour, expected 187,235,244)" \
      [ "$colour" == "187,235,244" ]
    colour="$(most_common 260 300 515 40)"
    check "preview background at $dpi dpi is white ($colour, expected 255,255,255)" \
      [ "$colour" == "255,255,255" ]
  else
    fail "screenshot of the dialog at $dpi dpi"
  fi
}

# Every test at 100 %, then the layout's own tests at 125 %, 150 % and 200 %, with a picture at
# 150 % beside the one at 100 %.
shot="${DIMLINE_GUI_SHOT:-$build/gui/dialog.png}"
shot_144="${DIMLINE_GUI_SHOT_144:-$(dirname "$shot")/dialog-144.png}"
dpi=96
set_dpi "$dpi"
run_driver '*' "$shot"
for dpi in 120 144 192; do
  set_dpi "$dpi"
  if ((dpi == 144)); then
    run_driver 'FirstStart.Scaled*' "$shot_144"
  else
    run_driver 'FirstStart.Scaled*'
  fi
done
# The window on a screen of 1600 x 1200: stored places off it at 100 %, the first start's place
# at 200 %. Wine's desktop takes the screen's size when it starts, which set_dpi does.
start_display 1600x1200
for dpi in 96 192; do
  set_dpi "$dpi"
  if ((dpi == 96)); then
    run_driver 'OnScreen.*'
  else
    run_driver 'OnScreen.FirstStart*'
  fi
done
# Screens whose work area cannot hold the window with its preview at 200 %: the narrower window
# fits on 1280 x 1024 and stands at the top left of 1280 x 720.
for size in 1280x1024 1280x720; do
  start_display "$size"
  dpi=192
  set_dpi "$dpi"
  run_driver 'OnScreen.ASmallScreen*'
done
dpi=96
set_dpi "$dpi"

finish
