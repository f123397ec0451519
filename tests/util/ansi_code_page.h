// Whether the system's ANSI code page is CP932, for the tests that depend on it. Under Wine the
// code page follows the Unix locale; scripts/wine-run.sh sets a Japanese one.
#pragma once

#include "util/encoding.h"

namespace dimline::test {

inline constexpr const char* kNotCp932 =
    "the ANSI code page is not CP932 (under Wine, run with LANG=ja_JP.UTF-8)";

inline bool AnsiIsCp932() {
  auto text = AnsiToUtf16("\x93\xFA\x95\x5C");
  return text && *text == u"日表";
}

}  // namespace dimline::test
