#include "tool/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "io/text_files.h"
#include "test_support.h"
#include "util/encoding.h"
#include "util/files.h"

namespace dimline {
namespace {

using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// Options that differ from the initial ones in every control.
OptionControls AllChanged() {
  OptionControls c;
  // The list indexes must stay in range or reading would change them: 11 is the last of the 12
  // marks, and textKind 10 the last of the 11 text styles.
  c.startMark = 11;
  c.endMark = 4;
  c.textKind = 10;
  c.precision = 8;
  c.rounding = 0;
  c.zeroShow = 1;
  c.unitKind = 1;
  c.markScale = u"3.0";
  c.prefix = u"  R= ";
  c.suffix = u"(typ.)";
  c.textGap = u"1.25";
  c.pointGap = u"0";
  // Not a number on purpose: the edit fields are saved and restored as text, so this must come
  // back as it is.
  c.overshoot = u"abc";
  c.arrowLen = u"2.50";
  c.arrowAngle = u"30";
  c.reverseOverhang = u"12345678901234567890";  // longer than the field's limit
  c.comma = true;
  c.addUnit = true;
  c.fullWidth = true;
  c.dimObject = true;
  return c;
}

std::vector<std::u16string> Lines(std::initializer_list<std::u16string_view> lines) {
  // The range constructor builds each owned string from its view; that conversion is explicit, so
  // the views would not turn into strings by themselves.
  return std::vector<std::u16string>(lines.begin(), lines.end());
}

// The loaded controls start at their initial values, which AllChanged avoids throughout, so an
// option that is not restored shows up in the comparison. A position such as -120, 3000 comes back
// as saved, without being fitted to a screen here.
TEST(SettingsFile, RoundTripRestoresEveryOptionAndThePosition) {
  ScratchDir dir;
  const std::u16string path = dir.Path(u"dimline.dat");
  TJGdata JG;
  const OptionControls saved = AllChanged();
  ASSERT_TRUE(SaveDatFile(path, saved, WindowSettings{-120, 3000}, JG));

  OptionControls loaded;
  WindowSettings pos;
  ASSERT_TRUE(OpenDatFile(path, loaded, pos));
  EXPECT_EQ(loaded, saved);
  EXPECT_EQ(pos, (WindowSettings{-120, 3000}));
  EXPECT_EQ(loaded.markScale, u"3.0");  // the text as typed, not a number
  EXPECT_EQ(loaded.prefix, u"  R= ");
}

// A field's text never breaks the file's lines, so every later value stays on its own line.
TEST(SettingsFile, NoFieldTextBreaksALine) {
  OptionControls controls;
  controls.prefix = u"a\r\nhd\r\nb";
  // The length 4 is needed because the literal holds a NUL, at which the string would otherwise
  // end after x.
  controls.suffix = std::u16string(u"x\0y\t", 4);
  TJGdata JG;
  const std::vector<std::u16string> lines = SettingsLines(controls, WindowSettings{}, JG);
  ASSERT_EQ(lines.size(), kSettingsLineCount);
  // One space replaces each control character, so the two CR LF pairs become two spaces each; in
  // the suffix the NUL and the tab become one space each.
  EXPECT_EQ(lines[8], u"a  hd  b");
  EXPECT_EQ(lines[9], u"x y ");
  ScratchDir dir;
  const std::u16string path = dir.Path(u"dimline.dat");
  ASSERT_TRUE(SaveDatFile(path, controls, WindowSettings{}, JG));
  std::optional<TextFile> file = ReadTextLines(path);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->lines, lines);
}

TEST(SettingsFile, WritesThirtyFourLinesAsUtf8WithMarkAndCrLf) {
  ScratchDir dir;
  const std::u16string path = dir.Path(u"dimline.dat");
  TJGdata JG;
  JG.CurLGrp = 2;
  JG.LGrpScale[2] = 50;
  JG.LGrpScale[5] = 200;
  JG.Jikukaku = 12.5;
  JG.EntLineN = 1;
  JG.EntLine.resize(1000);
  JG.EntLine[0].att.LGrp = 5;
  JG.EntLine[0].x1 = 1;
  JG.EntLine[0].y1 = -2.5;
  JG.EntLine[0].x2 = 3;
  JG.EntLine[0].y2 = 4.75;
  JG.IPoints[2].x = 10;
  JG.IPoints[2].y = 20;
  JG.IPoints[3].x = 30;
  JG.IPoints[3].y = 0.1;
  OptionControls controls;  // initial values, no text style selected
  controls.prefix = u"寸法";
  ASSERT_TRUE(SaveDatFile(path, controls, WindowSettings{}, JG));
  const std::string expected =
      "\xEF\xBB\xBF"
      "50\r\n50\r\n0\r\n0\r\n-1\r\n3\r\n2\r\n1\r\n\xE5\xAF\xB8\xE6\xB3\x95\r\n\r\n0.5\r\n2\r\n"
      "2\r\n3\r\n15\r\n2\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
      "2\r\n50\r\n12.5\r\n200\r\n1\r\n-2.5\r\n3\r\n4.75\r\n10\r\n20\r\n30\r\n0.1\r\n";
  EXPECT_EQ(ReadBytes(path), expected);
}

TEST(SettingsFile, WithoutASelectedLineLines26To30HoldZero) {
  TJGdata JG;
  const std::vector<std::u16string> lines = SettingsLines(OptionControls{}, WindowSettings{}, JG);
  ASSERT_EQ(lines.size(), kSettingsLineCount);
  for (size_t i = 25; i < 30; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(lines[i], u"0");
  }
}

// A missing file counts as success: the position passed in is overwritten with 50, 50, while the
// controls keep what they held.
TEST(SettingsFile, MissingFileKeepsTheControlsAndPutsTheWindowAt50) {
  ScratchDir dir;
  OptionControls controls = AllChanged();
  WindowSettings pos{7, 8};
  ASSERT_TRUE(OpenDatFile(dir.Path(u"none.dat"), controls, pos));
  EXPECT_EQ(controls, AllChanged());
  EXPECT_EQ(pos, (WindowSettings{50, 50}));
}

// The counts lie on both sides of a boundary: with 8 lines the prefix keeps its initial value,
// with 9 it is set, and likewise 21 and 22 for dimObject. A single line more or less in the format
// would shift these.
TEST(SettingsFile, TruncatedFilesApplyTheLinesTheyHave) {
  struct {
    size_t lineCount;
    bool movesWindow;
    bool setsPrefix;     // line 9
    bool setsDimObject;  // line 22
  } cases[] = {{0, false, false, false}, {2, true, false, false}, {8, true, false, false},
               {9, true, true, false},   {21, true, true, false}, {22, true, true, true}};
  const std::vector<std::u16string> full =
      SettingsLines(AllChanged(), WindowSettings{300, 400}, TJGdata{});
  for (const auto& row : cases) {
    SCOPED_TRACE(row.lineCount);
    std::vector<std::u16string> lines(full.begin(),
                                      full.begin() + static_cast<ptrdiff_t>(row.lineCount));
    OptionControls controls;
    WindowSettings pos;
    ApplySettingsLines(lines, controls, pos);
    EXPECT_EQ(pos.Fmx == 300, row.movesWindow);
    EXPECT_EQ(controls.prefix == u"  R= ", row.setsPrefix);
    EXPECT_EQ(controls.dimObject, row.setsDimObject);
    if (row.lineCount == 2) {
      EXPECT_EQ(controls, OptionControls{});
    }
  }
}

// Text that is not a whole number reads as 0, and $A is read as hexadecimal 10. Negative indexes
// become 0; past the end a list loses its selection (-1), whereas a radio group takes its last
// button. So 11 gives 11 in the list of 12, -1 in the list of 11 and 1 in the group of 2.
TEST(SettingsFile, IndexesAreClampedPerControl) {
  struct {
    std::u16string_view text;
    int32_t startMark;  // list of 12
    int32_t textKind;   // list of 11
    int32_t zeroShow;   // radio group of 2
  } cases[] = {
      {u"-1", 0, 0, 0},   {u"-7", 0, 0, 0},   {u"1", 1, 1, 1},    {u"10", 10, 10, 1},
      {u"11", 11, -1, 1}, {u"12", -1, -1, 1}, {u"5", 5, 5, 1},    {u"x", 0, 0, 0},
      {u"", 0, 0, 0},     {u"1.5", 0, 0, 0},  {u"$A", 10, 10, 1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(row.text));
    std::vector<std::u16string> lines(22, u"0");
    lines[2] = row.text;   // StartMark
    lines[4] = row.text;   // TextKind
    lines[16] = row.text;  // ZeroShow
    OptionControls controls;
    WindowSettings pos;
    ApplySettingsLines(lines, controls, pos);
    EXPECT_EQ(controls.startMark, row.startMark);
    EXPECT_EQ(controls.textKind, row.textKind);
    EXPECT_EQ(controls.zeroShow, row.zeroShow);
  }
}

// Any whole number but 0 ticks a box. A trailing space already makes the text invalid, so "1 "
// reads as 0 and leaves the box clear.
TEST(SettingsFile, CheckBoxLinesAndBadNumbers) {
  struct {
    std::u16string_view text;
    bool ticked;
  } cases[] = {{u"1", true},   {u"2", true},    {u"-1", true}, {u"0", false},
               {u"1 ", false}, {u"yes", false}, {u"", false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(row.text));
    std::vector<std::u16string> lines =
        SettingsLines(AllChanged(), WindowSettings{}, TJGdata{});  // every box ticked
    lines[18] = row.text;
    OptionControls controls;
    WindowSettings pos;
    ApplySettingsLines(lines, controls, pos);
    EXPECT_EQ(controls.comma, row.ticked);
  }
  OptionControls controls;
  // Starts at 1, 1 to show that bad numbers are stored as 0 rather than skipped.
  WindowSettings pos{1, 1};
  ApplySettingsLines(Lines({u"left", u"12 "}), controls, pos);
  EXPECT_EQ(pos, (WindowSettings{0, 0}));
}

// Neither ordinary nor ideographic spaces are trimmed, and an empty line replaces the initial
// MarkScale instead of leaving it.
TEST(SettingsFile, FieldsTakeTheirLineUnchangedAndAnEmptyLineEmptiesThem) {
  std::vector<std::u16string> lines = SettingsLines(AllChanged(), WindowSettings{}, TJGdata{});
  lines[7] = u"";           // MarkScale
  lines[8] = u" \u3000x ";  // Prefix
  OptionControls controls;
  WindowSettings pos;
  ApplySettingsLines(lines, controls, pos);
  EXPECT_EQ(controls.markScale, u"");
  EXPECT_EQ(controls.prefix, u" \u3000x ");
}

TEST(SettingsFile, ReadsUtf16AndCodePageFiles) {
  ScratchDir dir;
  const std::u16string utf16 = dir.Path(u"utf16.dat");
  // "10", "20", "3", "5", "2" then the prefix 寸 (U+5BF8), UTF-16 little-endian with its mark.
  std::string bytes = "\xFF\xFE";
  for (std::u16string_view line : {u"10", u"20", u"3", u"5", u"2", u"4", u"1", u"2", u"\u5BF8"}) {
    for (char16_t unit : line) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
    // The explicit length keeps the NUL high bytes of CR and LF, which would otherwise end the
    // literal after one byte.
    bytes += std::string("\r\0\n\0", 4);
  }
  WriteBytes(utf16, bytes);
  OptionControls controls;
  WindowSettings pos;
  ASSERT_TRUE(OpenDatFile(utf16, controls, pos));
  EXPECT_EQ(pos, (WindowSettings{10, 20}));
  EXPECT_EQ(controls.startMark, 3);
  EXPECT_EQ(controls.prefix, u"寸");

  const std::u16string ansi = dir.Path(u"ansi.dat");
  // Without a mark the bytes have to be told apart by content: 0x90 cannot begin a UTF-8
  // character, so this line is not valid UTF-8.
  WriteBytes(ansi, "1\r\n2\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n\x90\xA1\r\n");  // 寸 in CP932
  ASSERT_TRUE(OpenDatFile(ansi, controls, pos));
  EXPECT_EQ(controls.prefix, u"寸");
}

// A file whose prefix line the reader takes is saved only when the saved line is one it takes
// too: in UTF-8 a kanji takes 3 bytes against 2 in CP932 and UTF-16, so a long line of them that
// the reader took is refused on saving, the file kept as it was and read again the next time.
TEST(SettingsFile, EveryFileSavedIsReadBack) {
  // The nine lines up to the prefix, then the prefix; `unit` encodes one character.
  auto file = [](std::string_view mark, std::string (*encode)(char16_t), char16_t c, size_t count) {
    std::string bytes(mark);
    for (std::u16string_view line : {u"1", u"2", u"0", u"0", u"0", u"0", u"0", u"1"}) {
      for (char16_t unit : line) bytes += encode(unit);
      bytes += encode(u'\r') + encode(u'\n');
    }
    const std::string one = encode(c);
    for (size_t k = 0; k < count; ++k) bytes += one;
    return bytes + encode(u'\r') + encode(u'\n');
  };
  // Handles only what these files hold, the one kanji and ASCII characters, whose CP932 byte
  // equals their code.
  auto cp932 = [](char16_t c) {
    return c == u'寸' ? std::string("\x90\xA1") : std::string(1, static_cast<char>(c));
  };
  auto utf16 = [](char16_t c) {
    return std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  };
  auto utf8 = [](char16_t c) { return Utf16ToUtf8(std::u16string_view(&c, 1)); };
  // At 2 bytes each these fill the bound when read, but at 3 bytes each the saved line would be
  // half as long again. A third of the bound still fits.
  const size_t kanji = kMaxSettingsLineBytes / 2;  // fits 2 bytes each, not 3
  const struct {
    const char* name;
    std::string bytes;
    size_t prefixLength;
    bool isSaved;
  } cases[] = {
      {"CP932 kanji at the bound", file("", cp932, u'寸', kanji), kanji, false},
      {"UTF-16 kanji at the bound", file("\xFF\xFE", utf16, u'寸', kanji), kanji, false},
      {"UTF-8 letters at the bound", file("\xEF\xBB\xBF", utf8, u'W', kMaxSettingsLineBytes),
       kMaxSettingsLineBytes, true},
      {"CP932 kanji a third of the bound", file("", cp932, u'寸', kMaxSettingsLineBytes / 3),
       kMaxSettingsLineBytes / 3, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ScratchDir dir;
    const std::u16string path = dir.Path(u"dimline.dat");
    WriteBytes(path, row.bytes);
    OptionControls controls;
    WindowSettings pos;
    ASSERT_TRUE(OpenDatFile(path, controls, pos));
    ASSERT_EQ(controls.prefix.size(), row.prefixLength);
    const FileResult saved = SaveDatFile(path, controls, pos, TJGdata{});
    EXPECT_EQ(static_cast<bool>(saved), row.isSaved);
    if (!row.isSaved) {
      EXPECT_EQ(saved.reason, kSettingsLineTooLong);
      EXPECT_EQ(ReadBytes(path), row.bytes);
    }
    OptionControls again;
    // Holds for both outcomes: after a refusal this reads the untouched original, after a save the
    // new UTF-8 file.
    ASSERT_TRUE(OpenDatFile(path, again, pos));
    EXPECT_EQ(again.prefix, controls.prefix);
  }
}

TEST(SettingsFile, SavingReplacesTheWholeFile) {
  ScratchDir dir;
  const std::u16string path = dir.Path(u"dimline.dat");
  // Much longer than the new content, so an overwrite that did not shorten the file would leave a
  // tail of x behind.
  WriteBytes(path, std::string(5000, 'x'));
  ASSERT_TRUE(SaveDatFile(path, OptionControls{}, WindowSettings{}, TJGdata{}));
  std::optional<TextFile> file = ReadTextLines(path);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->lines.size(), kSettingsLineCount);
}

// A failed write must not leave a partial file behind, nor remove what was there.
TEST(SettingsFile, FailedWriteLeavesThePreviousContent) {
  ScratchDir dir;
  // A folder of the settings file's name cannot be replaced by a file.
  const std::u16string path = dir.Path(u"dimline.dat");
  std::filesystem::create_directory(std::filesystem::path(path));
  WriteBytes(dir.Path(u"dimline.dat/keep.txt"), "kept");
  EXPECT_FALSE(SaveDatFile(path, OptionControls{}, WindowSettings{}, TJGdata{}));
  EXPECT_EQ(ReadBytes(dir.Path(u"dimline.dat/keep.txt")), "kept");
  // The folder itself must be the only entry, which also rules out a leftover temporary file
  // beside it.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Native())) {
    EXPECT_EQ(entry.path().filename().u16string(), u"dimline.dat");
  }
}

}  // namespace
}  // namespace dimline
