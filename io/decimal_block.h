// The decimal reader's tricks, picked where io/tricks.h builds them: digit runs read a word at a
// time (io/word_scan.h), and a short decimal read as one block of lanes in an SSE2 register
// (io/decimal_lanes_sse2.h). Their twin is the reading digit by digit of LongTokenRealOf
// (io/number_read.cpp), which goes on wherever a trick does not answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "io/tricks.h"
#include "io/word_scan.h"
#include "util/text.h"
#if defined(DIMLINE_SSE2)
#include "io/decimal_lanes_sse2.h"
#endif

namespace dimline::decimal_block {

// Reads whole words of decimal digits from p up to limit into `value` (eight bytes or four UTF-16
// units at a time) and returns where the digit by digit reading goes on: at the first word that
// is not all digits, or where less than a word is left; p itself without the word tricks.
template <class Char>
inline const Char* ReadDigitWords(const Char* p, const Char* limit, uint64_t& value) {
  if constexpr (kWordTricks) {
    constexpr ptrdiff_t kStep = sizeof(uint64_t) / sizeof(Char);
    constexpr uint64_t kScale = sizeof(Char) == 1 ? 100000000 : 10000;
    uint64_t chunk = 0;
    while (limit - p >= kStep) {
      bool whole = false;
      if constexpr (sizeof(Char) == 1) {
        whole = word_scan::EightDigits(p, chunk);
      } else {
        whole = word_scan::FourDigits(p, chunk);
      }
      if (!whole) break;
      value = value * kScale + chunk;
      p += kStep;
    }
  }
  return p;
}

// Reads the decimal [first, end) of at most 16 code units at the tail of the readable units
// [token, end) as one block of lanes: its digits as one integer and how many follow the stop.
// False when the decimal is anything else (a sign, a second stop, an exponent, no digit), and
// always where the trick is not built.
template <class Char>
inline bool ReadShortDecimal(const Char* token, const Char* first, const Char* end,
                             uint64_t& digits, int& fractionDigits) {
#if defined(DIMLINE_SSE2)
  word_scan::DecimalBlock block;
  return word_scan::LoadDecimalBlock(token, first, end, block) &&
         decimal_lanes::ReadDecimalBlockSse2(block, digits, fractionDigits);
#else
  (void)token, (void)first, (void)end, (void)digits, (void)fractionDigits;
  return false;
#endif
}

}  // namespace dimline::decimal_block
