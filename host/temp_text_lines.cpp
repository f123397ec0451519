#include "host/temp_text_lines.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "util/encoding.h"

namespace dimline {
namespace {

std::optional<std::u16string> DecodeLine(std::string_view bytes, TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 ? Utf8ToUtf16(bytes) : AnsiToUtf16(bytes);
}

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// Non-zero when one of the eight bytes of `word` equals `b`.
inline uint64_t HasByte(uint64_t word, unsigned char b) {
  const uint64_t x = word ^ (kOnes * b);
  return (x - kOnes) & ~x & kHighBits;
}

inline uint64_t LoadWord(const unsigned char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The end of the line that starts at `start`: the next CR or LF, or the end of the bytes. Eight
// bytes are looked at a time; `ascii` tells whether every byte of the line is below 0x80.
size_t LineEnd(std::string_view bytes, size_t start, bool& ascii) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  uint64_t high = 0;
  size_t i = start;
  while (n - i >= 8) {
    const uint64_t word = LoadWord(p + i);
    if (HasByte(word, '\r') | HasByte(word, '\n')) break;
    high |= word;
    i += 8;
  }
  for (; i < n; ++i) {
    const unsigned char b = p[i];
    if (b == '\r' || b == '\n') break;
    high |= b;
  }
  ascii = (high & kHighBits) == 0;
  return i;
}

// The position of the first byte at or above 0x80 from `start`, or the end of the bytes.
size_t NextHighByte(std::string_view bytes, size_t start) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = start;
  while (n - i >= 8 && (LoadWord(p + i) & kHighBits) == 0) i += 8;
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

size_t AfterLineEnd(std::string_view bytes, size_t end) {
  if (end >= bytes.size()) return end;
  if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') return end + 2;
  return end + 1;
}

// Whether the code page reads every byte below 0x80 as the same code point, so that such bytes
// can be widened without asking it.
bool AnsiAsciiIsIdentity() {
  static const bool identity = [] {
    std::string ascii;
    for (int b = 1; b < 0x80; ++b) ascii += static_cast<char>(b);
    std::optional<std::u16string> text = AnsiToUtf16(ascii);
    if (!text || text->size() != ascii.size()) return false;
    for (size_t i = 0; i < ascii.size(); ++i) {
      if ((*text)[i] != static_cast<char16_t>(ascii[i])) return false;
    }
    return true;
  }();
  return identity;
}

}  // namespace

bool TempTextLines::Open(std::string_view bytes) {
  body_ = {};
  pos_ = 0;
  whole_.reset();
  nextWholeLine_ = 0;
  if (bytes.size() >= 2 && (std::memcmp(bytes.data(), "\xFF\xFE", 2) == 0 ||
                            std::memcmp(bytes.data(), "\xFE\xFF", 2) == 0)) {
    whole_ = DecodeTextBytes(bytes);
    if (!whole_) return false;
    encoding_ = whole_->encoding;
    return true;
  }
  std::string_view body = bytes;
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0) {
    encoding_ = TextEncoding::Utf8;
    body.remove_prefix(3);
    asciiIsIdentity_ = true;
  } else {
    encoding_ = TextEncoding::Ansi;
    asciiIsIdentity_ = AnsiAsciiIsIdentity();
  }
  // The text ends at its first NUL, which is never part of a multibyte character; what follows
  // is neither decoded nor checked. Every line before it is checked before any is handed out, so
  // a rejected byte anywhere gives no lines at all. CR and LF are never part of a multibyte
  // character either, so a line decodes alone exactly as within the file; lines of ASCII bytes
  // need no check when the code page reads them as themselves.
  const size_t nul = body.find('\0');
  if (nul != std::string_view::npos) body = body.substr(0, nul);
  if (asciiIsIdentity_) {
    size_t checkedEnd = 0;
    for (size_t high = NextHighByte(body, 0); high < body.size();
         high = NextHighByte(body, checkedEnd)) {
      size_t start = high;
      while (start > checkedEnd && body[start - 1] != '\r' && body[start - 1] != '\n') --start;
      bool ascii = false;
      const size_t end = LineEnd(body, high, ascii);
      if (!DecodeLine(body.substr(start, end - start), encoding_)) return false;
      checkedEnd = AfterLineEnd(body, end);
    }
  } else {
    for (size_t start = 0; start < body.size();) {
      bool ascii = false;
      const size_t end = LineEnd(body, start, ascii);
      if (!DecodeLine(body.substr(start, end - start), encoding_)) return false;
      start = AfterLineEnd(body, end);
    }
  }
  body_ = body;
  return true;
}

size_t TempTextLines::LineCountBound() const {
  if (whole_) return whole_->lines.size();
  // Each CR or LF byte ends at most one line; a word with one counts each of its flagged bytes,
  // which may count a byte too many but never one too few.
  const auto* p = reinterpret_cast<const unsigned char*>(body_.data());
  const size_t n = body_.size();
  size_t count = 1;
  size_t i = 0;
  for (; n - i >= 8; i += 8) {
    const uint64_t word = LoadWord(p + i);
    const uint64_t ends = HasByte(word, '\r') | HasByte(word, '\n');
    // Only the high bit of a byte can be flagged: gathering them sums the flags.
    if (ends != 0) count += static_cast<size_t>(((ends >> 7) * kOnes) >> 56);
  }
  for (; i < n; ++i) count += p[i] == '\r' || p[i] == '\n';
  return count;
}

bool TempTextLines::NextLine(std::string_view& bytes, std::u16string_view& line, bool& ascii) {
  ascii = false;
  if (whole_) return Next(line);
  if (pos_ >= body_.size()) return false;
  bool plain = false;
  const size_t end = LineEnd(body_, pos_, plain);
  bytes = body_.substr(pos_, end - pos_);
  pos_ = AfterLineEnd(body_, end);
  if (plain && asciiIsIdentity_) {
    ascii = true;
    return true;
  }
  std::optional<std::u16string> text = DecodeLine(bytes, encoding_);
  if (!text) return false;
  buffer_ = std::move(*text);
  line = buffer_;
  return true;
}

bool TempTextLines::Next(std::u16string_view& line) {
  if (whole_) {
    if (nextWholeLine_ >= whole_->lines.size()) return false;
    line = whole_->lines[nextWholeLine_++];
    return true;
  }
  std::string_view bytes;
  bool ascii = false;
  if (!NextLine(bytes, line, ascii)) return false;
  if (ascii) {
    buffer_.resize(bytes.size());
    char16_t* w = buffer_.data();
    for (size_t i = 0; i < bytes.size(); ++i) w[i] = static_cast<char16_t>(bytes[i]);
    line = buffer_;
  }
  return true;
}

}  // namespace dimline
