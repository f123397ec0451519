// Looking at eight bytes, or four UTF-16 units, at a time: the tests behind the line source and
// the decimal reader. Each works on a 64-bit word loaded from memory without alignment needs.
#pragma once

#include <bit>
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

// Whether the word tricks above read memory in the order they assume.
constexpr bool kWordsWork = std::endian::native == std::endian::little;

}  // namespace dimline::word_scan
