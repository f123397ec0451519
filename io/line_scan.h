// The byte scans of the line source: where a line ends, and the next byte that needs a closer
// look. The scans on SSE2 registers (io/line_scan_sse2.h) are used where io/tricks.h builds them,
// their plain twin (io/line_scan_plain.h) elsewhere; both give the same answers.
#pragma once

#include <cstddef>
#include <string_view>

#include "io/line_scan_plain.h"
#include "io/tricks.h"
#if defined(DIMLINE_SSE2)
#include "io/line_scan_sse2.h"
#endif

namespace dimline::line_scan {

#if defined(DIMLINE_SSE2)
namespace chosen = sse2;
#else
namespace chosen = plain;
#endif

// The end of the line from `i` on while it lies before the last 16 bytes: true, with `found`,
// when it does; otherwise `i` is where LineEndNearTheEnd goes on, with `high`.
inline bool LineEndFar(std::string_view bytes, size_t& i, bool& high, LineEndAt& found) {
  return chosen::LineEndFar(bytes, i, high, found);
}

// The end of the line from `i` on, found where LineEndFar stopped, a byte of the line before `i`
// being high when `high` is set.
inline LineEndAt LineEndNearTheEnd(std::string_view bytes, size_t i, bool high) {
  return chosen::LineEndNearTheEnd(bytes, i, high);
}

// The end of the line that starts at `start`: the next CR or LF, or the end of the bytes.
inline LineEndAt LineEnd(std::string_view bytes, size_t start) {
  size_t i = start;
  bool high = false;
  LineEndAt found;
  if (LineEndFar(bytes, i, high, found)) return found;
  return LineEndNearTheEnd(bytes, i, high);
}

// The position of the first byte at or above 0x80, or of the first NUL, from `start`; the end of
// the bytes when there is neither. `lineEnds` grows by at least the number of CR and LF bytes
// passed over.
inline size_t NextHighOrNul(std::string_view bytes, size_t start, size_t& lineEnds) {
  return chosen::NextHighOrNul(bytes, start, lineEnds);
}

}  // namespace dimline::line_scan
