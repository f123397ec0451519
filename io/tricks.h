// Which speed tricks of the text engine are built. Each trick sits in a file of its own beside a
// plain twin that does the same job in plain C++, and the tests compare the two; a build with
// DIMLINE_PLAIN (the `portable` preset) leaves every trick out, so the twins run the whole product.
//   DIMLINE_SSE2   the tricks on SSE2 registers (io/*_sse2.h), where the compiler targets SSE2.
//   kWordTricks    the tricks on 64-bit words (io/word_scan.h), on little-endian machines.
//   kKeepDecodedTails  the line source keeps the tails of non-ASCII lines decoded while it checks
//                  them, instead of decoding them again (io/text_lines.h).
#pragma once

#include <bit>

#if !defined(DIMLINE_PLAIN) && defined(__SSE2__)
#define DIMLINE_SSE2 1
#endif

namespace dimline {

#if defined(DIMLINE_PLAIN)
inline constexpr bool kWordTricks = false;
inline constexpr bool kKeepDecodedTails = false;
#else
inline constexpr bool kWordTricks = std::endian::native == std::endian::little;
inline constexpr bool kKeepDecodedTails = true;
#endif

}  // namespace dimline
