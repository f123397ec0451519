// The file-system primitives behind files.h, one implementation per platform. Callers have
// already refused empty names.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "util/file_result.h"

namespace dimline {

// Larger files are refused: the entity counts of the drawing state are 32-bit.
inline constexpr unsigned long long kMaxReadBytes = 1ull << 31;

bool IsRegularFile(const std::u16string& path);
bool DeleteRegularFile(const std::u16string& path);
// Calls `use` once with the content of the file, which lives only during the call: at most the
// bytes the file held when it was opened, so a file that keeps growing is still read to an end.
// Fails (without calling) when the file cannot be opened or read, is not a regular file, or is
// larger than kMaxReadBytes; the result says why.
FileResult ReadFileBytes(const std::u16string& path,
                         const std::function<void(std::string_view bytes)>& use);
// Fills `to` with up to `n` bytes of an open file from `offset` on and says how many, fewer only
// at the end of the file; nothing when reading fails.
using ReadBytesAt = std::function<std::optional<size_t>(size_t offset, char* to, size_t n)>;
// Opens the file as ReadFileBytes does and calls `use` with the number of bytes it held then and
// a reader of its bytes, which lives only during the call. When a read fails, the result says why.
FileResult ReadFileAt(const std::u16string& path,
                      const std::function<void(size_t size, const ReadBytesAt& read)>& use);
// Writes `bytes` to a new file beside `path`, flushes it to disk, renames it over `path` and
// flushes the folder's entry. A read-only `path` is refused; a symbolic link keeps pointing to
// the file, which is replaced. On failure the new file is removed and `path` is untouched.
FileResult ReplaceFileBytes(const std::u16string& path, std::string_view bytes);
// As ReplaceFileBytes, with the content handed over in pieces: `produce` passes each piece in
// order to the writer it is given, which returns false when the piece cannot be written; `produce`
// then stops and returns false, and so does ReplaceFileWith. Before writing, removes the
// temporary files that killed runs left beside `path`.
using PieceWriter = std::function<bool(std::string_view piece)>;
FileResult ReplaceFileWith(const std::u16string& path,
                           const std::function<bool(const PieceWriter& write)>& produce);
std::u16string RunningExecutablePath();

// The longest name of a folder's entry: 255 bytes on the usual POSIX file systems, 255 UTF-16
// units on Windows'.
inline constexpr size_t kMaxEntryName = 255;
// Room for ".tmp<pid>-<counter>" behind a temporary file's stem: two numbers of 10 digits at most.
inline constexpr size_t kTempSuffixRoom = 25;
// The start of the name of a temporary file beside the file `name`: the name itself, cut so that
// the temporary name stays within kMaxEntryName, never inside a character (a UTF-8 sequence or
// a surrogate pair).
template <class Char>
std::basic_string_view<Char> TempNameStem(std::basic_string_view<Char> name) {
  constexpr size_t kMaxStem = kMaxEntryName - kTempSuffixRoom;
  if (name.size() <= kMaxStem) return name;
  size_t cut = kMaxStem;
  auto isInside = [](Char c) {
    const auto unit = static_cast<unsigned>(c);
    return sizeof(Char) == 1 ? (unit & 0xC0u) == 0x80u : unit >= 0xDC00u && unit <= 0xDFFFu;
  };
  while (cut > 0 && isInside(name[cut])) --cut;
  return name.substr(0, cut);
}

// Whether the character separates folders in a path: '/' everywhere, '\\' on Windows only.
bool IsPathSeparator(char16_t c);
// What joins a folder and a name inside it: nothing when the folder ends in a separator (or is
// empty, or on Windows is a drive alone, "Z:", its current folder), '\\' after an extended
// Windows path ("\\?\..."), '/' otherwise.
std::u16string_view FolderJoint(std::u16string_view folder);
// Where the file system keeps a file: equal for two names of the same file; nothing when the name
// leads to nothing.
struct FileIdentity {
  unsigned long long device = 0, index = 0;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::u16string& path);
// Whether two file names (without folders) name the same entry of one folder.
bool SameEntryName(std::u16string_view a, std::u16string_view b);

}  // namespace dimline
