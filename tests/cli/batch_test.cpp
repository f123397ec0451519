/*
 * Drives the batch command on scratch folders and compares its exit status, its messages and the
 * bytes left in the exchange and settings files. Most tests write a selection to the exchange
 * file, call RunBatch in-process with the path of a program in the scratch folder, then read both
 * files back. A successful run replaces the selection with its answer, so a test that runs twice
 * has to write the selection again. The last tests add tables of malformed input, two Linux path
 * cases and one run of the built program through the shell.
 */
#include "cli/batch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "../util/ansi_code_page.h"
#include "bad_input_rows.h"
#include "io/text_files.h"
#include "test_support.h"
#include "tool/option_controls.h"
#include "util/encoding.h"
#include "util/files.h"

namespace dimline {
namespace {

using test::After;
using test::BadInputFiles;
using test::BadInputRow;
using test::HostFile;
using test::kSavedSettingsLines;
using test::kSettings;
using test::Program;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// The last entry is a line along x = 0, and hp2 lies at x = 50. The distance between them is the
// 50 that the first test expects in the text. The selections below change one decisive entry to
// bring about a refusal.
const std::string kSelection = HostFile(
    {u"hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", u"hcw 2 2.5 3 3.5 4 5 6 7 8 10", u"lg0", u"ly1", u"lc2",
     u"lt1", u"cn\"$<ＭＳ ゴシック>", u"cn3", u"hp2 50 0", u"hp3 25 120", u"z3", u"0 0 0 100"});
// Has no z3 entry. The UTF-8 test draws from the same four entries with z3 added, so that entry
// alone decides between a drawing and the refusal.
const std::string kNoAttribute = HostFile({u"lg0", u"hp2 50 0", u"hp3 25 120", u"0 0 0 100"});
// Here hp2 is at 0 50, a point on the line x = 0, so the distance is 0 and there is nothing to
// dimension.
const std::string kZeroLength = HostFile({u"lg0", u"hp2 0 50", u"hp3 25 120", u"z3", u"0 0 0 100"});
// The ci entry takes the place of the four-number line, so the selection holds nothing to measure
// from.
const std::string kNoLine = HostFile({u"lg0", u"hp2 50 0", u"hp3 25 120", u"ci 0 0 5"});

// The line of the settings file that holds the option of that name, as written.
std::u16string StoredLine(const TextFile& dat, std::u16string_view optionName) {
  // An unknown name or a short file gives a bracketed text instead of ending the test, so the
  // comparison in the caller fails and shows what was missing.
  const std::optional<OptionControl> option = FindOptionByName(optionName);
  if (!option) return u"(no option " + std::u16string(optionName) + u")";
  const size_t line = static_cast<size_t>(InfoOf(*option).settingsLine - 1);
  return line < dat.lines.size() ? dat.lines[line] : u"(no line)";
}

// GoogleTest builds a new fixture for each test, so each starts with its own scratch folder and no
// settings file. No program is put at Exe(); the in-process runs use it only as a path.
class Batch : public ::testing::Test {
 protected:
  // The program stands in the scratch folder, so its defaults point there.
  std::u16string Exe() const { return dir.Path(u"dimline"); }
  // These two names have to match the defaults the program derives from its own path, because most
  // tests pass neither --folder nor --settings.
  std::u16string Exchange() const { return dir.Path(u"JWC_TEMP.TXT"); }
  std::u16string Dat() const { return dir.Path(u"dimline.dat"); }
  // Runs the batch run, keeps its result in `last` and checks that it wrote nothing on standard
  // output; returns the status.
  int Run(const std::vector<std::u16string>& args) {
    // Each call overwrites `last`, so a test must look at last.err before it runs again.
    last = RunBatch(args, Exe());
    // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function
    // that returns the status.
    EXPECT_EQ(last.out, "");
    return last.status;
  }
  ScratchDir dir;
  CommandResult last;
};

TEST_F(Batch, WritesTheCommandsAndSavesTheSettings) {
  WriteBytes(Exchange(), kSelection);
  // Only the window position is stored. The options have no lines here, so they come from defaults
  // and from --set.
  WriteBytes(Dat(), "200\r\n150\r\n");
  EXPECT_EQ(Run({u"--batch", u"--set", u"TextKind=0", u"--set", u"Prefix=L ="}), kExitWritten);
  EXPECT_EQ(last.err, u"");
  std::optional<TextFile> out = ReadTextLines(Exchange());
  ASSERT_TRUE(out);
  // Stops the test before lines[0] is read from an empty answer.
  ASSERT_GT(out->lines.size(), 10u);
  EXPECT_EQ(out->lines[0], u"hd");
  bool hasText = false;
  for (const std::u16string& line : out->lines) {
    // compare() cuts the range to the length of the line, so a line shorter than three characters
    // is simply unequal.
    if (line.compare(0, 3, u"cs ") == 0) {
      hasText = true;
      // The tail is six characters: the quote, then L, a space, =, 5 and 0. The prefix therefore
      // stands directly before the value.
      EXPECT_EQ(line.substr(line.size() - 6), u"\"L =50");
    }
  }
  // Without this flag an answer with no text line would pass, as the check in the loop would not
  // run.
  EXPECT_TRUE(hasText);
  // The settings keep the window where the file had it, with the options as run.
  std::optional<TextFile> dat = ReadTextLines(Dat());
  ASSERT_TRUE(dat);
  // The input had two lines, so a full count shows that saving writes out the whole set and does
  // not just patch the lines that were there. It also guards the indexing below.
  ASSERT_EQ(dat->lines.size(), kSavedSettingsLines);
  EXPECT_EQ(dat->lines[0], u"200");  // the window's left
  EXPECT_EQ(dat->lines[1], u"150");  // and top
  EXPECT_EQ(StoredLine(*dat, u"TextKind"), u"0");
  EXPECT_EQ(StoredLine(*dat, u"Prefix"), u"L =");
  // The saved file starts with the UTF-8 byte order mark although the one that was read had none.
  EXPECT_EQ(ReadBytes(Dat()).substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(Batch, SetAppliesAfterTheSettingsFile) {
  WriteBytes(Exchange(), kSelection);
  // Stored: text style 3 and the dimension object; --set overrides the style only.
  WriteBytes(Dat(),
             "50\r\n50\r\n0\r\n0\r\n3\r\n0\r\n2\r\n1\r\n\r\n\r\n0.5\r\n2\r\n2\r\n3\r\n"
             "15\r\n2\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n");
  // The joined form holds two equals signs: the first ends the switch, the second parts the name
  // from the value.
  EXPECT_EQ(Run({u"--batch", u"--set=TextKind=5"}), kExitWritten);
  std::optional<TextFile> out = ReadTextLines(Exchange());
  ASSERT_TRUE(out);
  // Whole lines are compared. The stored style 3 would give cn3, so cn5 can come only from the
  // command line.
  EXPECT_NE(std::find(out->lines.begin(), out->lines.end(), u"cn5"), out->lines.end());
  // Looks for the trace of the stored dimension object, which --set did not touch, to show that
  // the rest of the settings file still counts.
  EXPECT_NE(std::find(out->lines.begin(), out->lines.end(), u"msg"), out->lines.end());
}

TEST_F(Batch, FolderAndSettingsOptions) {
  ScratchDir other;
  WriteBytes(other.Path(u"JWC_TEMP.TXT"), kSelection);
  const std::u16string dat = other.Path(u"opts.dat");
  EXPECT_EQ(Run({u"--batch", u"--folder", std::u16string(other.Path(u"")), u"--settings", dat,
                 u"--set", u"TextKind=1"}),
            kExitWritten);
  // The selection has no hd line, so these four bytes show that the answer has replaced it.
  EXPECT_EQ(ReadBytes(other.Path(u"JWC_TEMP.TXT")).substr(0, 4), "hd\r\n");
  EXPECT_TRUE(HasFile(dat));
  // With --settings given, the default file beside the program must not be created as well.
  EXPECT_FALSE(HasFile(Dat()));

  // A folder given without its trailing separator.
  std::u16string folder = other.Path(u"");
  // Path(u"") ends with a separator, which is what is dropped here.
  folder.pop_back();
  // The first run left its answer in this file, so the selection is put back for the second.
  WriteBytes(other.Path(u"JWC_TEMP.TXT"), kSelection);
  // No style is given this time. The run succeeds because the first one saved TextKind=1 in the
  // same settings file; with no stored style it would fail its check.
  EXPECT_EQ(Run({u"--batch", u"--folder=" + folder, u"--settings=" + dat}), kExitWritten);
}

TEST_F(Batch, RefusalsLeaveTheExchangeFileAndSaveTheSettings) {
  struct {
    const char* name;
    const std::string& file;
    std::u16string_view message;
  } cases[] = {
      {"no dimension attribute", kNoAttribute,
       u"指定した線分に寸法属性がありません（寸法補助線ではない可能性が高い）ので作図出来ません\n"},
      {"zero length", kZeroLength, u"寸法が「0」になりますので作図出来ません\n"},
      {"no line", kNoLine, u"寸法補助線が選択されていませんので作図出来ません\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // A folder for each row, so that the settings saved by one refusal are not read by the next.
    ScratchDir scratch;
    WriteBytes(scratch.Path(u"JWC_TEMP.TXT"), row.file);
    const std::u16string dat = scratch.Path(u"dimline.dat");
    const CommandResult run =
        RunBatch({u"--batch", u"--set", u"TextKind=0"}, scratch.Path(u"dimline"));
    EXPECT_EQ(run.status, kExitRefused);
    EXPECT_EQ(run.out, "");
    // Both sides are turned into UTF-8 so that a failure prints readable text.
    EXPECT_EQ(Utf16ToUtf8(run.err), Utf16ToUtf8(row.message));
    EXPECT_EQ(ReadBytes(scratch.Path(u"JWC_TEMP.TXT")), row.file);
    std::optional<TextFile> saved = ReadTextLines(dat);
    ASSERT_TRUE(saved);
    EXPECT_EQ(StoredLine(*saved, u"TextKind"), u"0");
  }
}

TEST_F(Batch, FailedChecksWriteNothing) {
  struct {
    // Each entry becomes one --set pair. The rows after the second set TextKind=0 because a
    // missing style is itself an error and would give its own message. The last row has two
    // negative distances and still expects a single message.
    std::vector<std::u16string> sets;
    std::u16string_view message;
  } cases[] = {
      {{}, u"寸法値の文字種類を指定して下さい\n"},  // no style stored
      {{u"TextKind=11"}, u"寸法値の文字種類を指定して下さい\n"},
      {{u"TextKind=0", u"StartMark=12"}, u"始点側の端点・矢印を指定して下さい\n"},
      {{u"TextKind=0", u"ArrowLen=0"}, u"矢印の長さを入力して下さい\n"},
      {{u"TextKind=0", u"ArrowAngle=180"}, u"矢印の角度を入力して下さい\n"},
      {{u"TextKind=0", u"MarkScale=abc"}, u"端点（点マーカ）の倍率を指定して下さい\n"},
      {{u"TextKind=0", u"PointGap=-1"}, u"計測点と寸法補助線の距離\u3000を入力して下さい\n"},
      {{u"TextKind=0", u"ReverseOverhang=-0.5", u"Overshoot=-1"},
       u"寸法補助線のはみ出し距離\u3000を入力して下さい\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(row.message));
    ScratchDir scratch;
    WriteBytes(scratch.Path(u"JWC_TEMP.TXT"), kSelection);
    std::vector<std::u16string> args{u"--batch"};
    for (const std::u16string& set : row.sets) {
      args.push_back(u"--set");
      args.push_back(set);
    }
    const CommandResult run = RunBatch(args, scratch.Path(u"dimline"));
    // Unlike a refusal, which comes from the selection and still saves the options, a failed check
    // of the options leaves no settings file.
    EXPECT_EQ(run.status, kExitCheckFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Utf16ToUtf8(run.err), Utf16ToUtf8(row.message));
    EXPECT_EQ(ReadBytes(scratch.Path(u"JWC_TEMP.TXT")), kSelection);
    EXPECT_FALSE(HasFile(scratch.Path(u"dimline.dat")));
  }
}

TEST_F(Batch, UsageErrors) {
  // Written once for all rows, as no row may change it; the checks after the loop cover them
  // together.
  WriteBytes(Exchange(), kSelection);
  struct {
    // Names are matched by case, so textkind is unknown. A final --settings with nothing after it
    // would lack a value, while "--settings=" has an empty one and gets a message of its own.
    std::vector<std::u16string> args;
    std::u16string_view firstLine;
  } cases[] = {
      {{}, u"dimline: --batch is required"},
      {{u"--set", u"TextKind=0"}, u"dimline: --batch is required"},
      {{u"--batch", u"--set", u"Colour=3"}, u"dimline: unknown option name: Colour"},
      {{u"--batch", u"--set", u"textkind=0"}, u"dimline: unknown option name: textkind"},
      {{u"--batch", u"--set", u"TextKind"}, u"dimline: --set needs NAME=VALUE: TextKind"},
      {{u"--batch", u"--set"}, u"dimline: --set needs a value"},
      {{u"--batch", u"--folder"}, u"dimline: --folder needs a value"},
      {{u"--batch", u"--settings="}, u"dimline: --settings needs a file"},
      {{u"--batch", u"--set", u"TextKind=two"}, u"dimline: not a whole number: TextKind=two"},
      {{u"--batch", u"--set", u"Comma=yes"}, u"dimline: not a whole number: Comma=yes"},
      {{u"--batch", u"-x"}, u"dimline: unknown argument: -x"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(row.firstLine));
    EXPECT_EQ(Run(row.args), kExitUsage);
    // If the text had no line break, find() would give npos and substr() the whole text, so the
    // comparison still works.
    EXPECT_EQ(last.err.substr(0, last.err.find(u'\n')), row.firstLine);
    EXPECT_NE(last.err.find(UsageText()), std::u16string::npos);
  }
  EXPECT_EQ(ReadBytes(Exchange()), kSelection);
  EXPECT_FALSE(HasFile(Dat()));
}

// Without a window the program knows only the batch run; arguments that are not text are a
// usage error before anything is read.
TEST_F(Batch, TheCommandLineWithoutAWindow) {
  WriteBytes(Exchange(), kSelection);
  const struct {
    const char* name;
    // No value stands for arguments that could not be read as text, which differs from an empty
    // list. Here a missing --batch gives the bare usage text, where RunBatch puts a "--batch is
    // required" line before it.
    std::optional<std::vector<std::u16string>> args;
    std::u16string err;
  } cases[] = {
      {"no argument", std::vector<std::u16string>{}, UsageText()},
      {"no --batch", std::vector<std::u16string>{u"--set", u"TextKind=0"}, UsageText()},
      {"not text", std::nullopt, u"dimline: an argument is not UTF-8\n" + UsageText()},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const CommandResult result = RunDimlineCommand(row.args, Exe());
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.err, row.err);
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(
      RunDimlineCommand(std::vector<std::u16string>{u"--batch", u"--set", u"TextKind=0"}, Exe())
          .status,
      kExitWritten);
  EXPECT_EQ(ReadBytes(Exchange()).substr(0, 4), "hd\r\n");
}

TEST_F(Batch, DefaultFilesStandBesideTheProgram) {
  const ProgramFiles files = DefaultProgramFiles(Exe());
  // The folder keeps its trailing separator, so a file name can be appended directly.
  EXPECT_EQ(files.folder, dir.Path(u""));
  EXPECT_EQ(files.datFile, Dat());
}

TEST_F(Batch, UsageNamesEveryOption) {
  const std::u16string usage = UsageText();
  for (std::u16string_view name :
       {u"StartMark", u"EndMark",  u"MarkScale", u"ArrowLen",  u"ArrowAngle",
        u"TextKind",  u"Prefix",   u"Suffix",    u"Precision", u"Rounding",
        u"ZeroShow",  u"UnitKind", u"Comma",     u"AddUnit",   u"FullWidth",
        u"DimObject", u"TextGap",  u"PointGap",  u"Overshoot", u"ReverseOverhang"}) {
    // The leading space makes the name start a word, so a longer word that merely ends in it does
    // not count.
    EXPECT_NE(usage.find(u" " + std::u16string(name)), std::u16string::npos) << Utf16ToUtf8(name);
  }
  EXPECT_EQ(usage.back(), u'\n');
}

TEST_F(Batch, SetValuesFollowTheSettingsFileRules) {
  WriteBytes(Exchange(), kSelection);
  // Out-of-range numbers are brought into range here and the run goes on. That does not hold for
  // every option or direction: TextKind=11 and Precision=100 fail their checks in other tests.
  EXPECT_EQ(Run({u"--batch", u"--set", u"TextKind=-4", u"--set", u"ZeroShow=7", u"--set",
                 u"Comma=2", u"--set", u"Suffix= (typ.)", u"--set", u"ArrowLen=3.0"}),
            kExitWritten);
  std::optional<TextFile> dat = ReadTextLines(Dat());
  ASSERT_TRUE(dat);
  EXPECT_EQ(StoredLine(*dat, u"TextKind"), u"0");      // raised to 0
  EXPECT_EQ(StoredLine(*dat, u"ZeroShow"), u"1");      // the last button
  EXPECT_EQ(StoredLine(*dat, u"Comma"), u"1");         // ticked
  EXPECT_EQ(StoredLine(*dat, u"Suffix"), u" (typ.)");  // as typed
  // Kept as the text that was typed; a value written back from a number could have become 3.
  EXPECT_EQ(StoredLine(*dat, u"ArrowLen"), u"3.0");
}

TEST_F(Batch, AnExchangeFileInUtf8IsAnsweredInUtf8) {
  WriteBytes(Exchange(),
             "\xEF\xBB\xBF"
             "lg0\r\nhp2 50 0\r\nhp3 25 120\r\nz3\r\n0 0 0 100\r\n");
  EXPECT_EQ(Run({u"--batch", u"--set", u"TextKind=0"}), kExitWritten);
  // Three bytes of byte order mark and the four of "hd\r\n" make seven. The answer takes the
  // encoding of the file it replaces.
  EXPECT_EQ(ReadBytes(Exchange()).substr(0, 7), "\xEF\xBB\xBFhd\r\n");
}

// One row for each way bad input used to reach the host's file or be reported as success: the
// command, the exit status, the messages, and both files afterwards.
TEST(BatchHardening, BadInputNeverReachesTheHostFile) {
  namespace fs = std::filesystem;
  // In code page 932, 0x81 and 0x82 open a two-byte character, and neither 0x20 nor 0xFF can be
  // its second byte.
  const std::string notCp932 = "\x81\x20\x82\xFF\r\n";
  // Arguments and messages are functions because they hold paths that exist only once the row has
  // its scratch folder. The designated fields have to stay in the order in which BadInputRow
  // declares them. A row names exchangeAfter or datAfter only where it expects Answer, Absent or
  // Saved.
  const BadInputRow rows[] = {
      {.name = "line breaks in --set",
       .exchange = kSelection,
       .dat = kSettings,
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             // The prefix becomes part of a text line in the answer, so a line break in it would
             // end that line and let "hd" and "b" stand as lines of their own.
             return f.Batch({u"--set", u"Prefix=a\r\nhd\r\nb"});
           },
       .status = kExitUsage,
       .errors =
           [](const BadInputFiles&) {
             return u"dimline: a control character in the value of Prefix\n" + UsageText();
           }},
      {.name = "a tab or DEL in --set",
       .exchange = kSelection,
       .dat = kSettings,
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             // Both values hold a control character, yet only the first one given is reported.
             return f.Batch({u"--set", u"Suffix=\t", u"--set", u"Prefix=\x7F"});
           },
       .status = kExitUsage,
       .errors =
           [](const BadInputFiles&) {
             return u"dimline: a control character in the value of Suffix\n" + UsageText();
           }},
      {.name = "a NUL in --set",
       .exchange = kSelection,
       .dat = kSettings,
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             // The length is explicit because a constructor taking just the pointer would stop at
             // the NUL. "Prefix=" is 7 characters, and a, NUL and b make 10.
             return f.Batch({u"--set", std::u16string(u"Prefix=a\0b", 10)});
           },
       .status = kExitUsage,
       .errors =
           [](const BadInputFiles&) {
             return u"dimline: a control character in the value of Prefix\n" + UsageText();
           }},
      {.name = "--settings names the exchange file",
       .exchange = kSelection,
       .dat = kSettings,
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             // The "./" makes the path differ as text from the exchange file's, so comparing
             // strings would not find the match.
             return f.Batch({u"--settings", f.dir.Path(u"./JWC_TEMP.TXT")});
           },
       .status = kExitUsage,
       .errors =
           [](const BadInputFiles& f) {
             return u"dimline: the settings file is the exchange file: " +
                    f.dir.Path(u"./JWC_TEMP.TXT") + u"\n" + UsageText();
           }},
      {.name = "--settings names the exchange file through ..",
       .exchange = kSelection,
       .dat = kSettings,
       .prepare = [](BadInputFiles& f) { fs::create_directory(fs::path(f.dir.Path(u"sub"))); },
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             // The folder sub is created first so that "sub/.." leads to a real place. The message
             // repeats the path as given, not as resolved.
             return f.Batch({u"--settings", f.dir.Path(u"sub/../JWC_TEMP.TXT")});
           },
       .status = kExitUsage,
       .errors =
           [](const BadInputFiles& f) {
             return u"dimline: the settings file is the exchange file: " +
                    f.dir.Path(u"sub/../JWC_TEMP.TXT") + u"\n" + UsageText();
           }},
      {.name = "a gap that overflows at the layer group's scale",
       .exchange = HostFile({u"hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100",
                             u"lg0", u"hp2 50 0", u"hp3 25 120", u"z3", u"0 0 0 100"}),
       .dat = kSettings,
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             // 1e308 is a finite number and passes the option checks. At a scale of 100 it would
             // be 1e310, beyond the largest double of about 1.8e308, so the run is refused when
             // the coordinates are worked out, and the options are saved.
             return f.Batch({u"--set", u"TextGap=1e308"});
           },
       .status = kExitRefused,
       .errors =
           [](const BadInputFiles&) {
             return std::u16string(u"座標を計算出来ませんので作図出来ません\n");
           },
       .datAfter = After::Saved},
      {.name = "a layer-group scale of 0",
       .exchange = HostFile({u"hs 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", u"lg0", u"hp2 50 0",
                             u"hp3 25 120", u"z3", u"0 0 0 100"}),
       .dat = kSettings,
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitRefused,
       .errors =
           [](const BadInputFiles&) {
             // A scale of 0 ends in the same refusal as the overflow above.
             return std::u16string(u"座標を計算出来ませんので作図出来ません\n");
           },
       .datAfter = After::Saved},
      {.name = "no exchange file",
       .exchange = kSelection,
       .dat = kSettings,
       .prepare = [](BadInputFiles& f) { fs::remove(fs::path(f.exchange)); },
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitFileFailed,
       .errors =
           [](const BadInputFiles& f) {
             // Two messages: one that the drawing is impossible, then one with the path. The text
             // stops at the colon because the reason that follows is not compared word for word.
             return u"JWC_TEMP.TXT を読み込めませんので作図出来ません\ndimline: cannot read " +
                    f.exchange + u": ";
           },
       .reasonFollows = true,
       .exchangeAfter = After::Absent,
       .datAfter = After::Saved},
      {.name = "a missing folder",
       .exchange = kSelection,
       .dat = kSettings,
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             return f.Batch({u"--folder", f.dir.Path(u"none")});
           },
       .status = kExitFileFailed,
       .errors =
           [](const BadInputFiles& f) {
             // The folder was given without a separator, so the expected path has one put in
             // before the file name.
             return u"JWC_TEMP.TXT を読み込めませんので作図出来ません\ndimline: cannot read " +
                    f.dir.Path(u"none") + u"/JWC_TEMP.TXT: ";
           },
       .reasonFollows = true,
       .datAfter = After::Saved},
      {.name = "the exchange file is a folder",
       .exchange = kSelection,
       .dat = kSettings,
       .prepare =
           [](BadInputFiles& f) {
             // create_directory does not replace a file, so the file has to go first.
             fs::remove(fs::path(f.exchange));
             fs::create_directory(fs::path(f.exchange));
           },
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitFileFailed,
       .errors =
           [](const BadInputFiles& f) {
             // The program words this reason itself, so the whole message is compared.
             return u"JWC_TEMP.TXT を読み込めませんので作図出来ません\ndimline: cannot read " +
                    f.exchange + u": it is a folder\n";
           },
       .datAfter = After::Saved},
      {.name = "bytes the encoding rejects",
       .exchange = notCp932,
       .dat = kSettings,
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitFileFailed,
       .errors =
           [](const BadInputFiles& f) {
             return u"JWC_TEMP.TXT を読み込めませんので作図出来ません\ndimline: cannot read " +
                    f.exchange + u": its line 1 is not text in its encoding\n";
           },
       .datAfter = After::Saved},
      {.name = "the settings file is a folder",
       .exchange = kSelection,
       .dat = kSettings,
       .prepare =
           [](BadInputFiles& f) {
             fs::remove(fs::path(f.dat));
             fs::create_directory(fs::path(f.dat));
           },
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitFileFailed,
       .errors =
           [](const BadInputFiles& f) {
             // A settings path that exists but cannot be read ends the run before anything is
             // drawn. A path that leads nowhere, as in the next row, does not.
             return u"dimline: cannot read the settings file " + f.dat + u": it is a folder\n";
           }},
      {.name = "the settings file in a missing folder",
       .exchange = kSelection,
       .dat = kSettings,
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             // The stored settings are not read from this path, so the style has to come from
             // --set.
             return f.Batch({u"--settings", f.dir.Path(u"none/s.dat"), u"--set", u"TextKind=0"});
           },
       .status = kExitWritten,
       .errors =
           [](const BadInputFiles& f) {
             // The answer is already what the host needs, so a failed save adds a message but the
             // status stays kExitWritten.
             return u"dimline: could not save the options to " + f.dir.Path(u"none/s.dat") + u": ";
           },
       .reasonFollows = true,
       .exchangeAfter = After::Answer},
      {.name = "a read-only settings file",
       .exchange = kSelection,
       .dat = kSettings,
       .prepare =
           [](BadInputFiles& f) {
             // With replace, the file ends up with exactly these bits and thus no write
             // permission. It can still be read, so the run finds its style there.
             fs::permissions(fs::path(f.dat), fs::perms::owner_read | fs::perms::group_read,
                             fs::perm_options::replace);
           },
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitWritten,
       .errors =
           [](const BadInputFiles& f) {
             return u"dimline: could not save the options to " + f.dat + u": ";
           },
       .reasonFollows = true,
       .exchangeAfter = After::Answer},
      {.name = "a temporary file left by a killed run",
       .exchange = kSelection,
       .dat = kSettings,
       .prepare =
           [](BadInputFiles& f) {
             // Two neighbours with similar names: one ends in two numbers, the other does not. The
             // run has to succeed without a message while both are there.
             WriteBytes(f.dir.Path(u"JWC_TEMP.TXT.tmp2147483646-0"), "hd\r\n");
             WriteBytes(f.dir.Path(u"JWC_TEMP.TXT.tmp-mine"), "kept");
           },
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitWritten,
       .errors = [](const BadInputFiles&) { return std::u16string(); },
       .exchangeAfter = After::Answer,
       .datAfter = After::Saved},
      {.name = "a file over 2 GiB",
       .exchange = kSelection,
       .dat = kSettings,
       .prepare =
           [](BadInputFiles& f) { fs::resize_file(fs::path(f.exchange), test::kTwoGiB + 1); },
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitFileFailed,
       .errors =
           [](const BadInputFiles& f) {
             // 2 GiB is 2147483648 bytes, and the file was stretched one byte past that, so the
             // limit itself is not what is tested.
             return u"JWC_TEMP.TXT を読み込めませんので作図出来ません\ndimline: cannot read " +
                    f.exchange + u": it is larger than 2 GiB (2147483649 bytes)\n";
           },
       .datAfter = After::Saved},
      {.name = "characters the code page cannot hold",
       .exchange = kSelection,
       .dat = kSettings,
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             // Neither character exists in code page 932, and the answer would have to be written
             // in it. The run stops at its checks, before either file is touched.
             return f.Batch({u"--set", u"Prefix=𠮷", u"--set", u"Suffix=😀"});
           },
       .status = kExitCheckFailed,
       .errors =
           [](const BadInputFiles&) {
             return std::u16string(u"接頭文字・接尾文字に作図出来ない文字が含まれています\n");
           },
       .needsCp932 = true},
      {.name = "the same characters for a UTF-8 host",
       .exchange = "\xEF\xBB\xBF"
                   "lg0\r\nhp2 50 0\r\nhp3 25 120\r\nz3\r\n0 0 0 100\r\n",
       .dat = kSettings,
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             // The same arguments pass because the exchange file starts with the UTF-8 mark, so
             // the answer is UTF-8 and can hold both characters.
             return f.Batch({u"--set", u"Prefix=𠮷", u"--set", u"Suffix=😀"});
           },
       .status = kExitWritten,
       .errors = [](const BadInputFiles&) { return std::u16string(); },
       .exchangeAfter = After::Answer,
       .datAfter = After::Saved},
      {.name = "a whole number that overflows",
       .exchange = kSelection,
       .dat = kSettings,
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             // Twenty nines are nearly 1e20, above the largest unsigned 64-bit number of about
             // 1.8e19, so the text cannot be turned into a number and counts as a usage error.
             return f.Batch({u"--set", u"Precision=99999999999999999999"});
           },
       .status = kExitUsage,
       .errors =
           [](const BadInputFiles&) {
             return u"dimline: a whole number out of range: Precision=99999999999999999999\n" +
                    UsageText();
           }},
      {.name = "a whole number that fits but names no item",
       .exchange = kSelection,
       .dat = kSettings,
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             // 100 is read without trouble and fails only in the later check of the options, hence
             // another status than in the row above.
             return f.Batch({u"--set", u"Precision=100"});
           },
       .status = kExitCheckFailed,
       .errors =
           [](const BadInputFiles&) { return std::u16string(u"寸法値の精度を指定して下さい\n"); }},
  };
  for (const BadInputRow& row : rows) {
    SCOPED_TRACE(row.name);
    test::RunBadInputRow(row);
  }
}

#ifndef _WIN32
// On Linux a backslash is part of a folder's name, so the exchange file is found inside it.
TEST(BatchHardening, ABackslashInTheFolderIsPartOfItsName) {
  namespace fs = std::filesystem;
  BadInputFiles f;
  // The escaped pair is one backslash, so the folder is named a\b.
  const std::u16string folder = f.dir.Path(u"a\\b");
  fs::create_directory(fs::path(folder));
  const std::u16string exchange = folder + u"/JWC_TEMP.TXT";
  WriteBytes(exchange, kSelection);
  const CommandResult run =
      RunBatch({u"--batch", u"--folder", folder, u"--settings", f.dat, u"--set", u"TextKind=0"},
               f.dir.Path(u"dimline"));
  EXPECT_EQ(run.status, kExitWritten);
  EXPECT_EQ(run.err, u"");
  EXPECT_EQ(ReadBytes(exchange).substr(0, 4), "hd\r\n");
  // This name would appear if the backslash were taken as a separator and the file name joined on
  // without a slash.
  EXPECT_FALSE(fs::exists(fs::path(f.dir.Path(u"a\\bJWC_TEMP.TXT"))));
}

// The settings file named by a link to the exchange file is the exchange file.
TEST(BatchHardening, ASettingsLinkToTheExchangeFileIsRefused) {
  namespace fs = std::filesystem;
  BadInputFiles f;
  WriteBytes(f.exchange, kSelection);
  // The target comes first, then the link. Saving the options through this link would overwrite
  // the exchange file.
  fs::create_symlink(fs::path(f.exchange), fs::path(f.dir.Path(u"link.dat")));
  const CommandResult run = RunBatch({u"--batch", u"--folder", f.folder, u"--settings",
                                      f.dir.Path(u"link.dat"), u"--set", u"TextKind=0"},
                                     f.dir.Path(u"dimline"));
  // The two paths share no name, so the match can be found only by following the link.
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_EQ(ReadBytes(f.exchange), kSelection);
}
#endif

// The built program, when it stands beside this test program (not on Windows, where it is a
// GUI program named dimline.exe).
TEST_F(Batch, TheProgramReportsThroughItsExitStatus) {
  const std::u16string program = FolderOf(ExecutablePath()) + u"dimline";
  if (!HasFile(program)) GTEST_SKIP() << "dimline is not built beside the tests";
  WriteBytes(Exchange(), kSelection);
  const std::string folder = Utf16ToUtf8(dir.Path(u""));
  // Returns the exit status as text. It uses EXPECT because the lambda has to return a string.
  auto run = [&](const std::string& args) {
    // The program's messages go to err.txt and its status to rc.txt. The shell's own result is
    // that of the final echo, so 0 there says only that the status was written. Each run
    // overwrites both files.
    const std::string command = "'" + Utf16ToUtf8(program) + "' " + args + " 2>'" + folder +
                                "err.txt'; echo $? >'" + folder + "rc.txt'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string rc = ReadBytes(dir.Path(u"rc.txt"));
    while (!rc.empty() && (rc.back() == '\n' || rc.back() == '\r')) rc.pop_back();
    return rc;
  };
  // d.dat does not exist at first, so the first batch run finds no stored style and ends with 2.
  const std::string common = "--folder '" + folder + "' --settings '" + folder + "d.dat'";
  EXPECT_EQ(run(""), "64");
  EXPECT_NE(ReadBytes(dir.Path(u"err.txt")).find("usage: dimline --batch"), std::string::npos);
  EXPECT_EQ(run("--batch " + common), "2");
  EXPECT_EQ(ReadBytes(dir.Path(u"err.txt")),
            "\xE5\xAF\xB8\xE6\xB3\x95\xE5\x80\xA4\xE3\x81\xAE\xE6\x96\x87\xE5\xAD\x97\xE7\xA8\xAE"
            "\xE9\xA1\x9E\xE3\x82\x92\xE6\x8C\x87\xE5\xAE\x9A\xE3\x81\x97\xE3\x81\xA6\xE4\xB8\x8B"
            "\xE3\x81\x95\xE3\x81\x84\n");  // 寸法値の文字種類を指定して下さい
  EXPECT_EQ(ReadBytes(Exchange()), kSelection);
  EXPECT_EQ(run("--batch " + common + " --set TextKind=0"), "0");
  EXPECT_EQ(ReadBytes(Exchange()).substr(0, 4), "hd\r\n");
  // The run before replaced the selection with its answer, so a new one is written, this time
  // without the attribute.
  WriteBytes(Exchange(), kNoAttribute);
  EXPECT_EQ(run("--batch " + common + " --set TextKind=0"), "3");
  EXPECT_EQ(ReadBytes(Exchange()), kNoAttribute);
}

}  // namespace
}  // namespace dimline
