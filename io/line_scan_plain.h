// The byte scans of the line source in plain C++, one byte at a time: the twin of
// io/line_scan_sse2.h, and the scans of every build without that trick.
#pragma once

#include <cstddef>
#include <string_view>

namespace dimline::line_scan {

// Where a line of bytes ends, and whether every byte of it is below 0x80.
struct LineEndAt {
  size_t end;
  bool ascii;
};

namespace plain {

// The end of the line from `i` on, a byte of the line before `i` being high when `high` is set.
inline LineEndAt LineEndNearTheEnd(std::string_view bytes, size_t i, bool high) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  unsigned highBits = high ? 0x80 : 0;
  for (; i < n; ++i) {
    const unsigned char b = p[i];
    if (b == '\r' || b == '\n') break;
    highBits |= b;
  }
  return {i, (highBits & 0x80) == 0};
}

// The plain scan has no part for the bytes far from the end: LineEndNearTheEnd looks at them all.
inline bool LineEndFar(std::string_view, size_t&, bool&, LineEndAt&) { return false; }

// The position of the first byte at or above 0x80, or of the first NUL, from `start`; the end of
// the bytes when there is neither. `lineEnds` grows by at least the number of CR and LF bytes
// passed over.
inline size_t NextHighOrNul(std::string_view bytes, size_t start, size_t& lineEnds) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = start;
  // A block at a time, in a loop simple enough for the compiler to look at many bytes at once.
  constexpr size_t kBlock = 64;
  while (n - i >= kBlock) {
    unsigned char high = 0;
    unsigned char nul = 0;
    unsigned char ends = 0;
    for (size_t k = 0; k < kBlock; ++k) {
      const unsigned char b = p[i + k];
      high |= b;
      nul |= b == 0;
      ends += (b == '\r') | (b == '\n');
    }
    if ((high & 0x80) != 0 || nul != 0) break;
    lineEnds += ends;
    i += kBlock;
  }
  for (; i < n && p[i] != 0 && p[i] < 0x80; ++i) lineEnds += p[i] == '\r' || p[i] == '\n';
  return i;
}

}  // namespace plain
}  // namespace dimline::line_scan
