#include "util/text_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "util/encoding.h"
#include "util/word_scan.h"

namespace dimline {
namespace {

using namespace word_scan;

std::optional<std::u16string> DecodeLine(std::string_view bytes, TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 ? Utf8ToUtf16(bytes) : AnsiToUtf16(bytes);
}

// Where a line of bytes ends, and whether every byte of it is below 0x80.
struct LineEndAt {
  size_t end;
  bool ascii;
};

#if defined(__SSE2__)
// The line end in a block of bytes, CR or LF, among the bytes `fresh` flags, as `at`, the place
// of the block, plus its place in the block; `high` tells whether a byte of the line before the
// block is at or above 0x80. False when there is none.
bool LineEndInBlock(Block block, size_t at, unsigned fresh, bool high, LineEndAt& found) {
  const unsigned ends =
      UnitMask<char>(_mm_or_si128(UnitsEqual<char>(block, u'\r'), UnitsEqual<char>(block, u'\n'))) &
      fresh;
  if (ends == 0) return false;
  const int first = std::countr_zero(ends);
  found.end = at + static_cast<size_t>(first);
  found.ascii = !high && (HighBytes(block) & fresh & ((1u << first) - 1)) == 0;
  return true;
}
#endif

// The end of the line from `i` on, within the last 16 bytes or in bytes too few for a block, a
// byte of the line before `i` being high when `high` is set.
LineEndAt LineEndNearTheEnd(std::string_view bytes, size_t i, bool high) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
#if defined(__SSE2__)
  // The last block is the last 16 bytes, loaded where they lie with the bytes before `i` left out
  // of its masks, so no load reaches past the end.
  if (n >= kBlockUnits<char>) {
    const size_t at = n - kBlockUnits<char>;
    const unsigned fresh = (kAllUnits<char> << (i - at)) & kAllUnits<char>;
    const Block block = LoadBlock(p + at);
    LineEndAt found;
    if (LineEndInBlock(block, at, fresh, high, found)) return found;
    return {n, !high && (HighBytes(block) & fresh) == 0};
  }
#endif
  uint64_t highBits = high ? kHighBits : 0;
  while (n - i >= 8) {
    const uint64_t word = LoadWord(p + i);
    if (HasLineEnd(word)) break;
    highBits |= word;
    i += 8;
  }
  for (; i < n; ++i) {
    const unsigned char b = p[i];
    if (b == '\r' || b == '\n') break;
    highBits |= b;
  }
  return {i, (highBits & kHighBits) == 0};
}

// The end of the line from `i` on while it lies before the last 16 bytes: true, with `found`,
// when it does; otherwise `i` is where LineEndNearTheEnd goes on, with `high`.
inline bool LineEndFar(std::string_view bytes, size_t& i, bool& high, LineEndAt& found) {
#if defined(__SSE2__)
  // Sixteen bytes at a time; a block with no byte up to CR has no line end.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < kBlockUnits<char>) return false;
  const size_t lastBlock = bytes.size() - kBlockUnits<char>;
  Block highBytes = _mm_setzero_si128();
  for (; i <= lastBlock; i += kBlockUnits<char>) {
    const Block block = LoadBlock(p + i);
    if (UnitMask<char>(UnitsBelow<char>(block, u'\r' + 1)) != 0 &&
        LineEndInBlock(block, i, kAllUnits<char>, HighBytes(highBytes) != 0, found)) {
      return true;
    }
    highBytes = _mm_or_si128(highBytes, block);
  }
  high = HighBytes(highBytes) != 0;
#else
  (void)bytes, (void)i, (void)high, (void)found;
#endif
  return false;
}

// The end of the line that starts at `start`: the next CR or LF, or the end of the bytes.
inline LineEndAt LineEnd(std::string_view bytes, size_t start) {
  size_t i = start;
  bool high = false;
  LineEndAt found;
  if (LineEndFar(bytes, i, high, found)) return found;
  return LineEndNearTheEnd(bytes, i, high);
}

// The position of the first byte at or above 0x80, or of the first NUL, from `start`; the end of
// the bytes when there is neither. `lineEnds` grows by at least the number of CR and LF bytes
// passed over.
size_t NextHighOrNul(std::string_view bytes, size_t start, size_t& lineEnds) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = start;
#if defined(__SSE2__)
  // Four blocks of 16 bytes at a time: one mask for a high byte or a NUL among the 64, and the
  // line ends counted in byte lanes (a lane's CR or LF compares to -1, subtracted) and summed.
  const Block cr = _mm_set1_epi8('\r');
  const Block lf = _mm_set1_epi8('\n');
  const Block zero = _mm_setzero_si128();
  Block sums = zero;
  while (n - i >= 4 * kBlockUnits<char>) {
    const Block b0 = LoadBlock(p + i);
    const Block b1 = LoadBlock(p + i + 16);
    const Block b2 = LoadBlock(p + i + 32);
    const Block b3 = LoadBlock(p + i + 48);
    const Block least = _mm_min_epu8(_mm_min_epu8(b0, b1), _mm_min_epu8(b2, b3));
    const Block any = _mm_or_si128(_mm_or_si128(b0, b1), _mm_or_si128(b2, b3));
    if ((HighBytes(any) | ByteMask(_mm_cmpeq_epi8(least, zero))) != 0) break;
    Block ends = _mm_sub_epi8(zero, _mm_or_si128(_mm_cmpeq_epi8(b0, cr), _mm_cmpeq_epi8(b0, lf)));
    ends = _mm_sub_epi8(ends, _mm_or_si128(_mm_cmpeq_epi8(b1, cr), _mm_cmpeq_epi8(b1, lf)));
    ends = _mm_sub_epi8(ends, _mm_or_si128(_mm_cmpeq_epi8(b2, cr), _mm_cmpeq_epi8(b2, lf)));
    ends = _mm_sub_epi8(ends, _mm_or_si128(_mm_cmpeq_epi8(b3, cr), _mm_cmpeq_epi8(b3, lf)));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(ends, zero));
    i += 4 * kBlockUnits<char>;
  }
  alignas(16) uint64_t halves[2];
  _mm_store_si128(reinterpret_cast<Block*>(halves), sums);
  lineEnds += static_cast<size_t>(halves[0] + halves[1]);
  // Then 16 at a time, to the first high byte or NUL.
  for (; n - i >= kBlockUnits<char>; i += kBlockUnits<char>) {
    const Block block = LoadBlock(p + i);
    const unsigned stops = HighBytes(block) | ByteMask(_mm_cmpeq_epi8(block, zero));
    unsigned ends = ByteMask(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)));
    if (stops != 0) ends &= (1u << std::countr_zero(stops)) - 1;
    for (; ends != 0; ends &= ends - 1) ++lineEnds;
    if (stops != 0) return i + static_cast<size_t>(std::countr_zero(stops));
  }
#endif
  // A block at a time, in a loop simple enough for the compiler to look at many bytes at once.
  constexpr size_t kBlock = 64;
  while (n - i >= kBlock) {
    unsigned char high = 0;
    unsigned char nul = 0;
    unsigned char ends = 0;
    for (size_t k = 0; k < kBlock; ++k) {
      const unsigned char b = p[i + k];
      high |= b;
      nul |= b == 0;
      ends += (b == '\r') | (b == '\n');
    }
    if ((high & 0x80) != 0 || nul != 0) break;
    lineEnds += ends;
    i += kBlock;
  }
  for (; i < n && p[i] != 0 && p[i] < 0x80; ++i) lineEnds += p[i] == '\r' || p[i] == '\n';
  return i;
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
  read_ = nullptr;
  decoded_.clear();
  tails_.clear();
  nextTail_ = 0;
  keepingTails_ = true;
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
  // An odd byte fails the file even after a NUL; unpaired surrogates are kept as they are.
  if (bytes.size() % 2 != 0) return false;
  body_ = bytes;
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
      if (!tail) return false;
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
    if (!DecodeLine(bytes.substr(start, end - start), encoding_)) return false;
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
  if (!CheckLines(bytes, 0, bytes.size(), lineEnds)) return false;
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
