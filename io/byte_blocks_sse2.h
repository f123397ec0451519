// Sixteen bytes at a time on SSE2 registers: masks of the units of a block of 16 bytes, eight
// UTF-16 units or sixteen bytes, for the line scan and the blank splitter. A mask has bit
// sizeof(Unit) * k set for unit k of the block that passes the test, and no other bit, so
// countr_zero of a mask over sizeof(Unit) is the index of the first such unit and
// `mask &= mask - 1` drops it. Included only where DIMLINE_SSE2 is defined (io/tricks.h).
#pragma once

#include <emmintrin.h>

#include <cstddef>

namespace dimline::byte_blocks {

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

}  // namespace dimline::byte_blocks
