// The blank splitter's trick on SSE2 registers: the tokens of a line closed a block of 16 bytes
// (or eight UTF-16 units) at a time, beside the plain loop of BasicTempLineTokens::SplitFrom
// (io/line_tokens.cpp), which does the whole job alone. Included only where DIMLINE_SSE2 is
// defined (io/tricks.h), through io/blank_split.h.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstddef>
#include <string_view>

#include "io/byte_blocks_sse2.h"

namespace dimline::blank_split::sse2 {

using namespace byte_blocks;

// Splits `line` into the tokens at `views` (room for `maxTokens`) as the plain loop does, while
// the line holds only plain units and blanks. True when the whole line is split: `index` is then
// the index of the last token, which is open. Otherwise `index` tokens are closed, the open one
// starts at `start`, and the plain loop goes on at unit `i`, or at the start of the line with
// all three 0.
template <class Char>
bool SplitBlocks(std::basic_string_view<Char> line, std::basic_string_view<Char>* views,
                 int maxTokens, size_t& index, size_t& i, size_t& start) {
  // A block of 16 bytes at a time while the line holds only plain units and blanks: the blanks
  // of a block close the tokens in turn. At the first unit that stops the splitting or is
  // dropped the portable loop below goes on from there. The last block is the last 16 bytes,
  // loaded where they lie with the units already split left out of its masks, so no load reaches
  // past the end. A line shorter than a block is left to the portable loop, and so is a line long
  // enough to reach the limit of tokens: a token takes a unit and a blank.
  using View = std::basic_string_view<Char>;
  const Char* const data = line.data();
  const size_t len = line.size();
  constexpr size_t kUnits = kBlockUnits<Char>;
  if (len >= kUnits && len < 2 * static_cast<size_t>(maxTokens)) {
    View* token = views;
    const Char* open = data;  // the open token starts here; it is empty while this is the next unit
    // Closes the tokens before the blanks flagged in the block at `at`.
    auto closeTokens = [&](size_t at, unsigned blanks) {
      const Char* const units = data + at;
      for (; blanks != 0; blanks &= blanks - 1) {
        const Char* blank = units + static_cast<unsigned>(std::countr_zero(blanks)) / sizeof(Char);
        // A blank right after another, or first, closes no token.
        if (blank != open) *token++ = View(open, static_cast<size_t>(blank - open));
        open = blank + 1;
      }
    };
    // The spaces of a block, and its units up to '"' and '=': the ones to look at more closely,
    // spaces among them.
    auto spaces = [](Block block) { return UnitMask<Char>(UnitsEqual<Char>(block, u' ')); };
    auto closer = [](Block block) {
      return UnitMask<Char>(
          _mm_or_si128(UnitsBelow<Char>(block, u'"' + 1), UnitsEqual<Char>(block, u'=')));
    };
    // Splits the line up to its end, true, or up to its first unit that is neither plain nor a
    // blank, false, with `i` there.
    auto splitBlocks = [&]() {
      const size_t lastBlock = len - kUnits;
      size_t at = 0;
      for (;;) {
        for (; at <= lastBlock; at += kUnits) {
          const Block block = LoadBlock(data + at);
          const unsigned blanks = spaces(block);
          if (closer(block) != blanks) break;
          closeTokens(at, blanks);
        }
        if (at == len) return true;
        // A block with a unit other than a space to look at, or the last one.
        unsigned fresh = kAllUnits<Char>;
        if (at > lastBlock) {
          fresh = (fresh << ((at - lastBlock) * sizeof(Char))) & kAllUnits<Char>;
          at = lastBlock;
        }
        const Block block = LoadBlock(data + at);
        unsigned blanks = spaces(block) & fresh;
        unsigned others = closer(block) & fresh;
        if (others != blanks) {
          blanks |= UnitMask<Char>(UnitsEqual<Char>(block, u'\t')) & fresh;
          others &= ~blanks & ~UnitMask<Char>(UnitsEqual<Char>(block, u'!'));
          if (others != 0) {
            const int first = std::countr_zero(others);
            closeTokens(at, blanks & ((1u << first) - 1));
            i = at + static_cast<unsigned>(first) / sizeof(Char);
            return false;
          }
        }
        closeTokens(at, blanks);
        at += kUnits;
      }
    };
    const bool done = splitBlocks();
    index = static_cast<size_t>(token - views);
    if (done) {
      views[index] = View(open, static_cast<size_t>(data + len - open));
      return true;
    }
    start = static_cast<size_t>(open - data);
  }
  return false;
}

}  // namespace dimline::blank_split::sse2
