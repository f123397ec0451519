#include "io/line_tokens.h"

#include <cstddef>

#include "io/blank_split.h"
#include "util/text.h"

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

// The end of the run of plain units that starts at i.
template <class Char>
size_t PlainRunEnd(const Char* data, size_t i, size_t len) {
  i = blank_split::PlainWordsEnd(data, i, len);
  while (i < len && IsPlainUnit(UnitOf(data[i]))) ++i;
  return i;
}

}  // namespace

template <class Char>
void BasicTempLineTokens<Char>::Split(View line) {
  size_t i = 0;
  size_t index = 0;
  size_t start = 0;
  if (blank_split::SplitBlocks<Char>(line, views_.data(), kMaxTempTokens, index, i, start)) {
    count_ = static_cast<int>(index) + 1;
    return;
  }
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
