// The real writer's trick: a number of a drawing rounded to 15 significant digits on integers
// and written sixteen units at once from an SSE2 register. Its twin is the general road of
// io/number_write.cpp, which writes every number through to_chars. Included only where
// DIMLINE_SSE2_INT128 is defined (io/tricks.h), through io/real_writer.h.
#pragma once

#include <emmintrin.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "io/powers_of_ten.h"

namespace dimline::real_writer::sse2 {

// 10^-8 .. 10^15 as the bits of the nearest doubles, which order positive doubles as their values.
inline constexpr auto kPowerBits = [] {
  std::array<uint64_t, 24> bits{};
  for (size_t i = 0; i < bits.size(); ++i) {
    bits[i] = std::bit_cast<uint64_t>(PowerOfTen(static_cast<int>(i) + kLeastPowerOfTen));
  }
  return bits;
}();
constexpr uint64_t kBitsOf1em8 = kPowerBits.front();
constexpr uint64_t kBitsOf1e15 = kPowerBits.back();

// 5^k for k = 0..22, the odd factor of the powers of ten that are exact doubles.
constexpr auto kPowersOfFive = [] {
  std::array<uint64_t, 23> powers{};
  uint64_t p = 1;
  for (uint64_t& power : powers) {
    power = p;
    p *= 5;
  }
  return powers;
}();

constexpr uint64_t kFractionBits = (uint64_t{1} << 52) - 1;
constexpr uint64_t kTenTo14 = 100000000000000;

// A magnitude rounded to 15 significant digits: magnitude ≈ digits × 10^(exp-14), with
// 10^14 <= digits < 10^15.
struct Rounded15 {
  uint64_t digits;
  int exp;
};

// The bits of |value| (sign cleared) rounded to 15 significant digits, ties away from zero judged
// on the exact binary value, worked out on integers for magnitudes from 1e-8 up to 1e15; false
// outside that range and for the few values where the exponent comes out one too high, which the
// general road takes.
//
// With magnitude = M × 2^q (M of 53 bits) and k = 14 - exp (0..22, 10^k = 5^k × 2^k),
// magnitude × 10^k = M × 5^k × 2^-s exactly, for s = -(q + k), and M × 5^k < 2^106. When
// 10^exp <= magnitude < 10^(exp+1), this lies from 10^14 up to 10^15, so its nearest integer, a
// half going up, is the 15 digits sought. As it lies below 10^15 < 2^50 and, for an exponent at
// most one too high, not below 10^13, s lies between 3 and 60. A rounding up to 10^15 carries into
// the exponent.
inline bool RoundTo15(uint64_t magnitude, Rounded15& r) {
  if (magnitude - kBitsOf1em8 >= kBitsOf1e15 - kBitsOf1em8) return false;
  // 10^exp <= 2^b <= magnitude for the binary exponent b (the shift rounds toward minus
  // infinity), then one step up where the next power is reached. The doubles nearest 10^-k may lie
  // below it, so for such a value exp comes out one too high, which shows as digits below 10^14.
  const int biased = static_cast<int>(magnitude >> 52);
  int exp = ((biased - 1023) * 1233) >> 12;
  exp += magnitude >= kPowerBits[static_cast<size_t>(exp + 9)] ? 1 : 0;
  const int k = 14 - exp;
  const int s = 1075 - biased - k;
  __extension__ typedef unsigned __int128 Wide;
  const Wide exact = static_cast<Wide>((magnitude & kFractionBits) | (kFractionBits + 1)) *
                     kPowersOfFive[static_cast<size_t>(k)];
  const auto low = static_cast<uint64_t>(exact);
  uint64_t digits = (low >> s) | (static_cast<uint64_t>(exact >> 64) << (64 - s));
  if (digits < kTenTo14) return false;
  // A half or more goes up exactly when the first bit shifted out is set.
  digits += (low >> (s - 1)) & 1;
  if (digits == 10 * kTenTo14) {
    digits = kTenTo14;
    ++exp;
  }
  r = {digits, exp};
  return true;
}

// The sixteen decimal digits of high and low (each below 10^8), high's first, as byte values
// 0..9. Each number is split into two halves of four digits; every half goes into four 16-bit
// lanes, where multiplications by reciprocals divide it by 1000, 100, 10 and 1 at once, and each
// lane less ten times the lane before it is one digit.
inline __m128i SixteenDigitValues(uint64_t high, uint64_t low) {
  const __m128i both = _mm_set_epi64x(static_cast<long long>(low), static_cast<long long>(high));
  // v / 10000 = (v × ⌈2^45 / 10000⌉) >> 45 for every v below 10^8.
  const __m128i tops =
      _mm_srli_epi64(_mm_mul_epu32(both, _mm_set1_epi32(static_cast<int>(0xD1B71759))), 45);
  const __m128i bottoms = _mm_sub_epi32(both, _mm_mul_epu32(tops, _mm_set1_epi32(10000)));
  // 16-bit lanes: 4 × top, 4 × bottom of high, then of low; the factor 4 keeps precision below.
  const __m128i halves = _mm_shuffle_epi32(
      _mm_slli_epi16(_mm_or_si128(tops, _mm_slli_epi64(bottoms, 16)), 2), _MM_SHUFFLE(3, 1, 2, 0));
  const __m128i pairs = _mm_unpacklo_epi16(halves, halves);
  // x ↦ (x / 1000, x / 100, x / 10, x) for each half x of four digits: (4x × m >> 16) × 2^t >> 16.
  const __m128i reciprocals = _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768);
  const __m128i scales =
      _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, -32768, 1 << 7, 1 << 11, 1 << 13, -32768);
  const auto digits = [&](__m128i lanes) {
    const __m128i quotients = _mm_mulhi_epu16(_mm_mulhi_epu16(lanes, reciprocals), scales);
    return _mm_sub_epi16(quotients,
                         _mm_slli_epi64(_mm_mullo_epi16(quotients, _mm_set1_epi16(10)), 16));
  };
  return _mm_packus_epi16(digits(_mm_unpacklo_epi32(pairs, pairs)),
                          digits(_mm_unpackhi_epi32(pairs, pairs)));
}

// For a stop at place x (1..15) of sixteen units: the digits that stay before it, the digits that
// move one place on after it, and the stop itself.
struct StopMasks {
  alignas(16) uint8_t before[16];
  alignas(16) uint8_t after[16];
  alignas(16) uint8_t stop[16];
};
constexpr auto kStopMasks = [] {
  std::array<StopMasks, 16> masks{};
  for (int x = 0; x < 16; ++x) {
    for (int j = 0; j < 16; ++j) {
      masks[static_cast<size_t>(x)].before[j] = j < x ? 0xFF : 0;
      masks[static_cast<size_t>(x)].after[j] = j > x ? 0xFF : 0;
      masks[static_cast<size_t>(x)].stop[j] = j == x ? '.' : 0;
    }
  }
  return masks;
}();

inline __m128i Load(const uint8_t* p) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
}

// Writes sixteen bytes as sixteen units at p.
template <class Char>
inline void StoreUnits(Char* p, __m128i bytes) {
  if constexpr (sizeof(Char) == 1) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), bytes);
  } else {
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8), _mm_unpackhi_epi8(bytes, zero));
  }
}

// Writes r (of a value of the given sign) as WriteDigits does, for 10^-4 <= r < 10^15: the
// sixteen units of the digits (the last one a spare zero) are written at once, with the stop put
// in by masks, and the end is set after the last digit that is not zero. The room of
// kMaxFloatTextUnits allows the spare units.
template <class Char>
Char* WriteRounded(Char* out, bool negative, Rounded15 r) {
  const uint64_t high = r.digits / 10000000;
  const __m128i values = SixteenDigitValues(high, (r.digits - high * 10000000) * 10);
  // The first digit is never zero, so the digits that count end after the last that is not.
  const auto zeros =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(values, _mm_setzero_si128())));
  const int count = 32 - __builtin_clz(~zeros & 0xFFFFu);
  const __m128i digits = _mm_add_epi8(values, _mm_set1_epi8('0'));
  *out = Char('-');
  out += negative ? 1 : 0;
  const int x = r.exp + 1;  // value = 0.d1d2... × 10^x
  if (x >= 1) {
    // The stop is written at x whether a fraction follows or not, which spares a branch that
    // numbers with and without one would make hard to foresee.
    const StopMasks& m = kStopMasks[static_cast<size_t>(x)];
    StoreUnits(out,
               _mm_or_si128(_mm_or_si128(_mm_and_si128(digits, Load(m.before)),
                                         _mm_and_si128(_mm_slli_si128(digits, 1), Load(m.after))),
                            Load(m.stop)));
    return count > x ? out + count + 1 : out + x;
  }
  StoreUnits(out, _mm_set_epi64x(0x3030303030303030, 0x3030303030302E30));  // "0.00000..."
  StoreUnits(out + 2 - x, digits);
  return out + 2 - x + count;
}

}  // namespace dimline::real_writer::sse2
