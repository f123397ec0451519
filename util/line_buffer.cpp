#include "util/line_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "util/large_pages.h"
#include "util/text.h"

namespace dimline {

LineBuffer::~LineBuffer() { std::free(units_); }

LineBuffer::LineBuffer(LineBuffer&& other) noexcept
    : units_(std::exchange(other.units_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      ends_(std::move(other.ends_)),
      size_(std::exchange(other.size_, 0)) {
  other.ends_.clear();
}

LineBuffer& LineBuffer::operator=(LineBuffer&& other) noexcept {
  if (this != &other) {
    std::free(units_);
    units_ = std::exchange(other.units_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    ends_ = std::move(other.ends_);
    other.ends_.clear();
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void LineBuffer::resize(size_t n) {
  if (n < ends_.size()) ends_.resize(n);
  size_ = n;
}

void LineBuffer::Release() { *this = LineBuffer(); }

void LineBuffer::Reserve(size_t lines, size_t units) {
  if (ends_.capacity() - ends_.size() < lines) {
    ends_.reserve(ends_.size() + lines);
    PreferLargePages(ends_.data(), ends_.capacity() * sizeof(uint64_t));
  }
  if (capacity_ - Used() < units) Grow(Used() + units);
}

// The units are trivially copyable, so the buffer grows with realloc, which for a large block
// can move the pages instead of copying them.
void LineBuffer::Grow(size_t units) {
  constexpr size_t kFirst = 4096;
  const size_t capacity = std::max({units, capacity_ * 2, kFirst});
  void* grown = std::realloc(units_, capacity * sizeof(char16_t));
  if (grown == nullptr) throw std::bad_alloc();
  units_ = static_cast<char16_t*>(grown);
  capacity_ = capacity;
  PreferLargePages(units_, capacity_ * sizeof(char16_t));
}

char16_t* LineBuffer::Room(size_t units) {
  const size_t used = Used();
  if (capacity_ - used < units) Grow(used + units);
  return units_ + used;
}

void LineBuffer::Close(char16_t* end) {
  const size_t begin = Used();
  const auto n = static_cast<size_t>(end - (units_ + begin));
  const char16_t all = BlankControlUnits(units_ + begin, n);
  ends_.push_back(static_cast<uint64_t>(begin + n) | (all >= 0x80 ? kWideFlag : 0));
  size_ = std::max(size_, ends_.size());
}

// The line may be a view of this buffer's own units, which growing would move.
void LineBuffer::Append(std::u16string_view line) {
  const char16_t* from = line.data();
  const bool isOwn = units_ != nullptr && std::less_equal<>()(units_, from) &&
                     std::less<>()(from, units_ + capacity_);
  const size_t offset = isOwn ? static_cast<size_t>(from - units_) : 0;
  char16_t* at = Room(line.size());
  if (isOwn) from = units_ + offset;
  if (!line.empty()) std::memmove(at, from, line.size() * sizeof(char16_t));
  Close(at + line.size());
}

}  // namespace dimline
