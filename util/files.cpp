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

std::optional<TextFile> ReadTextLines(const std::u16string& path) {
  FileResult result;
  return ReadTextLines(path, result);
}

std::optional<TextFile> ReadTextLines(const std::u16string& path, FileResult& result) {
  if (path.empty()) {
    result = FileResult::Failed(u"no file name", true);
    return std::nullopt;
  }
  std::optional<TextFile> file;
  result = ReadFileBytes(path, [&file](std::string_view bytes) { file = DecodeTextBytes(bytes); });
  return file;
}

FileResult ReplaceFileBytes(const std::u16string& path, std::string_view bytes) {
  return ReplaceFileWith(path, [bytes](const PieceWriter& write) { return write(bytes); });
}

namespace {

// Writes `count` lines, each followed by CR LF; lineAt(i) gives line i and whether it is known to
// be plain ASCII (false when it may not be).
template <class LineAt>
FileResult WriteLines(const std::u16string& path, size_t count, const LineAt& lineAt,
                      bool utf8WithBom) {
  if (path.empty()) return FileResult::Failed(u"no file name", true);
  if (!utf8WithBom && !AnsiKeepsAscii()) {
    std::u16string text;
    for (size_t i = 0; i < count; ++i) {
      text += lineAt(i).first;
      text += u"\r\n";
    }
    return ReplaceFileBytes(path, Utf16ToAnsi(text));
  }
  // The bytes go to the file in pieces of about kPiece bytes from one buffer, which stays in the
  // cache instead of a copy of the whole file growing in memory. Text below 0x80 is narrowed unit
  // by unit; only the runs of other units are converted, each on its own, which gives what
  // converting the whole text would: neither encoding carries a state from one character to the
  // next.
  return ReplaceFileWith(path, [&](const PieceWriter& write) {
    constexpr size_t kPiece = size_t{1} << 20;
    size_t capacity = kPiece;
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    size_t used = 0;
    // Room for n more bytes at the end of the buffer, after handing on what it holds if needed;
    // nullptr when that fails.
    auto room = [&](size_t n) -> char* {
      if (capacity - used >= n) return buffer.get() + used;
      if (used > 0 && !write(std::string_view(buffer.get(), used))) return nullptr;
      used = 0;
      if (capacity < n) {
        capacity = n;
        buffer = std::make_unique_for_overwrite<char[]>(capacity);
      }
      return buffer.get();
    };
    auto put = [&](std::string_view bytes) {
      char* w = room(bytes.size());
      if (w == nullptr) return false;
      std::memcpy(w, bytes.data(), bytes.size());
      used += bytes.size();
      return true;
    };
    if (utf8WithBom && !put("\xEF\xBB\xBF")) return false;
    for (size_t i = 0; i < count; ++i) {
      const auto [line, isAscii] = lineAt(i);
      const char16_t* const unit = line.data();
      const size_t n = line.size();
      // Most lines are plain: a simple loop narrows them, many units at a time.
      char16_t all = 0;
      if (!isAscii) {
        for (size_t j = 0; j < n; ++j) all |= unit[j];
      }
      if (all < 0x80) {
        char* w = room(n + 2);
        if (w == nullptr) return false;
        for (size_t j = 0; j < n; ++j) w[j] = static_cast<char>(unit[j]);
        w[n] = '\r';
        w[n + 1] = '\n';
        used += n + 2;
        continue;
      }
      if (utf8WithBom) {
        char* w = room(n * kMaxUtf8PerUnit + 2);
        if (w == nullptr) return false;
        char* end = WriteUtf8(w, line);
        *end++ = '\r';
        *end++ = '\n';
        used += static_cast<size_t>(end - w);
        continue;
      }
      size_t k = 0;
      while (k < n) {
        size_t end = k;
        while (end < n && unit[end] < 0x80) ++end;
        char* w = room(end - k);
        if (w == nullptr) return false;
        for (size_t j = k; j < end; ++j) *w++ = static_cast<char>(unit[j]);
        used += end - k;
        k = end;
        while (end < n && unit[end] >= 0x80) ++end;
        if (end == k) continue;
        if (!put(Utf16ToAnsi(line.substr(k, end - k)))) return false;
        k = end;
      }
      if (!put("\r\n")) return false;
    }
    return used == 0 || write(std::string_view(buffer.get(), used));
  });
}

}  // namespace

FileResult WriteTextLinesAtomic(const std::u16string& path, const std::u16string* lines,
                                size_t count, bool utf8WithBom) {
  return WriteLines(
      path, count,
      [lines](size_t i) { return std::pair<std::u16string_view, bool>(lines[i], false); },
      utf8WithBom);
}

FileResult WriteTextLinesAtomic(const std::u16string& path, const LineBuffer& lines, size_t count,
                                bool utf8WithBom) {
  return WriteLines(
      path, count,
      [&lines](size_t i) {
        return std::pair<std::u16string_view, bool>(lines[i], lines.IsAscii(i));
      },
      utf8WithBom);
}

std::u16string ExecutablePath() { return RunningExecutablePath(); }

std::u16string FolderOf(const std::u16string& path) { return path.substr(0, NameStart(path)); }

std::u16string WithTrailingSeparator(std::u16string folder) {
  if (!folder.empty() && !IsPathSeparator(folder.back())) folder += u'/';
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
