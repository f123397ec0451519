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

}  // namespace dimline::word_scan
