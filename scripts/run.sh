#!/usr/bin/env bash
# The main job: builds dimline and runs it once, without its window, on the example exchange
# file, as the host would start it after the user had selected an extension line and indicated
# the measured point and the point the dimension line runs through. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

# Installs the build tools when any is missing (Debian/Ubuntu), and rsvg-convert for the PNG of
# the answer's picture.
missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v make >/dev/null 2>&1 || missing+=(make)
command -v iconv >/dev/null 2>&1 || missing+=(libc-bin)
[ -d /usr/src/googletest ] || missing+=(googletest)
command -v rsvg-convert >/dev/null 2>&1 || missing+=(librsvg2-bin)
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake --preset release >/dev/null
cmake --build --preset release --target dimline jwcview

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp examples/JWC_TEMP.TXT "$scratch/JWC_TEMP.TXT"
cp examples/JWC_TEMP.TXT "$scratch/host.txt"

echo
echo "== The exchange file as the host wrote it (examples/JWC_TEMP.TXT, CP932 shown as UTF-8):"
iconv -f CP932 -t UTF-8 "$scratch/JWC_TEMP.TXT" | tr -d '\r'

status=0
build/release/dimline --batch --folder "$scratch" --settings "$scratch/dimline.dat" \
  --set TextKind=0 || status=$?
if [ "$status" -ne 0 ]; then
  echo "dimline ended with status $status; the exchange file was not written." >&2
  exit "$status"
fi

echo
echo "== The commands dimline wrote back into JWC_TEMP.TXT:"
iconv -f CP932 -t UTF-8 "$scratch/JWC_TEMP.TXT" | tr -d '\r'
echo
echo "The host draws these lines in order: \"hd\" starts the answer; the selected extension line"
echo "is sent again, lengthened from (0, 5000) to (0, 6200) so that it passes the new dimension"
echo "line by 2 mm on paper (200 at scale 1:100); then, in the current layer and pen, the second"
echo "extension line at the measured point (3000, 0), the dimension line from (0, 6000) to"
echo "(3000, 6000) with its value text 3000 in text style 3, and the two line arrows at its ends,"
echo "each line marked \"z3\" as part of a dimension. Numbers a few times 1E-12 away from 0 are 0"
echo "carrying the rounding of the angle arithmetic, which the host draws as 0."

# The picture of the answer over the host's file, as the host will draw it.
mkdir -p build/run
build/release/jwcview "$scratch/JWC_TEMP.TXT" --before "$scratch/host.txt" -o build/run/answer.svg
echo
echo "The picture of what the host draws: build/run/answer.svg"
if command -v rsvg-convert >/dev/null 2>&1; then
  rsvg-convert -b white -o build/run/answer.png build/run/answer.svg
  echo "and as PNG: build/run/answer.png"
else
  echo "(install librsvg2-bin for rsvg-convert to get build/run/answer.png as well)"
fi
