#!/usr/bin/env bash
# Runs every test of the project, after installing what they need (scripts/setup.sh):
#   format   the C++ files against .clang-format (scripts/format.sh; --fix reformats them)
#   release  native build (Release, warnings as errors) and its unit tests, each case a ctest test,
#            with every allocation of four runs refused in turn (tests/alloc: the refusal points
#            tried are counted in the step's line)
#   portable the same tests with every speed trick of io/ left out (the `portable` preset), so
#            that the plain twins run the whole product
#   asan     the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#   win64    the static Windows build (mingw-w64) with the same tests run as Windows programs
#            under Wine, in a fresh Wine prefix made for this run
#   fuzz     the fuzzers of the reader, the settings file and the batch run (scripts/fuzz.sh,
#            3 minutes in all), when present
#   gui      the dialog driven under Wine and Xvfb (scripts/gui_test.sh), when present
#   zip      the release zip (scripts/release_test.sh), when present
#   library  the exchange library installed as a package, with the example and the program of
#            docs/library.md built against it natively and under Wine (scripts/library_test.sh)
# and ends with the counts of each step and the overall line "N passed, N failed". The exit status
# is non-zero when anything failed or did not build. A step that fails does not stop the later
# ones, so one run shows every failure.
#
# The scripts of the format, fuzz, gui, zip and library steps report their own counts with a last line
# "N passed, N failed"; a script without that line counts as one test, by its exit status.
set -euo pipefail
# Nothing here reads input; CI may start it with none at all.
exec </dev/null

cd "$(dirname "${BASH_SOURCE[0]}")/.."
run_start=$SECONDS

step_begin=$SECONDS
bash scripts/setup.sh
setup_seconds=$((SECONDS - step_begin))

work="$(mktemp -d "${TMPDIR:-/tmp}/dimline-test.XXXXXX")"
# A fresh Wine prefix for this run; every Wine program of the run (tests, GUI tests) shares it.
export WINEPREFIX="$work/wine"
wineserver_bin="$(command -v wineserver || true)"
cleanup() {
  if [[ -n "$wineserver_bin" && -d "$WINEPREFIX" ]]; then
    "$wineserver_bin" -k >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Making the prefix takes several seconds: do it while the native builds run.
bash scripts/wine-run.sh --init >"$work/wine-init.log" 2>&1 </dev/null &
wine_init_pid=$!

summary=()
total_passed=0
total_failed=0

# Records one step: name, seconds, passed, failed, note.
record() {
  local name=$1 seconds=$2 passed=$3 failed=$4 note=${5:-}
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  local line
  line="$(printf '%-8s %5ss   passed %5d   failed %3d   %s' "$name" "$seconds" "$passed" \
    "$failed" "$note")"
  summary+=("${line%"${line##*[![:space:]]}"}")
}

# Prints "passed failed" for one ctest run from its JUnit report, where each GoogleTest case is a
# test of its own; a skipped case counts as neither. Without a report the run counts as failed.
count_ctest() {
  local junit=$1 head tests failures skipped disabled
  if [[ ! -s "$junit" ]]; then
    echo "0 1"
    return
  fi
  # The attributes of the report's <testsuite> element.
  head="$(awk '/<testsuite/ { on = 1 } on { print } on && />/ { exit }' "$junit")"
  attribute() { grep -oE "[[:space:]]$1=\"[0-9]+\"" <<<"$head" | grep -oE '[0-9]+' | head -n 1; }
  tests=$(attribute tests)
  failures=$(attribute failures)
  skipped=$(attribute skipped)
  disabled=$(attribute disabled)
  echo "$((${tests:-0} - ${failures:-0} - ${skipped:-0} - ${disabled:-0})) ${failures:-1}"
}

# Configures, builds and tests one preset; extra environment for the tests follows the name.
run_preset() {
  local preset=$1
  shift
  local begin=$SECONDS build_seconds test_seconds
  echo
  echo "==== $preset: configure and build ===="
  if ! cmake --preset "$preset" || ! cmake --build --preset "$preset"; then
    record "$preset" $((SECONDS - begin)) 0 1 "did not build"
    return 0
  fi
  build_seconds=$((SECONDS - begin))
  echo
  echo "==== $preset: tests ===="
  local junit="$work/ctest-$preset.xml"
  local begin_tests=$SECONDS status=0
  env "$@" ctest --preset "$preset" --timeout 900 --output-junit "$junit" </dev/null || status=$?
  test_seconds=$((SECONDS - begin_tests))
  local counts passed failed
  counts="$(count_ctest "$junit")"
  read -r passed failed <<<"$counts"
  if ((status != 0 && failed == 0)); then
    failed=1
  fi
  # The allocation-refusal tests (tests/alloc) say how many refusal points they tried.
  local points note=""
  # A preset without them (asan, win64) finds no such line, which must not end the run.
  points="$({ grep -oE '(^|>)[a-z -]+: [0-9]+ refusal points tried' "$junit" 2>/dev/null || true; } |
    grep -oE '[0-9]+' | awk '{ n += $1 } END { print n + 0 }' || true)"
  if ((points > 0)); then
    note=", $points refusal points"
    echo "$preset: $points allocation refusal points tried"
  fi
  record "$preset" $((SECONDS - begin)) "$passed" "$failed" \
    "(build ${build_seconds}s, tests ${test_seconds}s$note)"
}

# Runs one of the project's test scripts when it exists.
run_script() {
  local name=$1 script=$2 limit=$3
  if [[ ! -f "$script" ]]; then
    summary+=("$(printf '%-8s %s' "$name" "skipped: no $script")")
    return 0
  fi
  echo
  echo "==== $name: $script ===="
  local begin=$SECONDS status=0 log="$work/$name.log"
  timeout --kill-after=30 "$limit" bash "$script" </dev/null 2>&1 | tee "$log" || status=$?
  local line passed failed
  line="$(grep -E '^[[:space:]]*([A-Za-z]+:[[:space:]]*)?[0-9]+ passed, [0-9]+ failed' "$log" |
    tail -n 1 || true)"
  if [[ -n "$line" ]]; then
    read -r passed failed <<<"$(sed -E 's/^[^0-9]*([0-9]+) passed, ([0-9]+) failed.*/\1 \2/' \
      <<<"$line")"
    passed=$((10#$passed))
    failed=$((10#$failed))
    if ((status != 0 && failed == 0)); then
      failed=1
    fi
  elif ((status == 0)); then
    passed=1 failed=0
  else
    passed=0 failed=1
  fi
  local note=""
  if ((status == 124 || status == 137)); then
    note="timed out after ${limit}s"
  elif ((status != 0)); then
    note="exit status $status"
  fi
  record "$name" $((SECONDS - begin)) "$passed" "$failed" "$note"
}

run_script format scripts/format.sh 300
run_preset release
run_preset portable
ASAN="detect_leaks=1"
if grep -qE '^TracerPid:[[:space:]]*[1-9]' /proc/self/status; then
  # LeakSanitizer cannot run under a tracer.
  ASAN="detect_leaks=0"
fi
run_preset asan ASAN_OPTIONS="$ASAN:abort_on_error=0" \
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
wait "$wine_init_pid" || echo "test: the Wine prefix could not be made (see below)" >&2
cat "$work/wine-init.log"
run_preset win64
# The wine server of the unit tests has no display; the GUI tests start their own.
if [[ -n "$wineserver_bin" ]]; then
  "$wineserver_bin" -k >/dev/null 2>&1 || true
  "$wineserver_bin" -w >/dev/null 2>&1 || true
fi
run_script fuzz scripts/fuzz.sh 600
run_script gui scripts/gui_test.sh 1200
run_script zip scripts/release_test.sh 900
run_script library scripts/library_test.sh 1200

elapsed=$((SECONDS - run_start))
echo
echo "==== summary ===="
printf '%-8s %5ss\n' setup "$setup_seconds"
for line in "${summary[@]}"; do
  echo "$line"
done
printf 'total time %dm%02ds\n' $((elapsed / 60)) $((elapsed % 60))
echo "$total_passed passed, $total_failed failed"
if ((total_failed != 0)); then
  exit 1
fi
