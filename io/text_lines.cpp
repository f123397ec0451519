#include "io/text_lines.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "io/line_scan.h"
#include "io/tricks.h"
#include "util/encoding.h"
#include "util/text.h"

namespace dimline {
namespace {

using line_scan::LineEnd;
using line_scan::LineEndAt;
using line_scan::LineEndFar;
using line_scan::LineEndNearTheEnd;
using line_scan::NextHighOrNul;

std::optional<std::u16string> DecodeLine(std::string_view bytes, TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 ? Utf8ToUtf16(bytes) : AnsiToUtf16(bytes);
}

// Where the next line starts after a line that ends at `end` (of either unit type).
template <class Unit>
size_t AfterLineEnd(size_t end, size_t size, Unit unit) {
  if (end >= size) return end;
  if (unit(end) == u'\r' && end + 1 < size && unit(end + 1) == u'\n') return end + 2;
  return end + 1;
}

size_t AfterByteLineEnd(std::string_view bytes, size_t end) {
  return AfterLineEnd(end, bytes.size(), [bytes](size_t i) { return char16_t(bytes[i]); });
}

// Counts the line ends among `units`, CR LF as one; `afterCR` carries a CR at the end of one run
// of units over to the next.
template <class Units>
size_t CountLineEnds(const Units& units, bool& afterCR) {
  size_t n = 0;
  for (const auto c : units) {
    if (c == '\n') {
      if (!afterCR) ++n;
      afterCR = false;
    } else {
      afterCR = c == '\r';
      if (afterCR) ++n;
    }
  }
  return n;
}

// The line, counted from 1, that holds byte `at` of the bytes `read` gives from `from` on; 0 when
// reading them fails.
size_t LineOfByte(const ReadBytesAt& read, size_t from, size_t at) {
  constexpr size_t kChunk = size_t{1} << 16;
  std::string chunk(kChunk, '\0');
  size_t line = 1;
  bool afterCR = false;
  while (from < at) {
    const std::optional<size_t> n = read(from, chunk.data(), std::min(kChunk, at - from));
    if (!n || *n == 0) return 0;
    line += CountLineEnds(std::string_view(chunk.data(), *n), afterCR);
    from += *n;
  }
  return line;
}

}  // namespace

char16_t TextLines::UnitAt(size_t i) const {
  const auto* p = reinterpret_cast<const unsigned char*>(body_.data()) + 2 * i;
  const bool bigEndian = encoding_ == TextEncoding::Utf16BE;
  const unsigned hi = bigEndian ? p[0] : p[1];
  const unsigned lo = bigEndian ? p[1] : p[0];
  return static_cast<char16_t>((hi << 8) | lo);
}

void TextLines::Reset() {
  body_ = {};
  base_ = 0;
  pos_ = 0;
  lineBound_ = 0;
  rejectedAt_ = 0;
  rejectedLine_ = 0;
  read_ = nullptr;
  decoded_.clear();
  tails_.clear();
  nextTail_ = 0;
  keepingTails_ = kKeepDecodedTails;
}

size_t TextLines::TakeMark(std::string_view bytes) {
  if (bytes.size() >= 2 && (std::memcmp(bytes.data(), "\xFF\xFE", 2) == 0 ||
                            std::memcmp(bytes.data(), "\xFE\xFF", 2) == 0)) {
    encoding_ = bytes[0] == '\xFE' ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
    return 2;
  }
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0) {
    encoding_ = TextEncoding::Utf8;
    asciiIsIdentity_ = true;
    return 3;
  }
  encoding_ = TextEncoding::Ansi;
  asciiIsIdentity_ = AnsiKeepsAscii();
  return 0;
}

bool TextLines::OpenUtf16(std::string_view bytes) {
  // An odd byte fails the file even after a NUL, on the last line; unpaired surrogates are kept
  // as they are.
  body_ = bytes;
  if (bytes.size() % 2 != 0) {
    bool afterCR = false;
    size_t ends = 0;
    for (size_t i = 0; i < bytes.size() / 2; ++i) {
      const char16_t unit = UnitAt(i);
      ends += CountLineEnds(std::u16string_view(&unit, 1), afterCR);
    }
    rejectedLine_ = ends + 1;
    body_ = {};
    return false;
  }
  const size_t units = bytes.size() / 2;
  size_t i = 0;
  size_t lineEnds = 0;
  for (char16_t c; i < units && (c = UnitAt(i)) != 0; ++i) lineEnds += c == u'\r' || c == u'\n';
  body_ = bytes.substr(0, 2 * i);
  lineBound_ = lineEnds + 1;
  return true;
}

// A NUL is never part of a multibyte character in UTF-8 or CP932; what follows it is neither
// decoded nor checked. Every line before it is checked before any is handed out, so a rejected
// byte anywhere gives no lines at all. CR and LF are never part of a multibyte character either,
// so a line decodes alone exactly as within the file, and lines of bytes below 0x80 need no check
// when the encoding reads them as themselves: then one pass looks for the NUL, for the lines to
// check and for the line ends together.
bool TextLines::CheckLines(std::string_view& bytes, size_t base, size_t total, size_t& lineEnds) {
  if (asciiIsIdentity_) {
    size_t checkedEnd = 0;
    for (size_t at = NextHighOrNul(bytes, 0, lineEnds); at < bytes.size();
         at = NextHighOrNul(bytes, checkedEnd, lineEnds)) {
      if (bytes[at] == '\0') {
        bytes = bytes.substr(0, at);
        break;
      }
      // The bytes of the line before `at` are below 0x80 and read alone, so the check of the
      // line starts at `at`.
      const size_t start = at;
      size_t end = LineEnd(bytes, at).end;
      const size_t nul = bytes.substr(0, end).find('\0', at);
      if (nul != std::string_view::npos) {
        bytes = bytes.substr(0, nul);
        end = nul;
      }
      const std::optional<std::u16string> tail =
          DecodeLine(bytes.substr(start, end - start), encoding_);
      if (!tail) {
        rejectedAt_ = base + start;
        return false;
      }
      KeepTail(base + start, *tail, total);
      checkedEnd = AfterByteLineEnd(bytes, end);
      lineEnds += checkedEnd - end;
    }
    return true;
  }
  const size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = LineEnd(bytes, start).end;
    if (!DecodeLine(bytes.substr(start, end - start), encoding_)) {
      rejectedAt_ = base + start;
      return false;
    }
    start = AfterByteLineEnd(bytes, end);
    ++lineEnds;
  }
  return true;
}

bool TextLines::Open(std::string_view bytes) {
  Reset();
  bytes.remove_prefix(TakeMark(bytes));
  if (IsUtf16()) return OpenUtf16(bytes);
  size_t lineEnds = 0;
  if (!CheckLines(bytes, 0, bytes.size(), lineEnds)) {
    bool afterCR = false;
    rejectedLine_ = CountLineEnds(bytes.substr(0, rejectedAt_), afterCR) + 1;
    return false;
  }
  body_ = bytes;
  lineBound_ = lineEnds + 1;
  return true;
}

std::optional<std::string_view> TextLines::ReadPiece(size_t start) {
  for (;;) {
    const size_t want = std::min(piece_.size(), textEnd_ - start);
    size_t got = 0;
    while (got < want) {
      const std::optional<size_t> n = (*read_)(start + got, piece_.data() + got, want - got);
      if (!n) return std::nullopt;
      if (*n == 0) break;
      got += *n;
    }
    // A file that has shrunk ends where its bytes end.
    if (got < want) textEnd_ = start + got;
    const std::string_view bytes(piece_.data(), got);
    if (start + got == textEnd_) return bytes;
    // The piece ends after its last LF, or its last CR unless an LF may follow that CR in the
    // next piece; the bytes after it are read again with the next piece.
    for (size_t i = got; i-- > 0;) {
      if (bytes[i] == '\n' || (bytes[i] == '\r' && i + 1 < got)) return bytes.substr(0, i + 1);
    }
    // A NUL ends 8-bit text, so a piece without a line end stops there instead of growing past
    // it. (A UTF-16 file is read whole later; its first piece only has to hold the mark.)
    if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
      textEnd_ = start + nul;
      return bytes.substr(0, nul);
    }
    // A line longer than the piece: the piece grows until it holds the whole line.
    piece_.Resize(2 * piece_.size());
  }
}

bool TextLines::Open(const ReadBytesAt& read, size_t size, size_t pieceBytes) {
  Reset();
  read_ = &read;
  textEnd_ = size;
  // The first piece holds the whole mark, which has no line end in it. A small file takes no more
  // memory than its bytes.
  piece_.Resize(std::max<size_t>(std::min(pieceBytes, size), 4));
  std::optional<std::string_view> piece = ReadPiece(0);
  if (!piece) return false;
  const size_t mark = TakeMark(*piece);
  if (IsUtf16()) {
    // UTF-16 text is read whole.
    piece_.Resize(std::max(size, piece_.size()));
    size_t have = 0;
    while (have < size) {
      const std::optional<size_t> n = read(have, piece_.data() + have, size - have);
      if (!n) {
        read_ = nullptr;
        return false;
      }
      if (*n == 0) break;
      have += *n;
    }
    read_ = nullptr;
    std::string_view bytes(piece_.data(), have);
    bytes.remove_prefix(std::min(mark, have));  // the file may have shrunk since
    return OpenUtf16(bytes);
  }
  // Every piece is checked before any line is handed out; the pieces are then read again one at a
  // time as the lines are handed out, unless the first one held the whole text.
  size_t lineEnds = 0;
  size_t start = mark;
  std::string_view bytes = piece->substr(mark);
  for (;;) {
    const size_t pieceSize = bytes.size();
    if (!CheckLines(bytes, start, size, lineEnds)) {
      read_ = nullptr;
      // The pieces before are gone: their lines are counted again from the file.
      rejectedLine_ = LineOfByte(read, mark, rejectedAt_);
      return false;
    }
    if (bytes.size() < pieceSize) textEnd_ = start + bytes.size();
    if (start + bytes.size() >= textEnd_) break;
    start += pieceSize;
    piece = ReadPiece(start);
    if (!piece) {
      read_ = nullptr;
      return false;
    }
    bytes = *piece;
  }
  lineBound_ = lineEnds + 1;
  if (start == mark) {
    body_ = bytes;
    base_ = mark;
    read_ = nullptr;
  } else {
    body_ = {};
    base_ = mark;
  }
  return true;
}

bool TextLines::NextPiece() {
  if (read_ == nullptr) return false;
  const size_t start = base_ + body_.size();
  if (start >= textEnd_) return false;
  const std::optional<std::string_view> piece = ReadPiece(start);
  if (!piece || piece->empty()) {
    read_ = nullptr;
    return false;
  }
  body_ = *piece;
  base_ = start;
  pos_ = 0;
  return true;
}

// A UTF-16 line is put together from the file's units where they lie, one line at a time.
bool TextLines::NextUtf16(std::u16string_view& line) {
  const size_t units = body_.size() / 2;
  if (pos_ >= units) return false;
  size_t end = pos_;
  while (end < units) {
    const char16_t c = UnitAt(end);
    if (c == u'\r' || c == u'\n') break;
    ++end;
  }
  buffer_.resize(end - pos_);
  for (size_t k = pos_; k < end; ++k) buffer_[k - pos_] = UnitAt(k);
  line = buffer_;
  pos_ = AfterLineEnd(end, units, [this](size_t i) { return UnitAt(i); });
  return true;
}

inline bool TextLines::TakeLine(Line& line, size_t end, bool ascii) {
  line.bytes = std::string_view(body_.data() + pos_, end - pos_);
  pos_ = AfterByteLineEnd(body_, end);
  line.isBytes = ascii && asciiIsIdentity_;
  return line.isBytes || Decode(line);
}

bool TextLines::Next(Line& line) {
  if (IsUtf16()) {
    line.isBytes = false;
    return NextUtf16(line.text);
  }
  if (pos_ >= body_.size() && !NextPiece()) return false;
  // The search near the end and the decoding are calls at the end, so the usual line costs no
  // more than the scan.
  size_t i = pos_;
  bool high = false;
  LineEndAt found;
  if (!LineEndFar(body_, i, high, found)) return TakeLineNearTheEnd(line, i, high);
  return TakeLine(line, found.end, found.ascii);
}

bool TextLines::TakeLineNearTheEnd(Line& line, size_t i, bool high) {
  const LineEndAt found = LineEndNearTheEnd(body_, i, high);
  return TakeLine(line, found.end, found.ascii);
}

void TextLines::KeepTail(size_t start, const std::u16string& tail, size_t bytes) {
  // About 8 MiB of kept text and 6 MiB of their places at most.
  constexpr size_t kMaxUnits = size_t{1} << 22;
  constexpr size_t kMaxTails = size_t{1} << 18;
  if (!keepingTails_) return;
  if (decoded_.size() + tail.size() > kMaxUnits || tails_.size() == kMaxTails) {
    keepingTails_ = false;
    return;
  }
  // Room for as many as the `bytes` checked can hold, up to the limits, is taken with the first
  // tail: a large file so keeps its tails in large pages, never moved, and room never reached is
  // never touched.
  if (tails_.empty()) {
    decoded_.reserve(std::min(kMaxUnits, bytes));
    tails_.reserve(std::min(kMaxTails, bytes));
  }
  tails_.push_back(DecodedTail{start, decoded_.size(), tail.size()});
  decoded_.append(tail);
}

// The bytes of a line before its first byte at or above 0x80 read alone, and read as themselves
// when a tail was kept, so the line is those bytes widened and then its kept tail.
bool TextLines::Decode(Line& line) {
  const auto lineStart = base_ + static_cast<size_t>(line.bytes.data() - body_.data());
  if (nextTail_ < tails_.size() && tails_[nextTail_].start >= lineStart &&
      tails_[nextTail_].start < lineStart + line.bytes.size()) {
    const DecodedTail& tail = tails_[nextTail_++];
    const size_t head = tail.start - lineStart;
    buffer_.resize(head);
    for (size_t i = 0; i < head; ++i) buffer_[i] = UnitOf(line.bytes[i]);
    buffer_.append(decoded_.data() + tail.offset, tail.units);
    line.text = buffer_;
    return true;
  }
  std::optional<std::u16string> text = DecodeLine(line.bytes, encoding_);
  if (!text) return false;
  buffer_ = std::move(*text);
  line.text = buffer_;
  return true;
}

bool TextLines::Next(std::u16string_view& line) {
  Line next;
  if (!Next(next)) return false;
  if (!next.isBytes) {
    line = next.text;
    return true;
  }
  buffer_.resize(next.bytes.size());
  for (size_t i = 0; i < next.bytes.size(); ++i) buffer_[i] = static_cast<char16_t>(next.bytes[i]);
  line = buffer_;
  return true;
}

std::optional<TextFile> DecodeTextBytes(std::string_view bytes) {
  TextLines lines;
  if (!lines.Open(bytes)) return std::nullopt;
  TextFile file;
  file.encoding = lines.Encoding();
  file.lines.reserve(lines.LineCountBound());
  std::u16string_view line;
  while (lines.Next(line)) file.lines.emplace_back(line);
  return file;
}

}  // namespace dimline
