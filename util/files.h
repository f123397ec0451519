// Atomic writing of files and the few file-system facts the tool needs.
// Paths are UTF-16 and converted at this edge.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "util/file_result.h"

namespace dimline {

// A regular file of that name exists (a folder does not count); false for an empty name.
bool HasFile(const std::u16string& path);
// Deletes the file; false when the name is empty or the deletion is refused.
bool RemoveFile(const std::u16string& path);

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
