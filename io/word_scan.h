// Word tricks: looking at eight bytes, or four UTF-16 units, at a time. The line buffer blanks
// control bytes with them and the blank splitter passes over plain runs (io/blank_split.h), each
// where kWordTricks (io/tricks.h) says so, beside a plain loop as its twin; the decimal reader
// reads digit runs with them the same way and loads the block of a short decimal that its SSE2
// trick reads (io/decimal_block.h). Each works on a 64-bit word loaded from memory without
// alignment needs, in the order of a little-endian machine.
#pragma once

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

}  // namespace dimline::word_scan
