#include "tool/settings_file.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "host/draw_rules.h"
#include "io/number_read.h"
#include "io/number_write.h"
#include "io/text_files.h"
#include "io/text_lines.h"
#include "tool/option_controls.h"
#include "tool/value_place.h"
#include "util/encoding.h"
#include "util/file_system.h"
#include "util/files.h"
#include "util/refusal.h"
#include "util/text.h"

namespace dimline {

namespace {

FileResult NotASettingsFile() {
  FileResult result = FileResult::Failed(u"it is not a settings file");
  result.notText = true;
  return result;
}

}  // namespace

void ApplySettingsLines(const std::vector<std::u16string>& lines, OptionControls& controls,
                        WindowSettings& pos) {
  if (lines.size() < 1) return;
  pos.Fmx = StrToIntZero(lines[0]);
  if (lines.size() < 2) return;
  pos.Fmy = StrToIntZero(lines[1]);
  // Each option's line is read when the file reaches it; a shorter file leaves the rest.
  for (const OptionControlInfo& info : AllOptionControls()) {
    const size_t line = static_cast<size_t>(info.settingsLine - 1);
    if (line < lines.size()) ApplyStoredValue(controls, info.control, lines[line]);
  }
  if (lines.size() >= kPreviewLine) pos.isPreviewShown = lines[kPreviewLine - 1] != u"0";
  pos.hasValuePlaceLine = lines.size() >= kValuePlaceLine;
}

std::vector<std::u16string> SettingsLines(const OptionControls& controls, const WindowSettings& pos,
                                          const TJGdata& JG) {
  std::vector<std::u16string> lines;
  lines.reserve(kSettingsLineCount);
  lines.push_back(IntToText(pos.Fmx));
  lines.push_back(IntToText(pos.Fmy));
  lines.resize(kReadBackLineCount);
  for (const OptionControlInfo& info : AllOptionControls()) {
    const size_t line = static_cast<size_t>(info.settingsLine - 1);
    if (line < kReadBackLineCount) lines[line] = StoredValueOf(controls, info.control);
  }
  lines.push_back(IntToText(JG.CurLGrp));
  lines.push_back(FloatToText(LayerGroupScale(JG.LGrpScale, JG.CurLGrp)));
  lines.push_back(FloatToText(JG.Jikukaku));
  // The selected line; a selection without a line is written as zeros.
  const bool hasLine = JG.EntLineN > 0 && !JG.EntLine.empty();
  if (hasLine) {
    const TJwwEntLine& L = JG.EntLine[0];
    lines.push_back(FloatToText(LayerGroupScale(JG.LGrpScale, L.att.LGrp)));
    lines.push_back(FloatToText(L.x1));
    lines.push_back(FloatToText(L.y1));
    lines.push_back(FloatToText(L.x2));
    lines.push_back(FloatToText(L.y2));
  } else {
    for (int i = 0; i < 5; ++i) lines.push_back(u"0");
  }
  auto point = [&JG](size_t k) { return k < JG.IPoints.size() ? JG.IPoints[k] : TJwwIndPoint{}; };
  lines.push_back(FloatToText(point(2).x));
  lines.push_back(FloatToText(point(2).y));
  lines.push_back(FloatToText(point(3).x));
  lines.push_back(FloatToText(point(3).y));
  const bool writesValuePlace = controls.valuePlace != kValueCentred || pos.hasValuePlaceLine;
  if (pos.isPreviewShown || writesValuePlace) {
    lines.push_back(BoolToStr01(pos.isPreviewShown.value_or(true)));
  }
  if (writesValuePlace) lines.push_back(StoredValueOf(controls, OptionControl::ValuePlace));
  for (std::u16string& line : lines) BlankControlCharacters(line);
  return lines;
}

namespace {

// Whether the bytes can be a settings file's: no NUL in 8-bit text (UTF-16 text, which has a
// byte-order mark, holds NUL bytes in its characters), and no line longer than
// kMaxSettingsLineBytes, counted between the bytes or UTF-16 units of CR and LF.
bool HasSettingsShape(size_t size, const ReadBytesAt& read) {
  constexpr size_t kBlock = size_t{1} << 16;
  const std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(kBlock);
  size_t unit = 1;
  bool isBigEndian = false;
  size_t lineBytes = 0;
  for (size_t at = 0; at < size;) {
    const std::optional<size_t> got = read(at, block.get(), std::min(kBlock, size - at));
    if (!got || *got == 0) return true;
    const std::string_view bytes(block.get(), *got);
    size_t from = 0;
    if (at == 0 && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))) {
      unit = 2;
      isBigEndian = bytes[0] == '\xFE';
      from = 2;
    }
    if (unit == 1 && bytes.find('\0') != std::string_view::npos) return false;
    // Blocks are of an even size, so a UTF-16 unit never straddles two.
    for (size_t i = from; i + unit <= bytes.size(); i += unit) {
      const char low = unit == 1 ? bytes[i] : bytes[i + (isBigEndian ? 1 : 0)];
      const bool isHighZero = unit == 1 || bytes[i + (isBigEndian ? 0 : 1)] == '\0';
      if (isHighZero && (low == '\r' || low == '\n')) {
        lineBytes = 0;
      } else if ((lineBytes += unit) > kMaxSettingsLineBytes) {
        return false;
      }
    }
    at += *got;
  }
  return true;
}

// The lines read of a settings file, the last one ValuePlace's; what follows is never read.
constexpr size_t kSettingsLinesRead = kValuePlaceLine;

// Pieces of the settings file read at a time: the file is a few hundred bytes.
constexpr size_t kSettingsPieceBytes = size_t{1} << 16;

FileResult ReadDatFile(const std::u16string& DatFile, OptionControls& controls,
                       WindowSettings& pos) {
  std::vector<std::u16string> lines;
  bool isShaped = false;
  bool isText = false;
  FileResult result = ReadFileAt(DatFile, [&](size_t size, const ReadBytesAt& read) {
    isShaped = HasSettingsShape(size, read);
    TextLines text;
    if (!isShaped || !text.Open(read, size, kSettingsPieceBytes)) return;
    isText = true;
    // Only the lines a settings file holds are kept, however many line ends follow them.
    std::u16string_view line;
    while (lines.size() < kSettingsLinesRead && text.Next(line)) lines.emplace_back(line);
  });
  if (result.missing) return FileResult{true, true, {}};
  if (result.notRegular) return NotASettingsFile();
  if (!result) return result;
  if (!isShaped || !isText) return NotASettingsFile();
  ApplySettingsLines(lines, controls, pos);
  return result;
}

}  // namespace

FileResult OpenDatFile(const std::u16string& DatFile, OptionControls& controls,
                       WindowSettings& pos) {
  pos = WindowSettings{};
  if (DatFile.empty()) return FileResult{true, true, {}};
  return AnswerRefusal([&] { return ReadDatFile(DatFile, controls, pos); },
                       [] { return FileResult::OutOfMemory(); });
}

FileResult SaveDatFile(const std::u16string& DatFile, const OptionControls& controls,
                       const WindowSettings& pos, const TJGdata& JG) {
  return AnswerRefusal(
      [&] {
        const std::vector<std::u16string> lines = SettingsLines(controls, pos, JG);
        // The byte-order mark counts into the first line, as the reader counts it.
        size_t markBytes = 3;
        for (const std::u16string& line : lines) {
          if (Utf16ToUtf8(line).size() + markBytes > kMaxSettingsLineBytes) {
            return FileResult::Failed(std::u16string(kSettingsLineTooLong));
          }
          markBytes = 0;
        }
        return WriteTextLinesAtomic(DatFile, lines, true);
      },
      [] { return FileResult::OutOfMemory(); });
}

}  // namespace dimline
