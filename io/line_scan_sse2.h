// The byte scans of the line source on SSE2 registers, sixteen bytes at a time; the trick beside
// io/line_scan_plain.h. Included only where DIMLINE_SSE2 is defined (io/tricks.h).
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "io/byte_blocks_sse2.h"
#include "io/line_scan_plain.h"

namespace dimline::line_scan::sse2 {

using namespace byte_blocks;

// The line end in a block of bytes, CR or LF, among the bytes `fresh` flags, as `at`, the place
// of the block, plus its place in the block; `high` tells whether a byte of the line before the
// block is at or above 0x80. False when there is none.
inline bool LineEndInBlock(Block block, size_t at, unsigned fresh, bool high, LineEndAt& found) {
  const unsigned ends =
      UnitMask<char>(_mm_or_si128(UnitsEqual<char>(block, u'\r'), UnitsEqual<char>(block, u'\n'))) &
      fresh;
  if (ends == 0) return false;
  const int first = std::countr_zero(ends);
  found.end = at + static_cast<size_t>(first);
  found.ascii = !high && (HighBytes(block) & fresh & ((1u << first) - 1)) == 0;
  return true;
}

// The end of the line from `i` on, within the last 16 bytes. The last block is the last 16 bytes,
// loaded where they lie with the bytes before `i` left out of its masks, so no load reaches past
// the end; bytes too few for a block are scanned one at a time.
inline LineEndAt LineEndNearTheEnd(std::string_view bytes, size_t i, bool high) {
  const size_t n = bytes.size();
  if (n < kBlockUnits<char>) return plain::LineEndNearTheEnd(bytes, i, high);
  const size_t at = n - kBlockUnits<char>;
  const unsigned fresh = (kAllUnits<char> << (i - at)) & kAllUnits<char>;
  const Block block = LoadBlock(bytes.data() + at);
  LineEndAt found;
  if (LineEndInBlock(block, at, fresh, high, found)) return found;
  return {n, !high && (HighBytes(block) & fresh) == 0};
}

// Sixteen bytes at a time while the line lies before the last 16 bytes; a block with no byte up
// to CR has no line end.
inline bool LineEndFar(std::string_view bytes, size_t& i, bool& high, LineEndAt& found) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < kBlockUnits<char>) return false;
  const size_t lastBlock = bytes.size() - kBlockUnits<char>;
  Block highBytes = _mm_setzero_si128();
  for (; i <= lastBlock; i += kBlockUnits<char>) {
    const Block block = LoadBlock(p + i);
    if (UnitMask<char>(UnitsBelow<char>(block, u'\r' + 1)) != 0 &&
        LineEndInBlock(block, i, kAllUnits<char>, HighBytes(highBytes) != 0, found)) {
      return true;
    }
    highBytes = _mm_or_si128(highBytes, block);
  }
  high = HighBytes(highBytes) != 0;
  return false;
}

// Four blocks of 16 bytes at a time: one mask for a high byte or a NUL among the 64, and the line
// ends counted in byte lanes (a lane's CR or LF compares to -1, subtracted) and summed. Then 16 at
// a time, to the first high byte or NUL, and the last bytes one at a time.
inline size_t NextHighOrNul(std::string_view bytes, size_t start, size_t& lineEnds) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = start;
  const Block cr = _mm_set1_epi8('\r');
  const Block lf = _mm_set1_epi8('\n');
  const Block zero = _mm_setzero_si128();
  Block sums = zero;
  while (n - i >= 4 * kBlockUnits<char>) {
    const Block b0 = LoadBlock(p + i);
    const Block b1 = LoadBlock(p + i + 16);
    const Block b2 = LoadBlock(p + i + 32);
    const Block b3 = LoadBlock(p + i + 48);
    const Block least = _mm_min_epu8(_mm_min_epu8(b0, b1), _mm_min_epu8(b2, b3));
    const Block any = _mm_or_si128(_mm_or_si128(b0, b1), _mm_or_si128(b2, b3));
    if ((HighBytes(any) | ByteMask(_mm_cmpeq_epi8(least, zero))) != 0) break;
    Block ends = _mm_sub_epi8(zero, _mm_or_si128(_mm_cmpeq_epi8(b0, cr), _mm_cmpeq_epi8(b0, lf)));
    ends = _mm_sub_epi8(ends, _mm_or_si128(_mm_cmpeq_epi8(b1, cr), _mm_cmpeq_epi8(b1, lf)));
    ends = _mm_sub_epi8(ends, _mm_or_si128(_mm_cmpeq_epi8(b2, cr), _mm_cmpeq_epi8(b2, lf)));
    ends = _mm_sub_epi8(ends, _mm_or_si128(_mm_cmpeq_epi8(b3, cr), _mm_cmpeq_epi8(b3, lf)));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(ends, zero));
    i += 4 * kBlockUnits<char>;
  }
  alignas(16) uint64_t halves[2];
  _mm_store_si128(reinterpret_cast<Block*>(halves), sums);
  lineEnds += static_cast<size_t>(halves[0] + halves[1]);
  for (; n - i >= kBlockUnits<char>; i += kBlockUnits<char>) {
    const Block block = LoadBlock(p + i);
    const unsigned stops = HighBytes(block) | ByteMask(_mm_cmpeq_epi8(block, zero));
    unsigned ends = ByteMask(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)));
    if (stops != 0) ends &= (1u << std::countr_zero(stops)) - 1;
    for (; ends != 0; ends &= ends - 1) ++lineEnds;
    if (stops != 0) return i + static_cast<size_t>(std::countr_zero(stops));
  }
  for (; i < n && p[i] != 0 && p[i] < 0x80; ++i) lineEnds += p[i] == '\r' || p[i] == '\n';
  return i;
}

}  // namespace dimline::line_scan::sse2
