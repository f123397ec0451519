#!/usr/bin/env bash
# Installs everything the build and the tests need on Debian 12: the native and cross compilers,
# GoogleTest, clang with libFuzzer, clang-format, Wine, Xvfb and the X tools of the GUI tests, the
# Japanese fonts and locale, rsvg-convert for the pictures and libxml2 for the picture fuzzer. Safe to run again: it does nothing
# when everything is already there.
set -euo pipefail

packages=(
  cmake g++ make googletest
  clang clang-14 libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix mingw-w64
  wine wine64
  xvfb xauth x11-utils xdotool imagemagick
  fonts-noto-cjk fonts-ipafont-gothic
  locales libc-bin zip unzip mawk python3
  librsvg2-bin clang-format-14 libxml2-dev
)
# Wine takes its ANSI code page (932) from this locale, and file names with Japanese characters
# only pass between Wine and Linux when the locale exists.
locale_name="ja_JP.UTF-8"

as_root() {
  if [[ "$(id -u)" -eq 0 ]]; then
    "$@"
  else
    sudo "$@"
  fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" </dev/null
fi

if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  echo "setup: generating the $locale_name locale"
  if grep -qE "^#? *$locale_name UTF-8" /etc/locale.gen; then
    as_root sed -i -E "s/^# *($locale_name UTF-8)/\\1/" /etc/locale.gen
  else
    echo "$locale_name UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  fi
  as_root locale-gen >/dev/null
fi

echo "setup: ready"
