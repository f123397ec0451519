#!/usr/bin/env bash
# Runs a Windows program under Wine (64-bit) and passes its exit status through. CMake uses it as
# the cross-compiling emulator of the win64 preset, so `ctest --preset win64` runs the test
# programs as Windows programs.
#
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]   run a program
#   scripts/wine-run.sh --init                  only make sure the Wine prefix is ready
#   scripts/wine-run.sh --stop                  stop the prefix's Wine processes, so that the
#                                               next program starts them afresh with the
#                                               registry's settings (the screen's resolution)
#
# The Wine prefix is $WINEPREFIX when set (scripts/test.sh sets a fresh one per test run),
# otherwise one stable prefix per user in the temporary folder. It is initialised once, under a
# lock, since that takes several seconds. Programs run with the Japanese locale, so that Wine's
# ANSI code page (GetACP) is 932 as on a Japanese Windows, and without a display unless
# DIMLINE_WINE_DISPLAY=1 asks to keep $DISPLAY (for the GUI tests under Xvfb).
set -euo pipefail

export WINEPREFIX="${WINEPREFIX:-${TMPDIR:-/tmp}/dimline-wine-$(id -u)}"
export WINEDEBUG="${DIMLINE_WINEDEBUG:--all}"
# No Mono or Gecko installer prompts while a prefix is made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
unset LANGUAGE
if [[ "${DIMLINE_WINE_DISPLAY:-0}" != 1 ]]; then
  unset DISPLAY WAYLAND_DISPLAY
fi

wine=""
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
  if [[ -n "$candidate" && -x "$candidate" ]]; then
    wine="$candidate"
    break
  fi
done
if [[ -z "$wine" ]]; then
  echo "wine-run.sh: Wine is not installed (run scripts/setup.sh)" >&2
  exit 127
fi
export WINELOADER="${WINELOADER:-$wine}"

wineserver=/usr/lib/wine/wineserver64
[[ -x "$wineserver" ]] || wineserver="$(command -v wineserver || true)"

# The display the prefix's running server was started with. Wine's desktop keeps the display it
# began with, so a server started without one is stopped before a program that needs one.
display_mark="$WINEPREFIX/.dimline-display"
display_wanted="${DISPLAY:-none}"
if [[ -n "$wineserver" && -f "$display_mark" && "$(cat "$display_mark")" != "$display_wanted" ]]
then
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
fi

if [[ "${1:-}" == "--stop" ]]; then
  if [[ -n "$wineserver" ]]; then
    "$wineserver" -k >/dev/null 2>&1 || true
    "$wineserver" -w >/dev/null 2>&1 || true
  fi
  exit 0
fi

ready="$WINEPREFIX/.dimline-ready"
if [[ ! -f "$ready" ]]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [[ ! -f "$ready" ]]; then
      "$wine" wineboot -i >/dev/null 2>&1 </dev/null
      echo "$display_wanted" >"$display_mark"
      touch "$ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

# The wine server and Wine's own background programs (services, devices, the desktop), started
# apart from the program's output and kept a few seconds after it: started by the program
# itself, they would hold its output open until they quit, and ctest waits for that on every
# test.
if [[ -n "$wineserver" ]] &&
  "$wineserver" -p"${DIMLINE_WINESERVER_LINGER:-10}" </dev/null >/dev/null 2>&1; then
  echo "$display_wanted" >"$display_mark"
  "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
fi

if [[ "${1:-}" == "--init" ]]; then
  exit 0
fi
if [[ $# -eq 0 ]]; then
  echo "usage: wine-run.sh PROGRAM.exe [ARGS...] | --init" >&2
  exit 2
fi
# Listing a test program's tests does not fail in the program; now and then it fails in Wine, which
# ends the run with status 1 and prints nothing. ctest lists every test program before it runs
# one, so a failed listing is tried again, and printed only once it succeeds.
if [[ " $* " == *" --gtest_list_tests "* ]]; then
  for attempt in 1 2 3; do
    status=0
    listing="$("$wine" "$@")" || status=$?
    if ((status == 0)); then
      break
    fi
    echo "wine-run.sh: listing the tests of $1 ended with status $status (attempt $attempt of 3)" >&2
    sleep 2
  done
  printf '%s\n' "$listing"
  exit "$status"
fi
exec "$wine" "$@"
