// Whole-file text reading and atomic writing, and the few file-system facts the tool needs.
// Paths are UTF-16 and converted at this edge.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "io/line_buffer.h"
#include "io/text_lines.h"
#include "util/file_result.h"

namespace dimline {

// A regular file of that name exists (a folder does not count); false for an empty name.
bool HasFile(const std::u16string& path);
// Deletes the file; false when the name is empty or the deletion is refused.
bool RemoveFile(const std::u16string& path);

// Reads the whole file into lines by the rules of TextLines (io/text_lines.h); nullopt when the
// file cannot be read or its encoding rejects its bytes.
std::optional<TextFile> ReadTextLines(const std::u16string& path);
// As above; `result` says whether the bytes could be read and why not (see ReadFileBytes). Bytes
// that the encoding rejects leave `result` ok and give nothing.
std::optional<TextFile> ReadTextLines(const std::u16string& path, FileResult& result);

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
FileResult WriteTextLinesAtomic(const std::u16string& path, const LineBuffer& lines, size_t count,
                                bool utf8WithBom);

// Full path of the running executable.
std::u16string ExecutablePath();
// The folder part of a path, with a trailing separator.
std::u16string FolderOf(const std::u16string& path);
// The folder with a path separator at its end; on Linux a backslash is part of a name.
std::u16string WithTrailingSeparator(std::u16string folder);
// Whether two paths lead to the same file, however they are spelt (relative, "..", links); for a
// file that does not exist yet, whether both name the same entry of the same folder.
bool IsSameFile(const std::u16string& a, const std::u16string& b);
// The path with its extension replaced by `ext` (for example ".dat").
std::u16string ReplaceExtension(const std::u16string& path, std::u16string_view ext);

}  // namespace dimline
