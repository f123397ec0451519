#!/bin/sh
# Builds the release zip: the program, the host's four batch files and the readme, the texts
# converted from the UTF-8 sources here to Shift_JIS (CP932) with CR LF, as the host and cmd.exe
# read them, and the page of what each option draws (UTF-8 HTML, as it declares).
#   make_release.sh DIMLINE_EXE PACKAGING_DIR STAGING_DIR ZIP
set -eu

exe=$1
sources=$2
staging=$3
zip=$4

rm -rf "$staging"
mkdir -p "$staging/dimline"
cp "$exe" "$staging/dimline/dimline.exe"
for name in dimline.bat dimline_repeat.bat dimline_continuous.bat dimline_chain.bat readme.txt; do
  # Strip any CR first so that a source checked out with CR LF does not get CR CR LF.
  tr -d '\r' <"$sources/$name" >"$staging/$name.lf"
  iconv -f UTF-8 -t CP932 "$staging/$name.lf" >"$staging/$name.cp932"
  sed 's/$/\r/' "$staging/$name.cp932" >"$staging/dimline/$name"
  rm -f "$staging/$name.lf" "$staging/$name.cp932"
done
cp "$sources/options.html" "$staging/dimline/options.html"
rm -f "$zip"
zip_abs="$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")"
(cd "$staging" && zip -q -X -r "$zip_abs" dimline)
