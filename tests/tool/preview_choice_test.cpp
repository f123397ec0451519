// Lines 35 and 36 of the settings file, behind the 34 that every version writes: whether the
// dialog shows its preview, and where the value text goes (ValuePlace).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "io/text_files.h"
#include "test_support.h"
#include "tool/run_sequence.h"
#include "tool/settings_file.h"

namespace dimline {
namespace {

using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// The 34 lines of a run with a few options changed, as any version writes them.
std::vector<std::u16string> ThirtyFourLines() {
  OptionControls controls;
  controls.textKind = 4;
  controls.prefix = u"L=";
  return SettingsLines(controls, WindowSettings{120, 80}, TJGdata{});
}

// Those lines and the lines that follow them.
std::vector<std::u16string> ThirtyFourLinesAnd(const std::vector<std::u16string>& tail) {
  std::vector<std::u16string> lines = ThirtyFourLines();
  lines.insert(lines.end(), tail.begin(), tail.end());
  return lines;
}

TEST(PreviewChoice, IsWrittenAsLine35BehindTheThirtyFourLines) {
  const std::vector<std::u16string> older = ThirtyFourLines();
  ASSERT_EQ(older.size(), kSettingsLineCount);
  const struct {
    std::optional<bool> choice;
    std::vector<std::u16string> tail;
  } cases[] = {{std::nullopt, {}}, {false, {u"0"}}, {true, {u"1"}}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.choice ? (*row.choice ? "shown" : "hidden") : "none");
    OptionControls controls;
    controls.textKind = 4;
    controls.prefix = u"L=";
    WindowSettings pos{120, 80};
    pos.isPreviewShown = row.choice;
    std::vector<std::u16string> expected = older;
    expected.insert(expected.end(), row.tail.begin(), row.tail.end());
    EXPECT_EQ(SettingsLines(controls, pos, TJGdata{}), expected);

    // Read back, the choice and everything else come back as they were.
    ScratchDir dir;
    const std::u16string path = dir.Path(u"dimline.dat");
    ASSERT_TRUE(SaveDatFile(path, controls, pos, TJGdata{}));
    OptionControls loaded;
    WindowSettings loadedPos;
    ASSERT_TRUE(OpenDatFile(path, loaded, loadedPos));
    EXPECT_EQ(loaded, controls);
    EXPECT_EQ(loadedPos, pos);
  }
}

// Files of older versions (22 or 34 lines) read as before and leave the choice open, which means
// shown; a line 35 that is neither 0 nor 1 means shown; lines beyond it are ignored.
TEST(PreviewChoice, IsReadFromLine35Only) {
  const std::vector<std::u16string> full = ThirtyFourLines();
  const std::vector<std::u16string> first22(full.begin(), full.begin() + 22);
  const auto with = ThirtyFourLinesAnd;
  const struct {
    const char* name;
    std::vector<std::u16string> lines;
    std::optional<bool> choice;
  } cases[] = {
      {"22 lines", first22, std::nullopt},
      {"34 lines", full, std::nullopt},
      {"hidden", with({u"0"}), false},
      {"shown", with({u"1"}), true},
      {"a number neither 0 nor 1", with({u"2"}), true},
      {"a word", with({u"off"}), true},
      {"an empty line", with({u""}), true},
      {"0 with a blank", with({u"0 "}), true},
      {"a line 36 besides", with({u"0", u"1"}), false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    OptionControls controls;
    WindowSettings pos;
    ApplySettingsLines(row.lines, controls, pos);
    EXPECT_EQ(pos.isPreviewShown, row.choice);
    EXPECT_EQ(pos.Fmx, 120);
    EXPECT_EQ(controls.textKind, 4);
    EXPECT_EQ(controls.prefix, u"L=");
  }
}

// A run without the dialog (the batch run, a repeat) writes line 35 back as the file held it,
// and none when it held none, so that lines 1 to 34 stay all it writes for older files.
TEST(PreviewChoice, ARunWithoutTheDialogKeepsWhatTheFileHolds) {
  const std::string example = ReadBytes(test::DataPath("../../examples/JWC_TEMP.TXT"));
  const struct {
    const char* name;
    std::vector<std::u16string> tail;
    size_t lineCount;
    std::u16string line35;
  } cases[] = {{"no line 35", {}, kSettingsLineCount, u""},
               {"hidden", {u"0"}, kPreviewLine, u"0"},
               {"shown", {u"1"}, kPreviewLine, u"1"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ScratchDir dir;
    WriteBytes(dir.Path(u"JWC_TEMP.TXT"), example);
    ASSERT_TRUE(WriteTextLinesAtomic(dir.Path(u"dimline.dat"), ThirtyFourLinesAnd(row.tail), true));

    ToolSession session(dir.Path(u""), dir.Path(u"dimline.dat"));
    session.Show();
    ASSERT_FALSE(session.Confirm(session.controls()).has_value());
    test::RecordingView view;
    ASSERT_EQ(session.Close(view, session.pos()), GenerationOutcome::Written);
    const std::optional<TextFile> saved = ReadTextLines(dir.Path(u"dimline.dat"));
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->lines.size(), row.lineCount);
    if (row.lineCount >= kPreviewLine) {
      EXPECT_EQ(saved->lines[kPreviewLine - 1], row.line35);
    }
  }
}

// Line 36 reads "0", "1" or "2"; a file without it or with another text means 0. Lines beyond
// it are ignored.
TEST(ValuePlaceLine, IsReadFromLine36Only) {
  const std::vector<std::u16string> full = ThirtyFourLines();
  const auto with = ThirtyFourLinesAnd;
  const struct {
    const char* name;
    std::vector<std::u16string> lines;
    int32_t valuePlace;
    bool hasLine;
  } cases[] = {
      {"34 lines", full, 0, false},
      {"35 lines", with({u"0"}), 0, false},
      {"0", with({u"1", u"0"}), 0, true},
      {"1", with({u"0", u"1"}), 1, true},
      {"2", with({u"1", u"2"}), 2, true},
      {"3", with({u"1", u"3"}), 0, true},
      {"-1", with({u"1", u"-1"}), 0, true},
      {"a word", with({u"1", u"outside"}), 0, true},
      {"an empty line", with({u"1", u""}), 0, true},
      {"1 with a blank", with({u"1", u"1 "}), 0, true},
      {"a line 37 besides", with({u"1", u"2", u"1"}), 2, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    OptionControls controls;
    WindowSettings pos;
    ApplySettingsLines(row.lines, controls, pos);
    EXPECT_EQ(controls.valuePlace, row.valuePlace);
    EXPECT_EQ(pos.hasValuePlaceLine, row.hasLine);
    EXPECT_EQ(controls.textKind, 4);
  }
}

// Line 36 is written for a value other than 0 and whenever the file held it; line 35 then comes
// before it, "1" (shown) when the file held none.
TEST(ValuePlaceLine, IsWrittenBehindLine35) {
  const struct {
    const char* name;
    int32_t valuePlace;
    std::optional<bool> choice;
    bool hasLine;
    std::vector<std::u16string> tail;
  } cases[] = {
      {"0, no line 35", 0, std::nullopt, false, {}},
      {"0, line 35", 0, false, false, {u"0"}},
      {"1, no line 35", 1, std::nullopt, false, {u"1", u"1"}},
      {"2, hidden", 2, false, false, {u"0", u"2"}},
      {"0 where the file held line 36", 0, std::nullopt, true, {u"1", u"0"}},
      {"0 kept", 0, true, true, {u"1", u"0"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    OptionControls controls;
    controls.textKind = 4;
    controls.prefix = u"L=";
    controls.valuePlace = row.valuePlace;
    WindowSettings pos{120, 80, row.choice};
    pos.hasValuePlaceLine = row.hasLine;
    EXPECT_EQ(SettingsLines(controls, pos, TJGdata{}), ThirtyFourLinesAnd(row.tail));
  }
}

// A run without the dialog saves a file it read with the same bytes when its lines stay as
// they were: the second of two runs on the host's same file writes exactly what the first did.
TEST(ValuePlaceLine, ARunWithoutTheDialogKeepsTheFilesBytes) {
  const std::string example = ReadBytes(test::DataPath("../../examples/JWC_TEMP.TXT"));
  const struct {
    const char* name;
    std::vector<std::u16string> tail;
    int32_t valuePlace;
  } cases[] = {
      {"34 lines", {}, 0},
      {"35 lines", {u"0"}, 0},
      {"36 lines, 0", {u"0", u"0"}, 0},
      {"36 lines, 2", {u"1", u"2"}, 2},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ScratchDir dir;
    ASSERT_TRUE(WriteTextLinesAtomic(dir.Path(u"dimline.dat"), ThirtyFourLinesAnd(row.tail), true));
    std::string saved[2];
    for (std::string& bytes : saved) {
      WriteBytes(dir.Path(u"JWC_TEMP.TXT"), example);
      ToolSession session(dir.Path(u""), dir.Path(u"dimline.dat"));
      session.Show();
      EXPECT_EQ(session.controls().valuePlace, row.valuePlace);
      ASSERT_FALSE(session.Confirm(session.controls()).has_value());
      test::RecordingView view;
      ASSERT_EQ(session.Close(view, session.pos()), GenerationOutcome::Written);
      bytes = ReadBytes(dir.Path(u"dimline.dat"));
    }
    EXPECT_EQ(saved[1], saved[0]);
    const std::optional<TextFile> read = ReadTextLines(dir.Path(u"dimline.dat"));
    ASSERT_TRUE(read.has_value());
    const std::vector<std::u16string> tail(read->lines.begin() + 34, read->lines.end());
    EXPECT_EQ(tail, row.tail);
  }
}

}  // namespace
}  // namespace dimline
