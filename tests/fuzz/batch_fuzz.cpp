// libFuzzer target for the whole batch run. The input holds the exchange file, then optionally the
// settings file and --set arguments, each part after a line "|||". The run must end with a
// documented status; unless it wrote the answer, the host's file keeps its bytes; an answer is in
// the encoding the host used, starts with "hd", reads back, and holds no number that is not
// finite and no control character; the settings file reads back as 34 lines, or 35 ending in the
// preview's "0" or "1", or 36 with ValuePlace's "0", "1" or "2" after it, unless it was no
// settings file and kept its bytes; and nothing is left beside the two files.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "host/jg_data.h"
#include "io/text_files.h"
#include "tool/settings_file.h"
#include "util/encoding.h"
#include "util/file_system.h"
#include "util/files.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// A folder of this process for the two files, made once.
const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/dimline-batch-fuzz-XXXXXX";
    Require(::mkdtemp(name) != nullptr);
    return std::string(name);
  }();
  return folder;
}

void Write(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  Require(f != nullptr);
  Require(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  Require(std::fclose(f) == 0);
}

std::string Read(const std::string& path) {
  std::string bytes;
  Require(static_cast<bool>(dimline::ReadFileBytes(
      *dimline::Utf8ToUtf16(path), [&bytes](std::string_view content) { bytes = content; })));
  return bytes;
}

std::vector<std::string_view> Parts(std::string_view data) {
  std::vector<std::string_view> parts;
  constexpr std::string_view kSeparator = "\n|||\n";
  for (;;) {
    const size_t at = data.find(kSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(data.substr(0, at));
    data.remove_prefix(at + kSeparator.size());
  }
  parts.push_back(data);
  return parts;
}

// A number token that is not finite, before the quote that starts a text.
bool HasNonFiniteNumber(std::u16string_view line) {
  line = line.substr(0, line.find(u'"'));
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == u' ') ++i;
    size_t end = i;
    while (end < line.size() && line[end] != u' ') ++end;
    std::u16string_view token = line.substr(i, end - i);
    if (!token.empty() && (token[0] == u'-' || token[0] == u'+')) token.remove_prefix(1);
    if (token == u"NAN" || token == u"INF" || token == u"nan" || token == u"inf") return true;
    i = end;
  }
  return false;
}

// 8-bit text with a NUL, or bytes that its encoding rejects.
bool IsNoSettingsFile(std::string_view bytes) {
  const bool isUtf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
  if (!isUtf16 && bytes.find('\0') != std::string_view::npos) return true;
  return !dimline::DecodeTextBytes(bytes).has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> parts =
      Parts(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string exchange = Folder() + "/JWC_TEMP.TXT";
  const std::string dat = Folder() + "/s.dat";
  std::remove(dat.c_str());
  Write(exchange, parts[0]);
  if (parts.size() > 1) Write(dat, parts[1]);
  std::vector<std::u16string> args{u"--batch", u"--folder", *dimline::Utf8ToUtf16(Folder()),
                                   u"--settings", *dimline::Utf8ToUtf16(dat)};
  for (size_t k = 2; k < parts.size(); ++k) {
    std::optional<std::u16string> set = dimline::Utf8ToUtf16(parts[k]);
    if (!set) return 0;
    args.push_back(u"--set");
    args.push_back(*set);
  }
  const int status = dimline::RunBatch(args, *dimline::Utf8ToUtf16(Folder() + "/dimline")).status;
  Require(status == 0 || status == 1 || status == 2 || status == 3 || status == 64);

  const std::string answer = Read(exchange);
  if (status != 0) {
    Require(answer == parts[0]);
  } else {
    std::optional<dimline::TextFile> file = dimline::DecodeTextBytes(answer);
    Require(file.has_value());
    std::optional<dimline::TextFile> input = dimline::DecodeTextBytes(parts[0]);
    Require(input.has_value());
    const bool isUtf8 = input->encoding == dimline::TextEncoding::Utf8;
    Require(file->encoding == (isUtf8 ? dimline::TextEncoding::Utf8 : dimline::TextEncoding::Ansi));
    Require(!file->lines.empty() && file->lines[0] == u"hd");
    for (const std::u16string& line : file->lines) {
      Require(!HasNonFiniteNumber(line));
      for (char16_t c : line) Require(c >= 0x20 && c != 0x7F);
    }
    dimline::TJGdata reread;
    Require(reread.OpenTempFile(*dimline::Utf8ToUtf16(exchange)));
  }
  if (status == 0 || status == 1 || status == 3) {
    std::optional<dimline::TextFile> saved = dimline::ReadTextLines(*dimline::Utf8ToUtf16(dat));
    // A file that is no settings file ends the run with 1 and keeps its bytes.
    const bool leftAsIs =
        status == 1 && parts.size() > 1 && IsNoSettingsFile(parts[1]) && Read(dat) == parts[1];
    const size_t count = saved ? saved->lines.size() : 0;
    const bool keptPreviewLine =
        (count == dimline::kPreviewLine || count == dimline::kValuePlaceLine) &&
        (saved->lines[dimline::kPreviewLine - 1] == u"0" ||
         saved->lines[dimline::kPreviewLine - 1] == u"1");
    const bool keptValuePlaceLine = count == dimline::kValuePlaceLine &&
                                    saved->lines[dimline::kValuePlaceLine - 1].size() == 1 &&
                                    saved->lines[dimline::kValuePlaceLine - 1][0] >= u'0' &&
                                    saved->lines[dimline::kValuePlaceLine - 1][0] <= u'2';
    Require(leftAsIs || count == dimline::kSettingsLineCount ||
            (keptPreviewLine && (count == dimline::kPreviewLine || keptValuePlaceLine)));
  }
  DIR* dir = ::opendir(Folder().c_str());
  Require(dir != nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    Require(name == "." || name == ".." || name == "JWC_TEMP.TXT" || name == "s.dat");
  }
  ::closedir(dir);
  return 0;
}
