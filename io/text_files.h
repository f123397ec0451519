// Whole text files read into lines and written atomically as lines, through the platform's file
// layer (util/file_system.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "io/line_buffer.h"
#include "io/text_lines.h"
#include "util/file_result.h"
#include "util/file_system.h"

namespace dimline {

// Reads the whole file into lines by the rules of TextLines (io/text_lines.h); nullopt when the
// file cannot be read or its encoding rejects its bytes.
std::optional<TextFile> ReadTextLines(const std::u16string& path);
// As above; `result` says whether the bytes could be read and why not (see ReadFileBytes). Bytes
// that the encoding rejects leave `result` ok and give nothing.
std::optional<TextFile> ReadTextLines(const std::u16string& path, FileResult& result);

// The bytes of every line followed by CR LF, as UTF-8 with BOM or in the ANSI code page, handed
// to `write` in pieces; false when `write` refuses a piece. WriteTextLinesAtomic writes these
// bytes, so that a file's bytes can also be made in memory exactly as the file receives them.
bool EncodeTextLines(const std::u16string* lines, size_t count, bool utf8WithBom,
                     const PieceWriter& write);
// The same for the first `count` lines of the buffer (count <= lines.size()). With `unheld`,
// the characters the ANSI code page cannot hold, each written as "?", are added to it.
bool EncodeTextLines(const detail::LineBuffer& lines, size_t count, bool utf8WithBom,
                     const PieceWriter& write, size_t* unheld = nullptr);

// Writes every line followed by CR LF, as UTF-8 with BOM or in the ANSI code page, to a temporary
// file beside `path`, then renames it over `path`. On failure the temporary file is removed,
// `path` is left as it was, and the result says why.
FileResult WriteTextLinesAtomic(const std::u16string& path, const std::u16string* lines,
                                size_t count, bool utf8WithBom);
inline FileResult WriteTextLinesAtomic(const std::u16string& path,
                                       const std::vector<std::u16string>& lines, bool utf8WithBom) {
  return WriteTextLinesAtomic(path, lines.data(), lines.size(), utf8WithBom);
}
// The same for the first `count` lines of the buffer (count <= lines.size()).
FileResult WriteTextLinesAtomic(const std::u16string& path, const detail::LineBuffer& lines,
                                size_t count, bool utf8WithBom);

}  // namespace dimline
