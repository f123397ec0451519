// Word tricks: looking at eight bytes, or four UTF-16 units, at a time, for the answer-line
// buffer, the blank splitter and the decimal reader. Each works on a 64-bit word loaded from
// memory without alignment needs, in the order of a little-endian machine; the callers use them
// only where kWordTricks (io/tricks.h) says so and keep a plain loop as their twin.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
// A block of a stop alone reads as 0 digits and no fraction.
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

// Reads the decimal [first, end) of at most 16 code units at the tail of the readable units
// [token, end) as one block of lanes.
template <class Char>
inline bool ReadShortDecimal(const Char* token, const Char* first, const Char* end,
                             uint64_t& digits, int& fractionDigits) {
  DecimalBlock block;
  return LoadDecimalBlock(token, first, end, block) &&
         ReadDecimalBlockWords(block, digits, fractionDigits);
}

}  // namespace dimline::word_scan
