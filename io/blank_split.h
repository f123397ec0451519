// The blank splitter's tricks, picked where io/tricks.h builds them: lines split a block of 16
// bytes at a time on SSE2 registers (io/blank_split_sse2.h), and runs of plain bytes passed over
// a word at a time (io/word_scan.h). Their twin is the plain loop of
// BasicTempLineTokens::SplitFrom (io/line_tokens.cpp), which does the whole job alone and goes on
// wherever a trick stops.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "io/tricks.h"
#include "io/word_scan.h"
#if defined(DIMLINE_SSE2)
#include "io/blank_split_sse2.h"
#endif

namespace dimline::blank_split {

// Splits `line` into the tokens at `views` (room for `maxTokens`) while the line holds only plain
// units and blanks. True when the whole line is split: `index` is then the index of the last
// token, which is open. Otherwise `index` tokens are closed, the open one starts at `start`, and
// the plain loop goes on at unit `i`, or at the start of the line with all three untouched.
template <class Char>
inline bool SplitBlocks(std::basic_string_view<Char> line, std::basic_string_view<Char>* views,
                        int maxTokens, size_t& index, size_t& i, size_t& start) {
#if defined(DIMLINE_SSE2)
  return sse2::SplitBlocks<Char>(line, views, maxTokens, index, i, start);
#else
  (void)line, (void)views, (void)maxTokens, (void)index, (void)i, (void)start;
  return false;
#endif
}

// Passes over the bytes from `i` on eight at a time, as a line is mostly long runs of digits:
// returns the position of the first blank, control byte, quote or equals sign when a word holds
// one, else where fewer than eight bytes are left. Without the word tricks it returns `i`, and
// the plain loop does the whole run.
template <class Char>
inline size_t PlainWordsEnd(const Char* data, size_t i, size_t len) {
  if constexpr (sizeof(Char) == 1 && kWordTricks) {
    using namespace word_scan;
    while (len - i >= 8) {
      const uint64_t word = LoadWord(data + i);
      // The first flagged byte is the first unit that is not plain; only later ones can be
      // flagged wrongly.
      const uint64_t stops = HasByteBelow(word, 0x21) | HasByte(word, '"') | HasByte(word, '=');
      if (stops != 0) return i + static_cast<size_t>(std::countr_zero(stops)) / 8;
      i += 8;
    }
  }
  return i;
}

}  // namespace dimline::blank_split
