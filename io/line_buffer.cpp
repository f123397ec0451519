#include "io/line_buffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

#include "io/large_pages.h"
#include "io/tricks.h"
#include "io/word_scan.h"
#include "util/encoding.h"
#include "util/encoding_buffers.h"
#include "util/text.h"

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

std::u16string LineBuffer::operator[](size_t i) const {
  if (i >= ends_.size()) return {};
  return ReadUtf8KeepingSurrogates(
      std::string_view(bytes_.data() + BeginOf(i), EndOf(i) - BeginOf(i)));
}

// Room for the ends of all n lines is made at once, so that writing them up to n takes no more
// memory for their ends; a refusal throws with nothing changed.
void LineBuffer::resize(size_t n) {
  if (n < ends_.size()) ends_.resize(n);
  if (n > ends_.capacity()) ends_.reserve(std::max(n, 2 * ends_.capacity()));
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
// exactly the control characters of the line. With the word tricks, eight bytes at a time are
// passed over when none of them is one, which is every word of a line of numbers.
void LineBuffer::Close(char* end) {
  using namespace word_scan;
  const size_t begin = Used();
  assert(static_cast<size_t>(end - bytes_.data()) <= roomEnd_);
  auto* const line = reinterpret_cast<unsigned char*>(bytes_.data() + begin);
  const auto n = static_cast<size_t>(end - (bytes_.data() + begin));
  unsigned all = 0;  // every byte of the line ORed, whose high bit tells a unit above ASCII
  size_t k = 0;
  const auto blank = [line, &all](size_t from, size_t to) {
    for (size_t j = from; j < to; ++j) {
      const unsigned char c = line[j];
      all |= c;
      line[j] = IsControlUnit(c) ? ' ' : c;
    }
  };
  if constexpr (kWordTricks) {
    uint64_t words = 0;
    for (; k + 8 <= n; k += 8) {
      const uint64_t word = LoadWord(line + k);
      if ((HasByteBelow(word, 0x20) | HasByte(word, 0x7F)) == 0) {
        words |= word;
      } else {
        blank(k, k + 8);
      }
    }
    if ((words & kHighBits) != 0) all |= 0x80;
  }
  blank(k, n);
  end[0] = '\r';
  end[1] = '\n';
  ends_.push_back(static_cast<uint64_t>(begin + n) | ((all & 0x80) != 0 ? kWideFlag : 0));
  size_ = std::max(size_, ends_.size());
}

void LineBuffer::Append(std::u16string_view line) {
  char* const at = Room(line.size() * kMaxBytesPerUnit);
  Close(WriteUnits(at, line));
}

}  // namespace dimline::detail
