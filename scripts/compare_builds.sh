#!/usr/bin/env bash
# Compares what two builds of dimline and jwcdump write, byte for byte:
#   scripts/compare_builds.sh OLD_DIR NEW_DIR [--quick]
# OLD_DIR and NEW_DIR each hold a `dimline` and a `jwcdump` (or `.exe` files run through
# scripts/wine-run.sh). The inputs are the example, the reader's fixtures, generated selections
# (read_bench --keep, from NEW_DIR when it has one) in CP932, UTF-8 and UTF-16 with CR LF and LF,
# and a few hundred random dimension cases (scripts/random_cases.py). For each input:
#   jwcdump: exit status, standard output and standard error;
#   dimline --batch with several option sets: exit status, standard error, the exchange file and
#   the settings file after the run.
# Prints each difference and a last line "N compared, N differ"; exits 1 when any differ.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"
source scripts/lib.sh

if (($# < 2)); then
  echo "usage: scripts/compare_builds.sh OLD_DIR NEW_DIR [--quick]" >&2
  exit 64
fi
old_dir="$(cd "$1" && pwd)"
new_dir="$(cd "$2" && pwd)"
quick=0
[[ "${3:-}" == "--quick" ]] && quick=1

work="$(mktemp -d "${TMPDIR:-/tmp}/dimline-compare.XXXXXX")"
trap 'rm -rf "$work"' EXIT
inputs="$work/inputs"
mkdir -p "$inputs"

# Runs a program of a build folder: natively, or through Wine for a Windows build.
run_prog() {
  local dir=$1 name=$2
  shift 2
  if [[ -x "$dir/$name" ]]; then
    "$dir/$name" "$@"
  else
    wine_run "$dir/$name.exe" "$@"
  fi
}

# The inputs.
cp examples/JWC_TEMP.TXT "$inputs/example.txt"
for f in tests/data/reader/*.txt; do cp "$f" "$inputs/fixture_$(basename "$f")"; done

sizes="2000,30000"
((quick)) && sizes="2000"
bench_bin=""
for d in "$new_dir" "$old_dir"; do
  if [[ -x "$d/read_bench" ]]; then bench_bin="$d/read_bench"; break; fi
done
if [[ -n "$bench_bin" ]]; then
  (cd "$work" && TMPDIR="$work" "$bench_bin" --sizes "$sizes" --keep >/dev/null 2>&1) || true
  while IFS= read -r -d '' f; do
    base="gen_$(basename "$f" .TXT)"
    cp "$f" "$inputs/${base}_cp932_crlf.txt"
    tr -d '\r' <"$f" >"$inputs/${base}_cp932_lf.txt"
    { printf '\xef\xbb\xbf'; iconv -f CP932 -t UTF-8 "$f"; } >"$inputs/${base}_utf8_crlf.txt"
    { printf '\xef\xbb\xbf'; iconv -f CP932 -t UTF-8 "$f" | tr -d '\r'; } >"$inputs/${base}_utf8_lf.txt"
    { printf '\xff\xfe'; iconv -f CP932 -t UTF-16LE "$f"; } >"$inputs/${base}_utf16le_crlf.txt"
    { printf '\xfe\xff'; tr -d '\r' <"$f" | iconv -f CP932 -t UTF-16BE; } >"$inputs/${base}_utf16be_lf.txt"
    rm -f "$f"
  done < <(find "$work" -maxdepth 2 -name 'JWC_TEMP_*.TXT' -not -path "$inputs/*" -print0)
else
  echo "compare: no read_bench in either folder; no generated selections" >&2
fi

count=300
((quick)) && count=60
python3 scripts/random_cases.py "$inputs" "$count"

# The option sets of the batch runs, one per line (arguments split at spaces).
option_sets=(
  ""
  "--set TextKind=0"
  "--set DimObject=1"
  "--set StartMark=3 --set EndMark=5 --set Precision=2 --set Comma=1 --set Prefix=L= --set Suffix=mm"
  "--set UnitKind=1 --set FullWidth=1 --set ZeroShow=1 --set Rounding=2 --set ReverseOverhang=1"
  "--set ValuePlace=1"
  "--set ValuePlace=2 --set StartMark=7 --set EndMark=4 --set Precision=0"
)
# The random cases carry their own options in a side file.

compared=0
differ=0
note_diff() {
  differ=$((differ + 1))
  echo "DIFFERS: $*"
}

# Runs one batch case with one build into folder $3; leaves status, err, exchange, settings.
# Both builds run in the same folder, so that messages naming it are alike.
batch_case() {
  local dir=$1 input=$2 out=$3 run="$work/case"
  shift 3
  mkdir -p "$run"
  cp "$input" "$run/JWC_TEMP.TXT"
  local status=0
  run_prog "$dir" dimline --batch --folder "$run" --settings "$run/s.dat" "$@" \
    >"$run/stdout" 2>"$run/stderr" </dev/null || status=$?
  echo "$status" >"$run/status"
  mv "$run" "$out"
}

for input in "$inputs"/*.txt; do
  name="$(basename "$input" .txt)"
  # jwcdump
  for side in old new; do
    d=$old_dir
    [[ $side == new ]] && d=$new_dir
    status=0
    run_prog "$d" jwcdump "$input" >"$work/dump_$side.out" 2>"$work/dump_$side.err" </dev/null ||
      status=$?
    echo "$status" >>"$work/dump_$side.out"
  done
  compared=$((compared + 1))
  if ! cmp -s "$work/dump_old.out" "$work/dump_new.out" ||
     ! cmp -s "$work/dump_old.err" "$work/dump_new.err"; then
    note_diff "jwcdump $name"
  fi

  # dimline --batch
  sets=("${option_sets[@]}")
  if [[ -f "$inputs/$name.opts" ]]; then
    sets=("$(cat "$inputs/$name.opts")")
  elif [[ $name == gen_* ]]; then
    sets=("")
  fi
  i=0
  for opts in "${sets[@]}"; do
    i=$((i + 1))
    # shellcheck disable=SC2086
    batch_case "$old_dir" "$input" "$work/old" $opts
    # shellcheck disable=SC2086
    batch_case "$new_dir" "$input" "$work/new" $opts
    compared=$((compared + 1))
    for f in status stdout stderr JWC_TEMP.TXT s.dat; do
      if [[ -e "$work/old/$f" || -e "$work/new/$f" ]] &&
         ! cmp -s "$work/old/$f" "$work/new/$f"; then
        note_diff "dimline $name options#$i ($opts): $f"
        break
      fi
    done
    rm -rf "$work/old" "$work/new"
  done
done

echo "$compared compared, $differ differ"
((differ == 0))
