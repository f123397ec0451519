#!/usr/bin/env bash
# Builds the fuzz preset and runs the four fuzzers one after another, FUZZ_SECONDS in all
# (default 180): the exchange-file reader, the settings file, the whole batch run, and jwcview's
# picture of an answer over a host file. Each is seeded from the test fixtures. A crash, a broken
# invariant or a sanitizer report fails the run.
# Reports as every test script does (scripts/lib.sh): a PASS or FAIL line per fuzzer and the counts.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/lib.sh
seconds=${FUZZ_SECONDS:-180}
# Each fuzzer stops a second early, so that with their start-up the four stay within the time.
each=$((seconds / 4 - 1))
[ "$each" -ge 1 ] || each=1

build=${FUZZ_BUILD_DIR:-build/fuzz}

# The core library is instrumented for coverage too, so the fuzzers see into it.
cmake --preset fuzz -B "$build" -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target reader_fuzz settings_fuzz batch_fuzz svg_fuzz -j2

work=$(mktemp -d "${TMPDIR:-/tmp}/dimline-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# Fixtures in subfolders may share names; keep each one. The batch run also gets each exchange
# fixture with a valid settings file and a text style, so that it reaches the generation.
settings=$(printf '50\r\n50\r\n0\r\n0\r\n0\r\n0\r\n2\r\n1\r\n\r\n\r\n0.5\r\n2\r\n2\r\n3\r\n15\r\n2\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n')
mkdir -p "$work/reader" "$work/settings" "$work/batch" "$work/svg"
i=0
while IFS= read -r -d '' f; do
  i=$((i + 1))
  cp "$f" "$work/reader/seed-$i"
  cp "$f" "$work/settings/seed-$i"
  cp "$f" "$work/batch/seed-$i"
  { cat "$f"; printf '\n|||\n%s\n|||\nTextKind=0' "$settings"; } >"$work/batch/seed-$i-run"
  cp "$f" "$work/svg/seed-$i"
  { printf 'hd\r\n0 0 0 150\r\n'; printf '\n|||\n'; cat "$f"; } >"$work/svg/seed-$i-over"
done < <(find tests/data examples -type f -print0)
printf '%s' "$settings" >"$work/settings/seed-valid"

run() {
  local name=$1 dict=$2 ok=1
  local log="$work/$name.log"
  echo "fuzzing $name for ${each}s"
  # -rss_limit_mb bounds memory; a finding is written beside the corpus and fails the run.
  "$build/${name}_fuzz" -max_total_time="$each" -rss_limit_mb=2048 -max_len=65536 \
    -timeout=10 -dict="$dict" -artifact_prefix="$work/$name-" -print_final_stats=1 \
    "$work/$name" >"$log" 2>&1 || ok=0
  tail -n 12 "$log"
  if grep -q "ERROR: AddressSanitizer\|runtime error:\|ERROR: libFuzzer" "$log"; then
    ok=0
  fi
  for f in "$work/$name"-crash-* "$work/$name"-leak-* "$work/$name"-timeout-* "$work/$name"-oom-*; do
    [ -e "$f" ] || continue
    mkdir -p "$build/findings"
    cp "$f" "$build/findings/"
    echo "finding kept in $build/findings/$(basename "$f")"
    ok=0
  done
  if ((ok)); then
    pass "fuzz $name"
  else
    fail "fuzz $name: a finding"
  fi
}
run reader tests/fuzz/reader.dict
run settings tests/fuzz/batch.dict
run batch tests/fuzz/batch.dict
run svg tests/fuzz/reader.dict
finish
