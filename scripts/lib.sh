# Shared by the test scripts; source it after changing to the repository's root:
#   source scripts/lib.sh
# One convention for every script: a line "PASS name" or "FAIL name" per check, a last line
# "N passed, N failed", and a non-zero exit status when anything failed or nothing passed.

lib_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
passed=0
failed=0

pass() {
  passed=$((passed + 1))
  echo "PASS $1"
}
fail() {
  failed=$((failed + 1))
  echo "FAIL $1"
}
# A check: its name, then the command that must succeed.
check() {
  local name=$1
  shift
  if "$@"; then
    pass "$name"
  else
    fail "$name"
  fi
}
# Adds counts reported elsewhere (a test program's own): passed, failed.
add_counts() {
  passed=$((passed + $1))
  failed=$((failed + $2))
}
# Prints the last line and ends the script with the status it tells.
finish() {
  echo "$passed passed, $failed failed"
  ((failed == 0 && passed > 0)) || exit 1
  exit 0
}

# Runs a Windows program under Wine (scripts/wine-run.sh: a Japanese locale, $WINEPREFIX).
wine_run() { bash "$lib_root/scripts/wine-run.sh" "$@"; }
# Windows programs see the Linux root as drive Z:.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
