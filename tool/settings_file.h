// The settings file beside the executable: the options and the window position from one run to
// the next, and, written only, a few values of the last run's drawing state. 34 lines without
// keys; lines 1 to 22 are read back, line 35, when the file has one, says whether the dialog
// shows its preview, and line 36, when it has one, where the value text goes (ValuePlace).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/jg_data.h"
#include "tool/dim_options.h"
#include "util/file_result.h"

namespace dimline {

inline constexpr int32_t kDefaultWindowPos = 50;
// Lines 1 to 22: the window position and the options every version reads back.
inline constexpr size_t kReadBackLineCount = 22;
// The lines every version writes; lines 23 to 34 describe the last run and are never read.
inline constexpr size_t kSettingsLineCount = 34;

// The longest line a settings file may hold, in bytes of its own encoding: the options' texts are
// a few characters, and a line beyond this is something else named by mistake, refused before its
// text is made. A save never writes a longer one (it is written as UTF-8, where a kanji takes 3
// bytes against 2 in the code page), so that a file saved is always read back.
inline constexpr size_t kMaxSettingsLineBytes = size_t{1} << 20;
// Why a save was refused: an option's text would make a line the reader refuses.
inline constexpr std::u16string_view kSettingsLineTooLong = u"a line would be longer than 1 MiB";

// Line 35, behind the 34 lines that older versions write; they read no further than line 22.
inline constexpr size_t kPreviewLine = 35;
// Line 36, ValuePlace's: "0", "1" or "2"; a file without it, or another text, means 0.
inline constexpr size_t kValuePlaceLine = 36;

// What the settings file holds besides the options: the window's place, the preview's choice, and
// whether the file's layout reached line 36.
struct WindowSettings {
  WindowSettings() = default;
  WindowSettings(int32_t left, int32_t top, std::optional<bool> previewShown = std::nullopt)
      : Fmx(left), Fmy(top), isPreviewShown(previewShown) {}

  int32_t Fmx = kDefaultWindowPos;  // left edge of the window, pixels
  int32_t Fmy = kDefaultWindowPos;  // top edge
  // Whether the dialog shows its preview, as line 35 holds it: nothing when the file has no line
  // 35, which means shown, so that a run without the dialog writes none either; a line that is
  // neither 0 nor 1 means shown.
  std::optional<bool> isPreviewShown;
  // The file held line 36, so that it is written again even when it says 0; a file without it
  // gains it only for a value other than 0.
  bool hasValuePlaceLine = false;

  bool operator==(const WindowSettings&) const = default;
};

// Applies lines in order; reading stops at the first missing line, so the controls of a missing
// line and of all later ones keep what they hold. Lines 23 to 34 and beyond the 36th are ignored.
void ApplySettingsLines(const std::vector<std::u16string>& lines, OptionControls& controls,
                        WindowSettings& pos);

// The 34 lines, from the window position, the controls and the drawing state after the run;
// line 35 when the position holds the preview's choice or line 36 follows, "1" (shown) when it
// holds none; line 36 when ValuePlace is not 0 or the file read held it.
// Lines 26 to 30 describe the selected line and hold 0 when the selection holds no line. A control
// character in a field's text is written as a blank, so that every value stays on its own line.
std::vector<std::u16string> SettingsLines(const OptionControls& controls, const WindowSettings& pos,
                                          const TJGdata& JG);

// Sets the position to 50, 50, then applies the file when it exists and can be read; a missing
// or unreadable file leaves the controls as they are. The result fails when the file exists but
// its bytes cannot be read (a folder, no permission); a missing file is ok with `missing` set.
// A file that is no settings file (not a regular file, a NUL byte in 8-bit text, a line over
// 1 MiB, bytes its encoding rejects) fails with `notText` set: it must not be saved over. Only the
// first lines up to ValuePlace's are kept. Memory refused while reading fails with `outOfMemory`
// set.
[[nodiscard]] FileResult OpenDatFile(const std::u16string& DatFile, OptionControls& controls,
                                     WindowSettings& pos);

// Replaces the file atomically as UTF-8 with a byte-order mark. A failed write leaves the
// previous file as it was, and the result says why (a refusal of memory included).
[[nodiscard]] FileResult SaveDatFile(const std::u16string& DatFile, const OptionControls& controls,
                                     const WindowSettings& pos, const TJGdata& JG);

}  // namespace dimline
