#!/usr/bin/env bash
# The project's C++ files against .clang-format (clang-format-14, from scripts/setup.sh):
#   scripts/format.sh          check: lists each file that differs; one check, "N passed, N failed"
#   scripts/format.sh --fix    reformat every file in place
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/lib.sh

formatter="${CLANG_FORMAT:-clang-format-14}"
if ! command -v "$formatter" >/dev/null; then
  fail "$formatter is not installed (scripts/setup.sh installs it)"
  finish
fi
# Every C++ file of the project that git knows, or all of them outside build folders otherwise.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi

if [[ "${1:-}" == "--fix" ]]; then
  "$formatter" -i --style=file "${files[@]}"
  echo "formatted ${#files[@]} files"
  exit 0
fi

differing=()
for f in "${files[@]}"; do
  if ! "$formatter" --dry-run --Werror --style=file "$f" >/dev/null 2>&1; then
    differing+=("$f")
  fi
done
for f in "${differing[@]}"; do
  echo "  differs from .clang-format: $f"
done
if ((${#differing[@]})); then
  echo "  scripts/format.sh --fix reformats them"
fi
check "${#files[@]} C++ files match .clang-format" [ "${#differing[@]}" == 0 ]
finish
