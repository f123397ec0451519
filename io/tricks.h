// Which speed tricks of the text engine are built. Each trick sits in a file of its own beside a
// plain twin that does the same job in plain C++, and the tests compare the two; a build with
// DIMLINE_PLAIN (the `portable` preset) leaves every trick out, so the twins run the whole product.
// Every condition a trick depends on is decided here; the selector of each trick (io/line_scan.h,
// io/blank_split.h, io/decimal_block.h, io/real_writer.h) picks the trick or its twin by these.
//   DIMLINE_SSE2   the tricks on SSE2 registers (io/*_sse2.h), where the compiler targets SSE2.
//   DIMLINE_SSE2_INT128  the real writer on SSE2 (io/real_writer_sse2.h), which also needs the
//                  compiler's 128-bit integers.
//   kWordTricks    the tricks on 64-bit words (io/word_scan.h), on little-endian machines.
//   kKeepDecodedTails  the line source keeps the tails of non-ASCII lines decoded while it checks
//                  them, instead of decoding them again (io/text_lines.h).
//   kLargePages    large blocks of memory are made of whole large pages (io/large_pages.h).
#pragma once

#include <bit>

#if !defined(DIMLINE_PLAIN) && defined(__SSE2__)
#define DIMLINE_SSE2 1
#endif

#if defined(DIMLINE_SSE2) && defined(__SIZEOF_INT128__)
#define DIMLINE_SSE2_INT128 1
#endif

namespace dimline {

#if defined(DIMLINE_PLAIN)
inline constexpr bool kWordTricks = false;
inline constexpr bool kKeepDecodedTails = false;
inline constexpr bool kLargePages = false;
#else
inline constexpr bool kWordTricks = std::endian::native == std::endian::little;
inline constexpr bool kKeepDecodedTails = true;
inline constexpr bool kLargePages = true;
#endif

#if defined(DIMLINE_SSE2)
inline constexpr bool kSse2Tricks = true;
#else
inline constexpr bool kSse2Tricks = false;
#endif

}  // namespace dimline
