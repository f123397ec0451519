#include <windows.h>

#include "util/regional_platform.h"

namespace dimline {
namespace {

// The first character of a locale string, or `fallback` when the locale gives none.
char16_t FirstChar(LCTYPE type, char16_t fallback) {
  wchar_t buf[16] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buf, 16) <= 0) return fallback;
  return static_cast<char16_t>(buf[0]);
}

}  // namespace

// An empty thousands separator becomes 0, which means no grouping.
NumberSeparators SystemNumberSeparators() {
  NumberSeparators sep;
  sep.decimal = FirstChar(LOCALE_SDECIMAL, u'.');
  if (sep.decimal == 0) sep.decimal = u'.';
  sep.thousands = FirstChar(LOCALE_STHOUSAND, u',');
  return sep;
}

}  // namespace dimline
