#include "io/line_tokens.h"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "io/text_lines.h"
#include "io/word_scan.h"

namespace dimline {

namespace {

// The units below 0x80 that neither separate tokens, end the splitting nor are dropped; every
// unit from 0x80 on is plain.
struct PlainUnits {
  bool below0x80[0x80];
  constexpr PlainUnits() : below0x80{} {
    for (char16_t c = 0; c < 0x80; ++c) below0x80[c] = c > 0x20 && c != u'"' && c != u'=';
  }
};
constexpr PlainUnits kPlainUnits{};

inline bool IsPlainUnit(char16_t c) { return c >= 0x80 || kPlainUnits.below0x80[c]; }

// The end of the run of plain units that starts at i; bytes are looked at eight at a time, as a
// line is mostly long runs of digits.
template <class Char>
size_t PlainRunEnd(const Char* data, size_t i, size_t len) {
  if constexpr (sizeof(Char) == 1 && word_scan::kWordsWork) {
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
  while (i < len && IsPlainUnit(UnitOf(data[i]))) ++i;
  return i;
}

}  // namespace

template <class Char>
void BasicTempLineTokens<Char>::Split(View line) {
  const Char* const data = line.data();
  const size_t len = line.size();
  size_t i = 0;
  size_t index = 0;
  size_t start = 0;
#if defined(__SSE2__)
  // A block of 16 bytes at a time while the line holds only plain units and blanks: the blanks
  // of a block close the tokens in turn. At the first unit that stops the splitting or is
  // dropped the portable loop below goes on from there. The last block is the last 16 bytes,
  // loaded where they lie with the units already split left out of its masks, so no load reaches
  // past the end. A line shorter than a block is left to the portable loop, and so is a line long
  // enough to reach the limit of tokens: a token takes a unit and a blank.
  using namespace word_scan;
  constexpr size_t kUnits = kBlockUnits<Char>;
  if (len >= kUnits && len < 2 * static_cast<size_t>(kMaxTempTokens)) {
    View* token = views_.data();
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
    index = static_cast<size_t>(token - views_.data());
    if (done) {
      views_[index] = View(open, static_cast<size_t>(data + len - open));
      count_ = static_cast<int>(index) + 1;
      return;
    }
    start = static_cast<size_t>(open - data);
  }
#endif
  SplitFrom(line, i, index, start);
}

template <class Char>
void BasicTempLineTokens<Char>::SplitFrom(View line, size_t i, size_t index, size_t start) {
  const Char* const data = line.data();
  const size_t len = line.size();
  // Every unit of the line is copied at most once, so the buffer never reallocates while the
  // views into it are handed out.
  buf_.clear();
  if (buf_.capacity() < len) buf_.reserve(len);

  // The current token is the slice [start, start + size) of the line until a dropped unit
  // interrupts it; from then on it is the tail of buf_ from bufStart.
  size_t size = i - start;
  size_t bufStart = 0;
  bool copied = false;

  // Appends the units [from, to) of the line, which are contiguous, to the current token.
  auto append = [&](size_t from, size_t to) {
    if (copied) {
      buf_.append(data + from, to - from);
    } else if (size == 0) {
      start = from;
    } else if (start + size != from) {
      bufStart = buf_.size();
      buf_.append(data + start, size);
      buf_.append(data + from, to - from);
      copied = true;
    }
    size += to - from;
  };
  auto current = [&]() {
    return copied ? View(buf_.data() + bufStart, size) : View(data + start, size);
  };

  bool splitting = true;
  while (i < len && splitting) {
    const char16_t c = UnitOf(data[i]);
    if (IsPlainUnit(c)) {
      const size_t j = PlainRunEnd(data, i + 1, len);
      if (size == 0) {
        start = i;
        size = j - i;
      } else {
        append(i, j);
      }
      i = j;
      continue;
    }
    ++i;
    if (c == u' ' || c == u'\t') {
      if (size != 0) {
        views_[index] = current();
        if (index + 1 == static_cast<size_t>(kMaxTempTokens)) {
          // The blank would open token 400: it and everything after it are ignored.
          count_ = kMaxTempTokens;
          return;
        }
        ++index;
        size = 0;
        copied = false;
      }
    } else if (c == u'"') {
      splitting = false;
    } else if (c == u'=') {
      append(i - 1, i);
      splitting = false;
    }
    // Any other control unit is dropped.
  }
  // Once the splitting has ended the rest of the line joins the current token, blanks and quotes
  // included; control units, the tab among them, are still dropped.
  while (i < len) {
    if (UnitOf(data[i]) < 0x20) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < len && UnitOf(data[j]) >= 0x20) ++j;
    append(i, j);
    i = j;
  }
  views_[index] = current();
  count_ = static_cast<int>(index) + 1;
}

template class BasicTempLineTokens<char16_t>;
template class BasicTempLineTokens<char>;

}  // namespace dimline
