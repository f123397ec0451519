#include "util/files.h"

#include <algorithm>
#include <cstring>
#include <memory>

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

// Lines of UTF-16 text, split as SplitLines does, decoded straight from the file's bytes.
std::vector<std::u16string> SplitUtf16Lines(std::string_view bytes, bool bigEndian) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size() / 2;
  auto unit = [&](size_t i) -> char16_t {
    const unsigned hi = bigEndian ? p[2 * i] : p[2 * i + 1];
    const unsigned lo = bigEndian ? p[2 * i + 1] : p[2 * i];
    return static_cast<char16_t>((hi << 8) | lo);
  };
  std::vector<std::u16string> lines;
  size_t start = 0;
  size_t i = 0;
  auto flush = [&](size_t end) {
    std::u16string& line = lines.emplace_back(end - start, u'\0');
    for (size_t k = start; k < end; ++k) line[k - start] = unit(k);
  };
  for (; i < n; ++i) {
    const char16_t c = unit(i);
    if (c == 0) break;
    if (c != u'\r' && c != u'\n') continue;
    flush(i);
    if (c == u'\r' && i + 1 < n && unit(i + 1) == u'\n') ++i;
    start = i + 1;
  }
  if (start < i) flush(i);
  return lines;
}

// Line ends in the bytes of UTF-8 or CP932 text; neither uses the CR and LF bytes inside a
// multibyte character, so the bytes can be split before decoding.
size_t CountLineEnds(std::string_view bytes) {
  size_t count = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
      ++count;
    }
  }
  return count;
}

// Splits the bytes into lines and decodes each one, so that no decoded copy of the whole file is
// made next to the lines.
template <typename Decode>
std::optional<std::vector<std::u16string>> SplitByteLines(std::string_view bytes, Decode decode) {
  std::vector<std::u16string> lines;
  lines.reserve(CountLineEnds(bytes) + 1);
  const size_t n = bytes.size();
  size_t start = 0;
  size_t i = 0;
  while (i <= n) {
    if (i < n && bytes[i] != '\r' && bytes[i] != '\n') {
      ++i;
      continue;
    }
    if (i == n && start == n) break;
    std::optional<std::u16string> line = decode(bytes.substr(start, i - start));
    if (!line) return std::nullopt;
    lines.push_back(std::move(*line));
    if (i == n) break;
    i += (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  return lines;
}

// Whether the ANSI code page writes each character below 0x80 as the byte of the same value, so
// that such text can be copied without asking it.
bool AnsiWritesAsciiAsItself() {
  static const bool identity = [] {
    std::u16string ascii;
    for (char16_t c = 1; c < 0x80; ++c) ascii += c;
    const std::string bytes = Utf16ToAnsi(ascii);
    if (bytes.size() != ascii.size()) return false;
    for (size_t i = 0; i < ascii.size(); ++i) {
      if (static_cast<unsigned char>(bytes[i]) != ascii[i]) return false;
    }
    return true;
  }();
  return identity;
}

}  // namespace

bool HasFile(const std::u16string& path) { return !path.empty() && IsRegularFile(path); }

bool RemoveFile(const std::u16string& path) {
  if (path.size() >= kMaxDeletePath) return false;
  if (path.find_first_not_of(u' ') == std::u16string::npos) return false;
  if (path.find(u'\0') != std::u16string::npos) return false;
  return DeleteRegularFile(path);
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  const size_t n = text.size();
  size_t start = 0;
  size_t i = 0;
  while (i < n) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n') {
      ++i;
      continue;
    }
    lines.emplace_back(text.substr(start, i - start));
    i += (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
    start = i;
  }
  if (start < n) lines.emplace_back(text.substr(start));
  return lines;
}

// The text ends at its first NUL: what follows it is neither decoded nor checked.
std::optional<TextFile> DecodeTextBytes(std::string_view bytes) {
  TextFile file;
  if (bytes.size() >= 2 && (std::memcmp(bytes.data(), "\xFF\xFE", 2) == 0 ||
                            std::memcmp(bytes.data(), "\xFE\xFF", 2) == 0)) {
    const bool bigEndian = bytes[0] == '\xFE';
    file.encoding = bigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
    std::string_view body = bytes.substr(2);
    if (body.size() % 2 != 0) return std::nullopt;
    file.lines = SplitUtf16Lines(body, bigEndian);
    return file;
  }
  const bool isUtf8 = bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0;
  std::string_view body = isUtf8 ? bytes.substr(3) : bytes;
  // A NUL byte is never part of a multibyte character in UTF-8 or CP932.
  const size_t nul = body.find('\0');
  if (nul != std::string_view::npos) body = body.substr(0, nul);
  std::optional<std::vector<std::u16string>> lines;
  if (isUtf8) {
    file.encoding = TextEncoding::Utf8;
    lines = SplitByteLines(body, [](std::string_view line) { return Utf8ToUtf16(line); });
  } else {
    file.encoding = TextEncoding::Ansi;
    lines = SplitByteLines(body, [](std::string_view line) { return AnsiToUtf16(line); });
  }
  if (!lines) return std::nullopt;
  file.lines = std::move(*lines);
  return file;
}

std::optional<std::string> ReadFileBytes(const std::u16string& path) {
  std::optional<std::string> content;
  ReadFileBytes(path, [&content](std::string_view bytes) { content.emplace(bytes); });
  return content;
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

FileResult WriteTextLinesAtomic(const std::u16string& path, const std::u16string* lines,
                                size_t count, bool utf8WithBom) {
  if (path.empty()) return FileResult::Failed(u"no file name", true);
  if (!utf8WithBom && !AnsiWritesAsciiAsItself()) {
    std::u16string text;
    for (size_t i = 0; i < count; ++i) {
      text += lines[i];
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
    auto put = [&](const char* bytes, size_t n) {
      char* w = room(n);
      if (w == nullptr) return false;
      std::memcpy(w, bytes, n);
      used += n;
      return true;
    };
    if (utf8WithBom && !put("\xEF\xBB\xBF", 3)) return false;
    for (size_t i = 0; i < count; ++i) {
      const char16_t* const unit = lines[i].data();
      const size_t n = lines[i].size();
      // Most lines are plain: one pass tells, a second narrows; both are simple enough for the
      // compiler to do many units at a time.
      char16_t all = 0;
      for (size_t j = 0; j < n; ++j) all |= unit[j];
      if (all < 0x80) {
        char* w = room(n + 2);
        if (w == nullptr) return false;
        for (size_t j = 0; j < n; ++j) w[j] = static_cast<char>(unit[j]);
        w[n] = '\r';
        w[n + 1] = '\n';
        used += n + 2;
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
        const std::u16string_view run(unit + k, end - k);
        const std::string encoded = utf8WithBom ? Utf16ToUtf8(run) : Utf16ToAnsi(run);
        if (!put(encoded.data(), encoded.size())) return false;
        k = end;
      }
      if (!put("\r\n", 2)) return false;
    }
    return used == 0 || write(std::string_view(buffer.get(), used));
  });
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
