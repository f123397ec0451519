// Lines of text for a text file, kept one after another in one growing byte buffer, each followed
// by CR LF, with the position of each line's end: a million short lines cost two allocations
// that grow, not a million, and a run of plain lines is already the bytes the file takes. A line
// of ASCII is kept as its own bytes; a line with a unit above ASCII in UTF-8, an unpaired
// surrogate as a three-byte sequence of its own, so that every line reads back as exactly the
// units that went in. A line is written in place at the end of the buffer (Room, then Close) or
// copied in (Append); either way its control characters become blanks, so that no line can break
// another in the file, and the buffer notes whether the line holds any unit above ASCII.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/large_pages.h"

namespace dimline::detail {

// Writes `text` at `out` as a line buffer keeps it and returns the end; `out` has room for
// kMaxBytesPerUnit bytes for every unit of the text.
constexpr size_t kMaxBytesPerUnit = 3;
char* WriteUnits(char* out, std::u16string_view text);
// Writes text of ASCII units only, such as the program's own keywords, a byte for a unit.
inline char* WriteAscii(char* out, std::u16string_view text) {
  for (char16_t c : text) *out++ = static_cast<char>(c);
  return out;
}

class LineBuffer {
 public:
  LineBuffer() = default;
  LineBuffer(LineBuffer&& other) noexcept;
  LineBuffer& operator=(LineBuffer&& other) noexcept;
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;

  // The lines written, followed by the empty lines that resize made room for. A line written
  // next takes the place of the first of those.
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Lines written so far; the line written next gets this index.
  size_t written() const { return ends_.size(); }
  // Line i as UTF-16; empty past the lines written.
  std::u16string operator[](size_t i) const;
  // Whether every unit of line i is below 0x80 (an empty line, or one past the end, is).
  bool IsAscii(size_t i) const { return i >= ends_.size() || (ends_[i] & kWideFlag) == 0; }
  // The bytes of the written lines first..last-1, each followed by CR LF.
  std::string_view Run(size_t first, size_t last) const {
    const size_t begin = BeginOf(first);
    return std::string_view(bytes_.data() + begin, last == first ? 0 : EndOf(last - 1) + 2 - begin);
  }

  // Keeps the first n lines, or adds empty lines up to n, with room for the ends of n lines.
  void resize(size_t n);
  // No lines, the storage kept for the next ones.
  void clear() { resize(0); }
  // No lines and no storage.
  void Release();
  // Room for `lines` more lines of `bytes` bytes in all, so that the buffer does not move while
  // they are written. Large buffers are made of large pages.
  void Reserve(size_t lines, size_t bytes);

  // A place at the end of the buffer with room for `bytes` bytes, where the next line is written
  // (see WriteUnits for text); valid until Close or until the buffer next changes.
  char* Room(size_t bytes) {
    const size_t used = Used();
    // Two more for the line end.
    if (bytes_.size() - used < bytes + 2) Grow(used + bytes + 2);
    roomEnd_ = used + bytes;
    return bytes_.data() + used;
  }
  // Ends the line written at Room at `end`, which lies within that room.
  void Close(char* end);
  // Close for a line known to hold only printable ASCII, such as a line of the program's own
  // keywords and numbers, which is not looked at again.
  void ClosePlain(char* end) {
    end[0] = '\r';
    end[1] = '\n';
    ends_.push_back(static_cast<uint64_t>(end - bytes_.data()));
    size_ = std::max(size_, ends_.size());
  }
  void Append(std::u16string_view line);

 private:
  // The end of each line's text, before its CR LF, with this bit set when the line holds a unit
  // above ASCII.
  static constexpr uint64_t kWideFlag = uint64_t{1} << 63;
  size_t EndOf(size_t i) const { return static_cast<size_t>(ends_[i] & ~kWideFlag); }
  size_t BeginOf(size_t i) const { return i == 0 ? 0 : EndOf(i - 1) + 2; }
  size_t Used() const { return BeginOf(ends_.size()); }
  void Grow(size_t bytes);

  LargePageBytes bytes_;  // the lines' bytes, one line after another
  std::vector<uint64_t, LargePageAllocator<uint64_t>> ends_;
  size_t size_ = 0;
  size_t roomEnd_ = 0;  // the end of the room last made, which a line must not pass
};

}  // namespace dimline::detail
