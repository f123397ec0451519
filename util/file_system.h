// The file-system primitives behind files.h, one implementation per platform. Callers have
// already refused empty names.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dimline {

bool IsRegularFile(const std::u16string& path);
bool DeleteRegularFile(const std::u16string& path);
// Calls `use` once with the whole content of the file, which lives only during the call; false
// (without calling) when the file cannot be opened or read.
bool ReadFileBytes(const std::u16string& path,
                   const std::function<void(std::string_view bytes)>& use);
// Writes `bytes` to a new file beside `path`, flushes it to disk and renames it over `path`.
// A read-only `path` is refused. On failure the new file is removed and `path` is untouched.
bool ReplaceFileBytes(const std::u16string& path, std::string_view bytes);
// As ReplaceFileBytes, with the content handed over in pieces: `produce` passes each piece in
// order to the writer it is given, which returns false when the piece cannot be written; `produce`
// then stops and returns false, and so does ReplaceFileWith.
using PieceWriter = std::function<bool(std::string_view piece)>;
bool ReplaceFileWith(const std::u16string& path,
                     const std::function<bool(const PieceWriter& write)>& produce);
std::u16string RunningExecutablePath();

}  // namespace dimline
