#!/bin/sh
# Builds the fuzz preset and runs the exchange-file reader fuzzer for FUZZ_SECONDS (default 60),
# seeded with the test fixtures. A crash or a sanitizer report makes it fail.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${FUZZ_SECONDS:-60}

build=${FUZZ_BUILD_DIR:-build/fuzz}

# The core library is instrumented for coverage too, so the fuzzer sees into the reader.
cmake --preset fuzz -B "$build" -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target reader_fuzz -j2

corpus=$(mktemp -d "${TMPDIR:-/tmp}/dimline-fuzz.XXXXXX")
trap 'rm -rf "$corpus"' EXIT INT TERM
# Fixtures in subfolders may share names; keep each one.
i=0
for f in $(find tests/data -type f); do
  i=$((i + 1))
  cp "$f" "$corpus/seed-$i"
done

echo "fuzzing the reader for ${seconds}s"
# -rss_limit_mb bounds memory; a finding is written beside the corpus and fails the run.
log="$corpus/fuzz.log"
status=0
"$build"/reader_fuzz -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
  -timeout=10 -dict=tests/fuzz/reader.dict -artifact_prefix="$corpus/" -print_final_stats=1 "$corpus" >"$log" 2>&1 || status=$?
tail -n 25 "$log"
if grep -q "ERROR: AddressSanitizer\|runtime error:\|ERROR: libFuzzer" "$log"; then
  status=1
fi
for f in "$corpus"/crash-* "$corpus"/leak-* "$corpus"/timeout-* "$corpus"/oom-*; do
  [ -e "$f" ] || continue
  mkdir -p "$build/findings"
  cp "$f" "$build/findings/"
  echo "finding kept in $build/findings/$(basename "$f")"
  status=1
done
exit "$status"
