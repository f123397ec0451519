#include "util/files.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "util/encoding.h"
#include "util/file_system.h"

namespace dimline {
namespace {

// Longer paths are refused before they reach the system, as the host's own file calls do.
constexpr size_t kMaxDeletePath = 248;

// Both separators, as the host's paths are Windows paths wherever they are handled.
bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// The position after the folder part: after the last separator, or after a drive "C:".
size_t NameStart(std::u16string_view path) {
  for (size_t i = path.size(); i-- > 0;) {
    if (IsSeparator(path[i])) return i + 1;
  }
  if (path.size() >= 2 && path[1] == u':') return 2;
  return 0;
}

}  // namespace

bool HasFile(const std::u16string& path) { return !path.empty() && IsRegularFile(path); }

bool RemoveFile(const std::u16string& path) {
  if (path.size() >= kMaxDeletePath) return false;
  if (path.find_first_not_of(u' ') == std::u16string::npos) return false;
  if (path.find(u'\0') != std::u16string::npos) return false;
  return DeleteRegularFile(path);
}

FileResult ReplaceFileBytes(const std::u16string& path, std::string_view bytes) {
  return ReplaceFileWith(path, [bytes](const PieceWriter& write) { return write(bytes); });
}

std::u16string ExecutablePath() { return RunningExecutablePath(); }

std::u16string FolderOf(const std::u16string& path) { return path.substr(0, NameStart(path)); }

std::u16string WithTrailingSeparator(std::u16string folder) {
  folder += FolderJoint(folder);
  return folder;
}

bool IsSameFile(const std::u16string& a, const std::u16string& b) {
  const std::optional<FileIdentity> fileA = IdentityOf(a);
  const std::optional<FileIdentity> fileB = IdentityOf(b);
  if (fileA || fileB) return fileA == fileB;
  // Split where this system splits, which on Linux is not at a backslash.
  auto nameStart = [](std::u16string_view path) {
    size_t i = path.size();
    while (i > 0 && !IsPathSeparator(path[i - 1])) --i;
    return i;
  };
  auto folderOf = [&nameStart](const std::u16string& path) {
    const std::u16string folder = path.substr(0, nameStart(path));
    return IdentityOf(folder.empty() ? std::u16string(u".") : folder);
  };
  const std::optional<FileIdentity> folderA = folderOf(a);
  return folderA && folderA == folderOf(b) &&
         SameEntryName(std::u16string_view(a).substr(nameStart(a)),
                       std::u16string_view(b).substr(nameStart(b)));
}

std::u16string ReplaceExtension(const std::u16string& path, std::u16string_view ext) {
  const size_t nameStart = NameStart(path);
  size_t dot = path.rfind(u'.');
  if (dot == std::u16string::npos || dot < nameStart) dot = path.size();
  std::u16string out = path.substr(0, dot);
  out += ext;
  return out;
}

}  // namespace dimline
