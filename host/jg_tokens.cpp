#include "host/jg_tokens.h"

namespace dimline {

void TempLineTokens::Split(std::u16string_view line) {
  const char16_t* const data = line.data();
  const size_t len = line.size();
  // Every unit of the line is copied at most once, so the buffer never reallocates while the
  // views into it are handed out.
  buf_.clear();
  if (buf_.capacity() < len) buf_.reserve(len);

  size_t index = 0;
  bool splitting = true;
  // The current token is the slice [start, start + size) of the line until a dropped unit
  // interrupts it; from then on it is the tail of buf_ from bufStart.
  size_t start = 0;
  size_t size = 0;
  size_t bufStart = 0;
  bool copied = false;

  auto append = [&](size_t i) {
    if (copied) {
      buf_.push_back(data[i]);
    } else if (size == 0) {
      start = i;
    } else if (start + size != i) {
      bufStart = buf_.size();
      buf_.append(data + start, size);
      buf_.push_back(data[i]);
      copied = true;
    }
    ++size;
  };
  auto current = [&]() {
    return copied ? std::u16string_view(buf_.data() + bufStart, size)
                  : std::u16string_view(data + start, size);
  };

  for (size_t i = 0; i < len; ++i) {
    const char16_t c = data[i];
    if (splitting) {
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
        continue;
      }
      if (c == u'"') {
        splitting = false;
        continue;
      }
      if (c == u'=') {
        append(i);
        splitting = false;
        continue;
      }
    }
    if (c < 0x20) continue;
    append(i);
  }
  views_[index] = current();
  count_ = static_cast<int>(index) + 1;
}

}  // namespace dimline
