#include "util/files.h"

#include <cstring>

#include "util/encoding.h"
#include "util/file_system.h"

namespace dimline {
namespace {

// Longer paths are refused before they reach the system, as the host's own file calls do.
constexpr size_t kMaxDeletePath = 248;

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// The position after the folder part: after the last separator, or after a drive "C:".
size_t NameStart(std::u16string_view path) {
  for (size_t i = path.size(); i-- > 0;) {
    if (IsSeparator(path[i])) return i + 1;
  }
  if (path.size() >= 2 && path[1] == u':') return 2;
  return 0;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string out(bytes.size() / 2, u'\0');
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < out.size(); ++i) {
    const unsigned hi = bigEndian ? p[2 * i] : p[2 * i + 1];
    const unsigned lo = bigEndian ? p[2 * i + 1] : p[2 * i];
    out[i] = static_cast<char16_t>((hi << 8) | lo);
  }
  return out;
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

// The whole file is decoded first, so that rejected bytes anywhere fail the read; the text then
// ends at its first NUL.
std::optional<TextFile> DecodeTextBytes(std::string_view bytes) {
  TextFile file;
  std::optional<std::u16string> text;
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0) {
    file.encoding = TextEncoding::Utf8;
    text = Utf8ToUtf16(bytes.substr(3));
  } else if (bytes.size() >= 2 && (std::memcmp(bytes.data(), "\xFF\xFE", 2) == 0 ||
                                   std::memcmp(bytes.data(), "\xFE\xFF", 2) == 0)) {
    const bool bigEndian = bytes[0] == '\xFE';
    file.encoding = bigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
    std::string_view body = bytes.substr(2);
    if (body.size() % 2 != 0) return std::nullopt;
    text = DecodeUtf16(body, bigEndian);
  } else {
    file.encoding = TextEncoding::Ansi;
    text = AnsiToUtf16(bytes);
  }
  if (!text) return std::nullopt;
  std::u16string_view view = *text;
  const size_t nul = view.find(u'\0');
  if (nul != std::u16string_view::npos) view = view.substr(0, nul);
  file.lines = SplitLines(view);
  return file;
}

std::optional<TextFile> ReadTextLines(const std::u16string& path) {
  if (path.empty()) return std::nullopt;
  std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return DecodeTextBytes(*bytes);
}

bool WriteTextLinesAtomic(const std::u16string& path, const std::u16string* lines, size_t count,
                          bool utf8WithBom) {
  if (path.empty()) return false;
  std::u16string text;
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) total += lines[i].size() + 2;
  text.reserve(total);
  for (size_t i = 0; i < count; ++i) {
    text += lines[i];
    text += u"\r\n";
  }
  std::string bytes;
  if (utf8WithBom) {
    bytes = "\xEF\xBB\xBF";
    bytes += Utf16ToUtf8(text);
  } else {
    bytes = Utf16ToAnsi(text);
  }
  return ReplaceFileBytes(path, bytes);
}

std::u16string ExecutablePath() { return RunningExecutablePath(); }

std::u16string FolderOf(const std::u16string& path) { return path.substr(0, NameStart(path)); }

std::u16string ReplaceExtension(const std::u16string& path, std::u16string_view ext) {
  const size_t nameStart = NameStart(path);
  size_t dot = path.rfind(u'.');
  if (dot == std::u16string::npos || dot < nameStart) dot = path.size();
  std::u16string out = path.substr(0, dot);
  out += ext;
  return out;
}

}  // namespace dimline
