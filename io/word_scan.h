// Looking at eight bytes, or four UTF-16 units, at a time: the tests behind the line source and
// the decimal reader. Each works on a 64-bit word loaded from memory without alignment needs.
// Where SSE2 is there, the line source and the tokenizer also look at 16 bytes at a time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dimline::word_scan {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

inline uint64_t LoadWord(const void* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Non-zero when one of the eight bytes of `word` equals `b`; only the high bits of the bytes that
// equal `b` are set, and none below the first such byte in memory order of a little-endian word.
inline uint64_t HasByte(uint64_t word, unsigned char b) {
  const uint64_t x = word ^ (kOnes * b);
  return (x - kOnes) & ~x & kHighBits;
}

// Non-zero when one of the eight bytes of `word` is below `n` (at most 0x80); flags as HasByte.
inline uint64_t HasByteBelow(uint64_t word, unsigned char n) {
  return (word - kOnes * n) & ~word & kHighBits;
}

// Non-zero when a byte of `word` is CR or LF.
inline uint64_t HasLineEnd(uint64_t word) { return HasByte(word, '\r') | HasByte(word, '\n'); }

// The number of bytes flagged in a mask from HasByte: at least the number of bytes that equal
// the one looked for, counting a flag of a byte after a match that borrows too. Only the high bit
// of a byte can be flagged, so one multiplication gathers the flags into the top byte.
inline unsigned FlaggedBytes(uint64_t mask) {
  return static_cast<unsigned>(((mask >> 7) * kOnes) >> 56);
}

// --- Sixteen bytes at a time (SSE2): masks of the units of a block of 16 bytes, eight UTF-16
// units or sixteen bytes. A mask has bit sizeof(Unit) * k set for unit k of the block that
// passes the test, and no other bit, so countr_zero of a mask over sizeof(Unit) is the index of
// the first such unit and `mask &= mask - 1` drops it. Where SSE2 is missing, kBlocksWork is
// false and the callers keep to their portable loops.
#if defined(__SSE2__)
constexpr bool kBlocksWork = true;

using Block = __m128i;

inline Block LoadBlock(const void* p) { return _mm_loadu_si128(static_cast<const Block*>(p)); }

// The number of units of a block.
template <class Unit>
constexpr size_t kBlockUnits = 16 / sizeof(Unit);

// The bits of the mask of every unit of a block.
template <class Unit>
constexpr unsigned kAllUnits = sizeof(Unit) == 1 ? 0xFFFFu : 0x5555u;

inline unsigned ByteMask(Block block) { return static_cast<unsigned>(_mm_movemask_epi8(block)); }

// The units of the block that equal u.
template <class Unit>
Block UnitsEqual(Block block, char16_t u) {
  if constexpr (sizeof(Unit) == 1) {
    return _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(u)));
  } else {
    return _mm_cmpeq_epi16(block, _mm_set1_epi16(static_cast<short>(u)));
  }
}

// The units of the block below n, taken as unsigned numbers; n is 1 to 0x100 for bytes.
template <class Unit>
Block UnitsBelow(Block block, char16_t n) {
  if constexpr (sizeof(Unit) == 1) {
    const Block top = _mm_set1_epi8(static_cast<char>(n - 1));
    return _mm_cmpeq_epi8(_mm_min_epu8(block, top), block);
  } else {
    // Flipping the top bit turns the unsigned order into the signed one SSE2 compares in.
    const Block flip = _mm_set1_epi16(static_cast<short>(0x8000));
    return _mm_cmplt_epi16(_mm_xor_si128(block, flip),
                           _mm_set1_epi16(static_cast<short>(n ^ 0x8000)));
  }
}

// The mask of a block of units from UnitsEqual, UnitsBelow or their combinations.
template <class Unit>
unsigned UnitMask(Block units) {
  return ByteMask(units) & kAllUnits<Unit>;
}

// The bytes of a block at or above 0x80.
inline unsigned HighBytes(Block block) { return ByteMask(block); }
#else
constexpr bool kBlocksWork = false;
#endif

// Reads eight ASCII decimal digits at p into `value` (the first in memory is the most significant);
// false, with `value` untouched, when one of the eight bytes is not a digit. Little-endian only.
inline bool EightDigits(const char* p, uint64_t& value) {
  const uint64_t word = LoadWord(p);
  const uint64_t lanes = word - 0x3030303030303030ULL;
  // A byte below '0' borrows into its lane's high bit, one above '9' carries into it.
  if (((word + 0x4646464646464646ULL) | lanes) & kHighBits) return false;
  uint64_t v = (lanes * 10 + (lanes >> 8)) & 0x00FF00FF00FF00FFULL;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
  value = (v * 10000 + (v >> 32)) & 0xFFFFFFFFULL;
  return true;
}

// As EightDigits for four UTF-16 units.
inline bool FourDigits(const char16_t* p, uint64_t& value) {
  const uint64_t word = LoadWord(p);
  const uint64_t lanes = word - 0x0030003000300030ULL;
  if (((word + 0x0046004600460046ULL) | lanes) & 0xFF80FF80FF80FF80ULL) return false;
  const uint64_t pairs = (lanes * 10 + (lanes >> 16)) & 0x000000FF000000FFULL;
  value = (pairs * 100 + (pairs >> 32)) & 0xFFFF;
  return true;
}

// Whether the word tricks above read memory in the order they assume.
constexpr bool kWordsWork = std::endian::native == std::endian::little;

// ---- A short decimal in one block of sixteen byte lanes ----
// A decimal of at most sixteen units ("-" aside), such as "15876.5" or "29065.7931047361", is
// placed right-aligned into sixteen byte lanes, each unit XORed with '0': a digit becomes its value
// 0..9, the full stop 0x1E, every other unit something above 9, and the empty lanes in front read
// as leading zeros. `lo` holds lanes 0..7 and `hi` lanes 8..15, lane k in bits 8k..8k+7; the
// last unit sits in lane 15. Little-endian only, like the tricks above.
struct DecimalBlock {
  uint64_t lo = 0;
  uint64_t hi = 0;
};

constexpr uint64_t kZeroDigits = 0x3030303030303030ULL;

// The eight lanes of `lanes`, each 0..9 with the most significant in lane 0, as one number.
inline uint64_t EightLanesValue(uint64_t lanes) {
  // Pairs of lanes: lane 2k becomes 10·lane 2k + lane 2k+1 (at most 99, no carry between lanes).
  const uint64_t pairs = lanes * 10 + (lanes >> 8);
  constexpr uint64_t kEvenPairs = 0x000000FF000000FFULL;
  // The pairs p0 p1 p2 p3 are in lanes 0, 2, 4, 6: the high half of two products is
  // p0·10^6 + p1·10^4 + p2·100 + p3, and their low halves never carry.
  return ((pairs & kEvenPairs) * (100 + (1000000ULL << 32)) +
          ((pairs >> 16) & kEvenPairs) * (1 + (10000ULL << 32))) >>
         32;
}

// The lanes of `word` that hold more than 9, each flagged by its high bit; exact in every lane.
inline uint64_t LanesAboveNine(uint64_t word) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  return (((word & kLow7) + 0x7676767676767676ULL) | word) & kHighBits;
}

// Reads a block whose lanes are digits, all but at most one full stop: its digits as one integer
// (at most sixteen of them) and how many follow the stop. False when another lane is not a digit.
// A block of a stop alone reads as 0 digits and no fraction. ReadDecimalBlock below picks this
// reading on the two words or the one with SSE2.
inline bool ReadDecimalBlockWords(DecimalBlock block, uint64_t& digits, int& fractionDigits) {
  uint64_t lo = block.lo;
  uint64_t hi = block.hi;
  const uint64_t badLo = LanesAboveNine(lo);
  const uint64_t badHi = LanesAboveNine(hi);
  int fraction = 0;
  if ((badLo | badHi) != 0) {
    // Exactly one lane may be other than a digit, the stop; the lanes in front of it move one lane
    // up over it, and lane 0 takes a leading zero.
    unsigned stop = 0;  // the stop's lane within its word
    uint64_t word = 0;  // the word that holds the stop
    if (badLo != 0) {
      if (((badLo & (badLo - 1)) | badHi) != 0) return false;
      stop = static_cast<unsigned>(std::countr_zero(badLo)) >> 3;
      word = lo;
      const uint64_t upToStop = (badLo << 1) - 1;  // all ones when the stop is in lane 7
      lo ^= (lo ^ (lo << 8)) & upToStop;
      fraction = 15 - static_cast<int>(stop);
    } else {
      if ((badHi & (badHi - 1)) != 0) return false;
      stop = static_cast<unsigned>(std::countr_zero(badHi)) >> 3;
      word = hi;
      const uint64_t upToStop = (badHi << 1) - 1;
      hi ^= (hi ^ ((hi << 8) | (lo >> 56))) & upToStop;
      lo <<= 8;
      fraction = 7 - static_cast<int>(stop);
    }
    if (((word >> (8 * stop)) & 0xFF) != ('.' ^ '0')) return false;
  }
  digits = EightLanesValue(lo) * 100000000 + EightLanesValue(hi);
  fractionDigits = fraction;
  return true;
}

#if defined(__SSE2__)
// Sixteen 0xFF bytes, then sixteen zero bytes: loaded from byte k, the lanes below 16 - k are set.
alignas(32) inline constexpr unsigned char kLanesBelow[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The lanes below lane 16 - k set, for k from 0 to 16.
inline __m128i LanesBelowSixteenMinus(std::ptrdiff_t k) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLanesBelow + k));
}

// ReadDecimalBlockWords on the sixteen lanes of one SSE2 register.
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
#endif

inline bool ReadDecimalBlock(DecimalBlock block, uint64_t& digits, int& fractionDigits) {
#if defined(__SSE2__)
  return ReadDecimalBlockSse2(block, digits, fractionDigits);
#else
  return ReadDecimalBlockWords(block, digits, fractionDigits);
#endif
}

// Four code units at p as four bytes in the same order (bits 0..31); the high bytes of UTF-16
// units are collected in `wide`, which stays 0 while every unit is below 0x100.
inline uint64_t FourUnits(const char* p, uint64_t& /*wide*/) {
  uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

inline uint64_t FourUnits(const char16_t* p, uint64_t& wide) {
  uint64_t word = LoadWord(p);
  wide |= word & 0xFF00FF00FF00FF00ULL;
  word = (word | (word >> 8)) & 0x0000FFFF0000FFFFULL;
  return (word | (word >> 16)) & 0xFFFFFFFFULL;
}

// Eight code units at p as eight bytes in the same order; `wide` as for FourUnits.
inline uint64_t EightUnits(const char* p, uint64_t& /*wide*/) { return LoadWord(p); }

inline uint64_t EightUnits(const char16_t* p, uint64_t& wide) {
  return FourUnits(p, wide) | (FourUnits(p + 4, wide) << 32);
}

// The block of the decimal [first, end), at most 16 code units, which is the tail of the readable
// units [token, end): only units inside [token, end) are read, and the unit before `first` (a
// sign) is left out. False when a unit is above 0xFF, or when the decimal is empty or a full stop
// alone, which spell no number.
template <class Char>
inline bool LoadDecimalBlock(const Char* token, const Char* first, const Char* end,
                             DecimalBlock& block) {
  const auto n = static_cast<unsigned>(end - first);
  uint64_t wide = 0;
  if (end - token >= 8) {
    // The last eight units end in lane 15; those in front of `first` are cleared.
    uint64_t hi = EightUnits(end - 8, wide) ^ kZeroDigits;
    if (n < 8) hi &= ~uint64_t{0} << (8 * (8 - n));
    block.hi = hi;
    // The units before the last eight: the first eight moved up so that unit 0 lands in lane
    // 16 - n and those already in `hi` fall off the top.
    block.lo = n > 8 ? (EightUnits(first, wide) ^ kZeroDigits) << (8 * (16 - n)) : 0;
  } else if (n >= 4) {
    // Two four-unit words that overlap when n < 8; the overlap holds the same bytes.
    block.hi = ((FourUnits(end - 4, wide) ^ 0x30303030) << 32) |
               ((FourUnits(first, wide) ^ 0x30303030) << (8 * (8 - n)));
    block.lo = 0;
  } else {
    uint64_t hi = 0;
    for (const Char* p = first; p != end; ++p) {
      const uint64_t unit =
          sizeof(Char) == 1 ? static_cast<unsigned char>(*p) : static_cast<uint64_t>(*p);
      wide |= unit >> 8;
      hi = (hi >> 8) | (((unit & 0xFF) ^ 0x30) << 56);
    }
    if (n == 0 || (n == 1 && hi == uint64_t{'.' ^ '0'} << 56)) return false;
    block.hi = hi;
    block.lo = 0;
  }
  return wide == 0;
}

#if defined(__SSE2__)
// Sixteen, eight or four code units at p as bytes in the low lanes, the rest zero. A UTF-16 unit
// above 0xFF packs to 0xFF or 0, neither of which reads as a digit or a stop after the XOR.
inline __m128i SixteenLanes(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline __m128i SixteenLanes(const char16_t* p) {
  return _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)));
}
inline __m128i EightLanes(const char* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}
inline __m128i EightLanes(const char16_t* p) {
  return _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                          _mm_setzero_si128());
}
inline __m128i FourLanes(const char* p) {
  int32_t word;
  std::memcpy(&word, p, sizeof word);
  return _mm_cvtsi32_si128(word);
}
inline __m128i FourLanes(const char16_t* p) {
  return _mm_packus_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                          _mm_setzero_si128());
}
#endif

// Reads the decimal [first, end) of at most 16 code units at the tail of the readable units
// [token, end), as LoadDecimalBlock and ReadDecimalBlock do together. With SSE2 a token of four
// units or more is loaded into the lanes with two loads that may overlap (a 64-bit lane shifted
// by a count of 64 or more comes out zero), and the lanes in front of the decimal are cleared.
template <class Char>
inline bool ReadShortDecimal(const Char* token, const Char* first, const Char* end,
                             uint64_t& digits, int& fractionDigits) {
#if defined(__SSE2__)
  const std::ptrdiff_t length = end - token;
  __m128i units;
  if (length >= 16) {
    units = SixteenLanes(end - 16);
  } else if (length >= 8) {
    // The first eight units moved up so that unit 0 lands in lane 16 - length, beside the last
    // eight in lanes 8..15.
    const __m128i head =
        _mm_sll_epi64(EightLanes(token), _mm_cvtsi32_si128(static_cast<int>(8 * (16 - length))));
    units = _mm_unpacklo_epi64(head, EightLanes(end - 8));
  } else if (length >= 4) {
    const __m128i head =
        _mm_sll_epi64(FourLanes(token), _mm_cvtsi32_si128(static_cast<int>(8 * (8 - length))));
    units = _mm_slli_si128(_mm_or_si128(head, _mm_slli_epi64(FourLanes(end - 4), 32)), 8);
  } else {
    DecimalBlock block;
    return LoadDecimalBlock(token, first, end, block) &&
           ReadDecimalBlock(block, digits, fractionDigits);
  }
  const __m128i lanes = _mm_andnot_si128(LanesBelowSixteenMinus(end - first),
                                         _mm_xor_si128(units, _mm_set1_epi8('0')));
  return ReadDecimalLanes(lanes, digits, fractionDigits);
#else
  DecimalBlock block;
  return LoadDecimalBlock(token, first, end, block) &&
         ReadDecimalBlock(block, digits, fractionDigits);
#endif
}

}  // namespace dimline::word_scan
