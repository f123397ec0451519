// The real writer's trick, picked where io/tricks.h builds it: a number of a drawing rounded to 15
// significant digits on integers and written sixteen units at once from an SSE2 register
// (io/real_writer_sse2.h). Its twin is the general road of io/number_write.cpp, which writes
// every number through to_chars and goes on wherever the trick does not answer.
#pragma once

#include <bit>
#include <cstdint>

#include "io/tricks.h"
#if defined(DIMLINE_SSE2_INT128)
#include "io/real_writer_sse2.h"
#endif

namespace dimline::real_writer {

// Writes `value` at `out` as WriteFloat does and moves `out` to the end of the text, when the
// value is one the trick rounds (every number of a drawing is); false, with `out` untouched,
// otherwise and always where the trick is not built.
template <class Char>
inline bool WriteCommonFloat(Char*& out, double value) {
#if defined(DIMLINE_SSE2_INT128)
  using namespace sse2;
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  constexpr uint64_t kSign = uint64_t{1} << 63;
  if (Rounded15 r; RoundTo15(bits & ~kSign, r) && r.exp >= -4 && r.exp <= 14) {
    out = WriteRounded(out, (bits & kSign) != 0, r);
    return true;
  }
  return false;
#else
  (void)out, (void)value;
  return false;
#endif
}

}  // namespace dimline::real_writer
