#include "io/line_buffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

#include "io/large_pages.h"
#include "io/word_scan.h"
#include "util/encoding.h"
#include "util/encoding_buffers.h"

namespace dimline::detail {

char* WriteUnits(char* out, std::u16string_view text) {
  return WriteUtf8KeepingSurrogates(out, text);
}

LineBuffer::LineBuffer(LineBuffer&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      ends_(std::move(other.ends_)),
      size_(std::exchange(other.size_, 0)),
      roomEnd_(std::exchange(other.roomEnd_, 0)) {
  other.ends_.clear();
}

LineBuffer& LineBuffer::operator=(LineBuffer&& other) noexcept {
  if (this != &other) {
    bytes_ = std::move(other.bytes_);
    ends_ = std::move(other.ends_);
    other.ends_.clear();
    size_ = std::exchange(other.size_, 0);
    roomEnd_ = std::exchange(other.roomEnd_, 0);
  }
  return *this;
}

// The bytes were written by WriteUnits, or are ASCII, so each sequence is whole; a byte that does
// not start one that fits in the line is still read as the unit of its own value.
std::u16string LineBuffer::operator[](size_t i) const {
  if (i >= ends_.size()) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + BeginOf(i));
  const auto* const end = reinterpret_cast<const unsigned char*>(bytes_.data() + EndOf(i));
  std::u16string line(static_cast<size_t>(end - p), u'\0');
  char16_t* out = line.data();
  while (p != end) {
    const uint32_t c = *p++;
    const auto left = static_cast<size_t>(end - p);
    const auto tail = [p](int k) { return static_cast<uint32_t>(p[k] & 0x3F); };
    if (c >= 0xF0 && left >= 3) {
      const uint32_t cp = (c & 0x07) << 18 | tail(0) << 12 | tail(1) << 6 | tail(2);
      *out++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      p += 3;
    } else if (c >= 0xE0 && c < 0xF0 && left >= 2) {
      *out++ = static_cast<char16_t>((c & 0x0F) << 12 | tail(0) << 6 | tail(1));
      p += 2;
    } else if (c >= 0xC0 && c < 0xE0 && left >= 1) {
      *out++ = static_cast<char16_t>((c & 0x1F) << 6 | tail(0));
      p += 1;
    } else {
      *out++ = static_cast<char16_t>(c);
    }
  }
  line.resize(static_cast<size_t>(out - line.data()));
  return line;
}

void LineBuffer::resize(size_t n) {
  if (n < ends_.size()) ends_.resize(n);
  size_ = n;
}

void LineBuffer::Release() { *this = LineBuffer(); }

void LineBuffer::Reserve(size_t lines, size_t bytes) {
  if (ends_.capacity() - ends_.size() < lines) {
    ends_.reserve(ends_.size() + lines);
  }
  if (bytes_.size() - Used() < bytes) Grow(Used() + bytes);
}

void LineBuffer::Grow(size_t bytes) {
  constexpr size_t kFirst = 8192;
  LargePageBytes grown(std::max({bytes, bytes_.size() * 2, kFirst}));
  if (bytes_.data() != nullptr) std::memcpy(grown.data(), bytes_.data(), Used());
  bytes_ = std::move(grown);
}

// In UTF-8 a byte below 0x80 is always a character of its own, so blanking such bytes blanks
// exactly the control characters of the line. Eight bytes at a time are passed over when none of
// them is one, which is every word of a line of numbers.
void LineBuffer::Close(char* end) {
  using namespace word_scan;
  const size_t begin = Used();
  assert(static_cast<size_t>(end - bytes_.data()) <= roomEnd_);
  auto* const line = reinterpret_cast<unsigned char*>(bytes_.data() + begin);
  const auto n = static_cast<size_t>(end - (bytes_.data() + begin));
  uint64_t all = 0;
  size_t k = 0;
  const auto blank = [line, &all](size_t from, size_t to) {
    for (size_t j = from; j < to; ++j) {
      const unsigned char c = line[j];
      all |= c;
      line[j] = (c < 0x20 || c == 0x7F) ? ' ' : c;
    }
  };
  for (; k + 8 <= n; k += 8) {
    const uint64_t word = LoadWord(line + k);
    if ((HasByteBelow(word, 0x20) | HasByte(word, 0x7F)) == 0) {
      all |= word;
    } else {
      blank(k, k + 8);
    }
  }
  blank(k, n);
  end[0] = '\r';
  end[1] = '\n';
  ends_.push_back(static_cast<uint64_t>(begin + n) | ((all & kHighBits) != 0 ? kWideFlag : 0));
  size_ = std::max(size_, ends_.size());
}

void LineBuffer::Append(std::u16string_view line) {
  char* const at = Room(line.size() * kMaxBytesPerUnit);
  Close(WriteUnits(at, line));
}

}  // namespace dimline::detail
