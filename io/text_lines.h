// The one source of lines of a text file. It takes the file's bytes, whole or piece by piece,
// picks the encoding by the byte-order mark (UTF-8, UTF-16 LE or BE, otherwise the system's ANSI
// code page), checks the bytes once up to the first NUL, which ends the text, and then hands out
// the lines one at a time: as their own bytes when they read as themselves, decoded to UTF-16
// otherwise. Lines end at CR LF, CR or LF. No decoded copy of the whole file is made.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/large_pages.h"
#include "util/file_system.h"

namespace dimline {

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct TextFile {
  std::vector<std::u16string> lines;
  TextEncoding encoding = TextEncoding::Ansi;
};

class TextLines {
 public:
  // One line without its line end. When every byte of it is below 0x80 and the encoding reads
  // such bytes as the code points of the same values, `isBytes` is true and the line is `bytes`;
  // otherwise it is `text`. The views live until the next call of Next and while the bytes given
  // to Open do.
  struct Line {
    bool isBytes = false;
    std::string_view bytes;
    std::u16string_view text;
  };

  // Chooses the encoding and checks every byte before the first NUL against it; false when the
  // encoding rejects one of them (a UTF-16 file of an odd number of bytes included), and then
  // there are no lines.
  bool Open(std::string_view bytes);
  // Open for the `size` bytes of a file, read through `read` in pieces of about `pieceBytes` that
  // end at line ends, so that the bytes are never all in memory at once: every piece is checked
  // first, then the pieces are read again as Next hands out their lines (unless the first piece
  // held the whole text). UTF-16 text is read whole. `read` must live while lines are read; false
  // also when it fails, and Next ends early when it fails later.
  static constexpr size_t kPieceBytes = detail::kLargePageBytes;
  bool Open(const ReadBytesAt& read, size_t size, size_t pieceBytes = kPieceBytes);
  TextEncoding Encoding() const { return encoding_; }
  // After Open has failed because the encoding rejects a byte, the line that holds it, counted
  // from 1 (the last line for a UTF-16 file of an odd number of bytes); 0 after any other
  // failure.
  size_t RejectedLine() const { return rejectedLine_; }
  // At least the number of lines, counted while Open checks the bytes, for reserving room before
  // reading them.
  size_t LineCountBound() const { return lineBound_; }
  // The next line; false after the last one.
  bool Next(Line& line);
  // The next line, always as UTF-16.
  bool Next(std::u16string_view& line);

 private:
  bool IsUtf16() const {
    return encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE;
  }
  void Reset();
  // Picks the encoding by the byte-order mark at the start of the bytes; the mark's length.
  size_t TakeMark(std::string_view bytes);
  bool OpenUtf16(std::string_view bytes);
  // Checks the lines of the bytes, which begin at `base` in a file of `total` bytes and end with a
  // whole line, and cuts them at the first NUL; adds at least their number of line ends to
  // `lineEnds`. False when the encoding rejects a byte.
  bool CheckLines(std::string_view& bytes, size_t base, size_t total, size_t& lineEnds);
  // The bytes from `start` on, read into piece_, up to the last line end among them that the bytes
  // after them cannot change, or to the end of the text; nothing when reading fails.
  std::optional<std::string_view> ReadPiece(size_t start);
  // Makes the next piece of a file the bytes lines are handed out from; false at the end.
  bool NextPiece();
  char16_t UnitAt(size_t i) const;
  bool NextUtf16(std::u16string_view& line);
  // Hands out the bytes from pos_ to `end` as the next line, `ascii` telling whether they are all
  // below 0x80, and moves on to the line after.
  bool TakeLine(Line& line, size_t end, bool ascii);
  // TakeLine for the line whose end is searched for from `i` on in the last 16 bytes, `high`
  // telling whether a byte before `i` is at or above 0x80.
  bool TakeLineNearTheEnd(Line& line, size_t i, bool high);
  // Decodes `line.bytes` into `line.text`; false when the encoding rejects them.
  bool Decode(Line& line);

  // Keeps the decoded tail of a line that Open checked, while the kept text stays small; `bytes`
  // is the number of bytes checked.
  void KeepTail(size_t start, const std::u16string& tail, size_t bytes);

  std::string_view body_;  // the bytes after the mark, up to the first NUL, or the current piece
  size_t base_ = 0;        // where body_ begins in the file
  size_t pos_ = 0;         // in body_, in bytes, or in units for UTF-16
  // A file read in pieces: its reader while pieces are still to come, the end of its text (its
  // size or its first NUL) and the memory the pieces are read into.
  const ReadBytesAt* read_ = nullptr;
  size_t textEnd_ = 0;
  // The memory pieces are read into, in large pages when large. It is not cleared: every piece is
  // read into it before it is looked at.
  detail::LargePageBytes piece_;
  size_t lineBound_ = 0;
  size_t rejectedAt_ = 0;    // where CheckLines met a byte the encoding rejects
  size_t rejectedLine_ = 0;  // the line of that byte, from 1
  TextEncoding encoding_ = TextEncoding::Ansi;
  bool asciiIsIdentity_ = false;
  std::u16string buffer_;
  // The lines with a byte at or above 0x80 are decoded from that byte on while Open checks them;
  // Next takes such a tail from here instead of decoding it again. Once the kept text would grow
  // large, later lines are decoded again instead. Without kKeepDecodedTails (io/tricks.h) every
  // such line is decoded again, the plain twin of this cache.
  struct DecodedTail {
    size_t start;   // the line's first byte at or above 0x80, counted from the file's start
    size_t offset;  // where its units begin in decoded_
    size_t units;
  };
  std::basic_string<char16_t, std::char_traits<char16_t>, detail::LargePageAllocator<char16_t>>
      decoded_;
  std::vector<DecodedTail, detail::LargePageAllocator<DecodedTail>> tails_;
  size_t nextTail_ = 0;
  bool keepingTails_ = false;
};

// All lines of the bytes at once; nullopt when the encoding rejects them.
std::optional<TextFile> DecodeTextBytes(std::string_view bytes);

}  // namespace dimline
