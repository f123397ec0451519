// libFuzzer target for the settings file: any bytes are loaded over the initial options, the 34
// lines (35 when the bytes held the preview's line, 36 when they held ValuePlace's or it is not 0)
// are written as the settings file would be and read back. After the first load has made
// the options the loader's own, writing and reading again must give the same lines and options:
// no value may leave its line, change on the way, or shift the values after it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/jg_data.h"
#include "io/text_files.h"
#include "tool/settings_file.h"
#include "util/encoding.h"
#include "util/files.h"

namespace {

using dimline::OptionControls;
using dimline::WindowSettings;

void Require(bool condition) {
  if (!condition) std::abort();
}

// The bytes the settings file is written as: UTF-8 with a byte-order mark, CR LF after each line.
std::string FileBytes(const std::vector<std::u16string>& lines) {
  std::string bytes = "\xEF\xBB\xBF";
  for (const std::u16string& line : lines) bytes += dimline::Utf16ToUtf8(line) + "\r\n";
  return bytes;
}

struct Loaded {
  OptionControls controls;
  WindowSettings pos;
  std::vector<std::u16string> lines;  // as written from them
};

Loaded Load(std::string_view bytes, const dimline::TJGdata& JG) {
  Loaded out;
  std::optional<dimline::TextFile> file = dimline::DecodeTextBytes(bytes);
  if (file) dimline::ApplySettingsLines(file->lines, out.controls, out.pos);
  out.lines = dimline::SettingsLines(out.controls, out.pos, JG);
  const bool hasValuePlaceLine = out.pos.hasValuePlaceLine || out.controls.valuePlace != 0;
  const size_t behind = hasValuePlaceLine ? 2 : out.pos.isPreviewShown ? 1 : 0;
  Require(out.lines.size() == dimline::kSettingsLineCount + behind);
  for (const std::u16string& line : out.lines) {
    for (char16_t c : line) Require(c >= 0x20 && c != 0x7F);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const dimline::TJGdata JG;
  const Loaded first = Load(bytes, JG);
  const Loaded second = Load(FileBytes(first.lines), JG);
  const Loaded third = Load(FileBytes(second.lines), JG);
  Require(third.lines == second.lines);
  Require(third.controls == second.controls);
  Require(third.pos == second.pos);
  // The written file decodes to exactly the lines written.
  std::optional<dimline::TextFile> reread = dimline::DecodeTextBytes(FileBytes(second.lines));
  Require(reread && reread->lines == second.lines);
  return 0;
}
