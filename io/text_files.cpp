#include "io/text_files.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "util/encoding.h"
#include "util/file_system.h"

namespace dimline {

std::optional<TextFile> ReadTextLines(const std::u16string& path) {
  FileResult result;
  return ReadTextLines(path, result);
}

std::optional<TextFile> ReadTextLines(const std::u16string& path, FileResult& result) {
  if (path.empty()) {
    result = FileResult::Failed(u"no file name", true);
    return std::nullopt;
  }
  std::optional<TextFile> file;
  result = ReadFileBytes(path, [&file](std::string_view bytes) { file = DecodeTextBytes(bytes); });
  return file;
}

namespace {

// The bytes go to the file in pieces of about kPiece bytes from one buffer, which stays in the
// cache instead of a copy of the whole file growing in memory; a piece larger than that goes
// on as it is.
class PieceBuffer {
 public:
  explicit PieceBuffer(const PieceWriter& write) : write_(write) {}

  // Room for n more bytes at the end of the buffer, after handing on what it holds if needed;
  // nullptr when that fails. Commit then takes the bytes written there up to `end`.
  char* Room(size_t n) {
    if (capacity_ - used_ >= n) return buffer_.get() + used_;
    // The buffer starts small, for the answers of a few lines, and grows to a whole piece,
    // keeping what it holds, before it first hands anything on.
    if (capacity_ < kPiece && used_ + n <= kPiece) {
      auto grown = std::make_unique_for_overwrite<char[]>(kPiece);
      std::memcpy(grown.get(), buffer_.get(), used_);
      buffer_ = std::move(grown);
      capacity_ = kPiece;
      return buffer_.get() + used_;
    }
    if (!Flush()) return nullptr;
    if (capacity_ < n || capacity_ < kPiece) {
      capacity_ = std::max(n, kPiece);
      buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
    }
    return buffer_.get();
  }
  void Commit(const char* end) { used_ = static_cast<size_t>(end - buffer_.get()); }
  bool Put(std::string_view bytes) {
    if (bytes.size() >= kPiece) return Flush() && write_(bytes);
    char* w = Room(bytes.size());
    if (w == nullptr) return false;
    std::memcpy(w, bytes.data(), bytes.size());
    Commit(w + bytes.size());
    return true;
  }
  bool Flush() {
    if (used_ > 0 && !write_(std::string_view(buffer_.get(), used_))) return false;
    used_ = 0;
    return true;
  }

 private:
  static constexpr size_t kPiece = size_t{1} << 20;
  static constexpr size_t kFirstRoom = size_t{16} << 10;
  const PieceWriter& write_;
  size_t capacity_ = kFirstRoom;
  std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(kFirstRoom);
  size_t used_ = 0;
};

// One line and its CR LF. Text below 0x80 is narrowed unit by unit; only the runs of other units
// are converted, each on its own, which gives what converting the whole text would: neither
// encoding carries a state from one character to the next.
bool PutLine(PieceBuffer& out, std::u16string_view line, bool utf8WithBom,
             size_t* unheld = nullptr) {
  const char16_t* const unit = line.data();
  const size_t n = line.size();
  char16_t all = 0;
  for (size_t j = 0; j < n; ++j) all |= unit[j];
  if (all < 0x80) {
    char* w = out.Room(n + 2);
    if (w == nullptr) return false;
    for (size_t j = 0; j < n; ++j) *w++ = static_cast<char>(unit[j]);
    *w++ = '\r';
    *w++ = '\n';
    out.Commit(w);
    return true;
  }
  if (utf8WithBom) {
    char* w = out.Room(n * kMaxUtf8PerUnit + 2);
    if (w == nullptr) return false;
    w = WriteUtf8(w, line);
    *w++ = '\r';
    *w++ = '\n';
    out.Commit(w);
    return true;
  }
  size_t k = 0;
  while (k < n) {
    size_t end = k;
    while (end < n && unit[end] < 0x80) ++end;
    char* w = out.Room(end - k);
    if (w == nullptr) return false;
    for (size_t j = k; j < end; ++j) *w++ = static_cast<char>(unit[j]);
    out.Commit(w);
    k = end;
    while (end < n && unit[end] >= 0x80) ++end;
    if (end == k) continue;
    const std::string converted = Utf16ToAnsi(line.substr(k, end - k));
    // A run of units above ASCII holds no "?" of its own: each one is a character not held.
    if (unheld != nullptr)
      *unheld += static_cast<size_t>(std::count(converted.begin(), converted.end(), '?'));
    if (!out.Put(converted)) return false;
    k = end;
  }
  return out.Put("\r\n");
}

// Hands the bytes of `count` lines, each followed by CR LF, to `write`: lineAt(i) gives line i
// as UTF-16, and `sendLines` hands every line to a PieceBuffer. A code page that does not keep
// ASCII as it is gets the whole text converted at once instead.
template <class LineAt, class SendLines>
bool EncodeLines(size_t count, bool utf8WithBom, const PieceWriter& write, const LineAt& lineAt,
                 const SendLines& sendLines, size_t* unheld = nullptr) {
  if (!utf8WithBom && !AnsiKeepsAscii()) {
    std::u16string text;
    for (size_t i = 0; i < count; ++i) {
      text += lineAt(i);
      text += u"\r\n";
    }
    const std::string converted = Utf16ToAnsi(text);
    if (unheld != nullptr) {
      *unheld += static_cast<size_t>(std::count(converted.begin(), converted.end(), '?') -
                                     std::count(text.begin(), text.end(), u'?'));
    }
    return write(converted);
  }
  PieceBuffer out(write);
  if (utf8WithBom && !out.Put("\xEF\xBB\xBF")) return false;
  return sendLines(out) && out.Flush();
}

FileResult WriteEncoded(const std::u16string& path,
                        const std::function<bool(const PieceWriter& write)>& encode) {
  if (path.empty()) return FileResult::Failed(u"no file name", true);
  return ReplaceFileWith(path, encode);
}

}  // namespace

bool EncodeTextLines(const std::u16string* lines, size_t count, bool utf8WithBom,
                     const PieceWriter& write) {
  return EncodeLines(
      count, utf8WithBom, write, [lines](size_t i) { return std::u16string_view(lines[i]); },
      [&](PieceBuffer& out) {
        for (size_t i = 0; i < count; ++i) {
          if (!PutLine(out, lines[i], utf8WithBom)) return false;
        }
        return true;
      });
}

// Runs of plain lines are already the file's bytes, line ends included, and go on as they lie.
bool EncodeTextLines(const detail::LineBuffer& lines, size_t count, bool utf8WithBom,
                     const PieceWriter& write, size_t* unheld) {
  return EncodeLines(
      count, utf8WithBom, write, [&lines](size_t i) { return lines[i]; },
      [&](PieceBuffer& out) {
        const size_t written = std::min(count, lines.written());
        for (size_t i = 0; i < written;) {
          size_t plain = i;
          while (plain < written && lines.IsAscii(plain)) ++plain;
          if (plain > i) {
            if (!out.Put(lines.Run(i, plain))) return false;
            i = plain;
          } else {
            if (!PutLine(out, lines[i], utf8WithBom, unheld)) return false;
            ++i;
          }
        }
        for (size_t i = written; i < count; ++i) {
          if (!out.Put("\r\n")) return false;
        }
        return true;
      },
      unheld);
}

FileResult WriteTextLinesAtomic(const std::u16string& path, const std::u16string* lines,
                                size_t count, bool utf8WithBom) {
  return WriteEncoded(path, [&](const PieceWriter& write) {
    return EncodeTextLines(lines, count, utf8WithBom, write);
  });
}

FileResult WriteTextLinesAtomic(const std::u16string& path, const detail::LineBuffer& lines,
                                size_t count, bool utf8WithBom) {
  return WriteEncoded(path, [&](const PieceWriter& write) {
    return EncodeTextLines(lines, count, utf8WithBom, write);
  });
}

}  // namespace dimline
