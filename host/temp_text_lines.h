// The lines of an exchange file read straight from its bytes, with the encodings and line rules
// of ReadTextLines (util/files.h), without a decoded copy of the whole file: a line of ASCII bytes
// is widened into one reused buffer, and only lines with other bytes are decoded on their own.
// This keeps the reading of large selections fast and its memory near the size of the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/files.h"

namespace dimline {

class TempTextLines {
 public:
  // Chooses the encoding by the byte-order mark and checks every byte up to the first NUL
  // against it, as a whole read would; false when the encoding rejects them, and then there are
  // no lines.
  bool Open(std::string_view bytes);
  TextEncoding Encoding() const { return encoding_; }
  // At least the number of lines, found cheaply, for reserving room before reading them.
  size_t LineCountBound() const;
  // The next line, without its line end; false after the last one. Lines end at CR LF, CR or
  // LF, and the text ends at its first NUL. The view lives until the next call.
  bool Next(std::u16string_view& line);
  // As Next, except that a line of bytes below 0x80 which the encoding reads as the same code
  // points is handed out as those bytes, with `ascii` true and `line` untouched; any other line
  // comes decoded in `line`, with `ascii` false.
  bool NextLine(std::string_view& bytes, std::u16string_view& line, bool& ascii);

 private:
  std::string_view body_;  // the bytes after the mark, up to the first NUL
  size_t pos_ = 0;
  TextEncoding encoding_ = TextEncoding::Ansi;
  bool asciiIsIdentity_ = false;  // the code page reads bytes below 0x80 as the same code point
  std::u16string buffer_;
  std::optional<TextFile> whole_;  // UTF-16 files are decoded whole
  size_t nextWholeLine_ = 0;
};

}  // namespace dimline
