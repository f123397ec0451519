// The decimal reader's trick on SSE2 registers: the block of a short decimal (word_scan::
// DecimalBlock) read in the sixteen byte lanes of one register. Its twin is the reading digit run
// by digit run of LongTokenRealOf (io/number_read.cpp). Included only where DIMLINE_SSE2 is
// defined (io/tricks.h), through io/decimal_block.h.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "io/word_scan.h"

namespace dimline::decimal_lanes {

using word_scan::DecimalBlock;

// Sixteen 0xFF bytes, then sixteen zero bytes: loaded from byte k, the lanes below 16 - k are set.
alignas(32) inline constexpr unsigned char kLanesBelow[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The lanes below lane 16 - k set, for k from 0 to 16.
inline __m128i LanesBelowSixteenMinus(std::ptrdiff_t k) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLanesBelow + k));
}

// Reads a block whose lanes are digits, all but at most one full stop: its digits as one integer
// (at most sixteen of them) and how many follow the stop. False when another lane is not a digit.
// A block of a stop alone reads as 0 digits and no fraction.
inline bool ReadDecimalLanes(__m128i lanes, uint64_t& digits, int& fractionDigits) {
  const auto stops =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(lanes, _mm_set1_epi8('.' ^ '0'))));
  int fraction = 0;
  if (stops != 0) {
    // The lanes up to the first stop take the lane in front of them, lane 0 a leading zero; a
    // second stop stays and fails the test below.
    fraction = 15 - std::countr_zero(stops);
    const __m128i upToStop = LanesBelowSixteenMinus(fraction);
    lanes = _mm_xor_si128(lanes,
                          _mm_and_si128(_mm_xor_si128(lanes, _mm_slli_si128(lanes, 1)), upToStop));
  }
  // A lane above 9 reaches the high bit when 0x76 is added (saturating at 0xFF).
  if (_mm_movemask_epi8(_mm_adds_epu8(lanes, _mm_set1_epi8(0x76))) != 0) return false;
  // Each 16-bit lane holds a digit d0 in its low byte and the next, d1, in its high one; times
  // 0x0A01 its high byte becomes 10·d0 + d1 (the product's excess falls off the top).
  const __m128i pairs = _mm_srli_epi16(_mm_mullo_epi16(lanes, _mm_set1_epi16(0x0A01)), 8);
  // Pairs to four digits (the first times 100), packed back to 16-bit lanes, to eight digits.
  const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));
  const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x00012710));
  uint64_t both;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&both), eights);
  digits = (both & 0xFFFFFFFF) * 100000000 + (both >> 32);
  fractionDigits = fraction;
  return true;
}

inline bool ReadDecimalBlockSse2(DecimalBlock block, uint64_t& digits, int& fractionDigits) {
  return ReadDecimalLanes(
      _mm_set_epi64x(static_cast<long long>(block.hi), static_cast<long long>(block.lo)), digits,
      fractionDigits);
}

}  // namespace dimline::decimal_lanes
