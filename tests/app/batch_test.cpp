/*
 * Runs the batch command on real files: a test writes an exchange file, and in some cases a
 * settings file, into a scratch folder, calls RunBatch with a list of arguments, then reads the
 * files back. Messages arrive through a BatchIo that collects them, so status, error text and
 * bytes on disk are checked together. A written answer replaces the exchange file and saves the
 * settings, a refusal saves the settings only, and a failed check or a usage error writes neither.
 * The last test starts the built program through a shell and checks its exit statuses.
 */
#include "app/batch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "test_support.h"
#include "util/encoding.h"
#include "util/files.h"

namespace dimline {
namespace {

using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

using test::HostFile;

// The selected line runs up x = 0 and hp2 stands at x = 50, which gives the dimension text 50 that
// the first test looks for. The variants below each change this selection so that it is refused.
const std::string kSelection = HostFile(
    {u"hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", u"hcw 2 2.5 3 3.5 4 5 6 7 8 10", u"lg0", u"ly1", u"lc2",
     u"lt1", u"cn\"$<ＭＳ ゴシック>", u"cn3", u"hp2 50 0", u"hp3 25 120", u"z3", u"0 0 0 100"});
const std::string kNoAttribute = HostFile({u"lg0", u"hp2 50 0", u"hp3 25 120", u"0 0 0 100"});
// hp2 now has the same x as the line, 0, so the measured length is 0 even though z3 is present.
const std::string kZeroLength = HostFile({u"lg0", u"hp2 0 50", u"hp3 25 120", u"z3", u"0 0 0 100"});
// This has neither a line nor z3; the message expected for it is the one about the missing line.
const std::string kNoLine = HostFile({u"lg0", u"hp2 50 0", u"hp3 25 120", u"ci 0 0 5"});

class CapturingIo : public BatchIo {
 public:
  // Appends instead of replacing, so an unexpected second message makes an exact comparison fail.
  void WriteError(std::u16string_view text) override { errors += text; }
  std::u16string errors;
};

class Batch : public ::testing::Test {
 protected:
  // The program stands in the scratch folder, so its defaults point there.
  std::u16string Exe() const { return dir.Path(u"dimline"); }
  std::u16string Exchange() const { return dir.Path(u"JWC_TEMP.TXT"); }
  std::u16string Dat() const { return dir.Path(u"dimline.dat"); }
  // Each call in one test adds to the same io.errors; the table tests below use a CapturingIo per
  // row to keep their messages apart.
  int Run(std::vector<std::u16string> args) { return RunBatch(args, Exe(), io); }
  // GoogleTest builds a new fixture for each test, so no test sees files left by another.
  ScratchDir dir;
  CapturingIo io;
};

TEST_F(Batch, WritesTheCommandsAndSavesTheSettings) {
  WriteBytes(Exchange(), kSelection);
  // Only the first two lines are stored, and no text style. The run must supply TextKind itself,
  // and the save must still fill in the remaining lines.
  WriteBytes(Dat(), "200\r\n150\r\n");
  // The name ends at the first equals sign: "Prefix=L =" sets Prefix to "L =", second sign
  // included.
  EXPECT_EQ(Run({u"--batch", u"--set", u"TextKind=0", u"--set", u"Prefix=L ="}), kExitWritten);
  EXPECT_EQ(io.errors, u"");
  std::optional<TextFile> out = ReadTextLines(Exchange());
  ASSERT_TRUE(out);
  ASSERT_GT(out->lines.size(), 10u);
  EXPECT_EQ(out->lines[0], u"hd");
  bool hasText = false;
  for (const std::u16string& line : out->lines) {
    if (line.compare(0, 3, u"cs ") == 0) {
      hasText = true;
      // The last six characters are the opening quote, the prefix "L =" and the value 50; no
      // closing quote is expected.
      EXPECT_EQ(line.substr(line.size() - 6), u"\"L =50");
    }
  }
  EXPECT_TRUE(hasText);
  // The settings keep the window where the file had it, with the options as run.
  std::optional<TextFile> dat = ReadTextLines(Dat());
  ASSERT_TRUE(dat);
  ASSERT_EQ(dat->lines.size(), 34u);
  EXPECT_EQ(dat->lines[0], u"200");
  EXPECT_EQ(dat->lines[1], u"150");
  // Settings are found by line index: 4 is TextKind and 8 is Prefix.
  EXPECT_EQ(dat->lines[4], u"0");
  EXPECT_EQ(dat->lines[8], u"L =");
  // The settings file was written without a UTF-8 mark, yet it is saved with one.
  EXPECT_EQ(ReadBytes(Dat()).substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(Batch, SetAppliesAfterTheSettingsFile) {
  WriteBytes(Exchange(), kSelection);
  // Stored: text style 3 and the dimension object; --set overrides the style only.
  WriteBytes(Dat(),
             "50\r\n50\r\n0\r\n0\r\n3\r\n0\r\n2\r\n1\r\n\r\n\r\n0.5\r\n2\r\n2\r\n3\r\n"
             "15\r\n2\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n");
  EXPECT_EQ(Run({u"--batch", u"--set=TextKind=5"}), kExitWritten);
  std::optional<TextFile> out = ReadTextLines(Exchange());
  ASSERT_TRUE(out);
  // The selection itself contains cn3, so cn5 can only come from the answer, and there only from
  // the override, as the file stored 3.
  EXPECT_NE(std::find(out->lines.begin(), out->lines.end(), u"cn5"), out->lines.end());
  EXPECT_NE(std::find(out->lines.begin(), out->lines.end(), u"msg"), out->lines.end());
}

TEST_F(Batch, FolderAndSettingsOptions) {
  ScratchDir other;
  WriteBytes(other.Path(u"JWC_TEMP.TXT"), kSelection);
  const std::u16string dat = other.Path(u"opts.dat");
  // The program path still points at the fixture's folder, so a settings file appearing there
  // would mean that an option had not replaced its default.
  EXPECT_EQ(Run({u"--batch", u"--folder", std::u16string(other.Path(u"")), u"--settings", dat,
                 u"--set", u"TextKind=1"}),
            kExitWritten);
  EXPECT_EQ(ReadBytes(other.Path(u"JWC_TEMP.TXT")).substr(0, 4), "hd\r\n");
  EXPECT_TRUE(HasFile(dat));
  EXPECT_FALSE(HasFile(Dat()));

  // A folder given without its trailing separator.
  std::u16string folder = other.Path(u"");
  folder.pop_back();
  // The first run replaced the selection with its answer, so the input has to be written again.
  WriteBytes(other.Path(u"JWC_TEMP.TXT"), kSelection);
  // No TextKind is given here: the run relies on the style 1 that the first run saved in opts.dat.
  // Without a stored style it would end in a failed check instead.
  EXPECT_EQ(Run({u"--batch", u"--folder=" + folder, u"--settings=" + dat}), kExitWritten);
}

TEST_F(Batch, RefusalsLeaveTheExchangeFileAndSaveTheSettings) {
  struct {
    const char* name;
    // A reference is enough because the selections are namespace-level constants that outlive the
    // table.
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
    // A folder for each row keeps the settings saved by one refusal from reaching the next.
    ScratchDir scratch;
    WriteBytes(scratch.Path(u"JWC_TEMP.TXT"), row.file);
    CapturingIo capture;
    const std::u16string dat = scratch.Path(u"dimline.dat");
    EXPECT_EQ(RunBatch({u"--batch", u"--set", u"TextKind=0"}, scratch.Path(u"dimline"), capture),
              kExitRefused);
    // Both sides are converted to UTF-8 so that a mismatch is printed as readable text.
    EXPECT_EQ(Utf16ToUtf8(capture.errors), Utf16ToUtf8(row.message));
    EXPECT_EQ(ReadBytes(scratch.Path(u"JWC_TEMP.TXT")), row.file);
    std::optional<TextFile> saved = ReadTextLines(dat);
    ASSERT_TRUE(saved);
    // The style given by --set is stored even though nothing was drawn.
    EXPECT_EQ(saved->lines[4], u"0");
  }
}

TEST_F(Batch, FailedChecksWriteNothing) {
  // Each row after the first two sets a valid TextKind, so that the run gets past the style check
  // and reaches the value under test. The last row has two negative values but expects a single
  // message.
  struct {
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
    CapturingIo capture;
    EXPECT_EQ(RunBatch(args, scratch.Path(u"dimline"), capture), kExitCheckFailed);
    EXPECT_EQ(Utf16ToUtf8(capture.errors), Utf16ToUtf8(row.message));
    EXPECT_EQ(ReadBytes(scratch.Path(u"JWC_TEMP.TXT")), kSelection);
    // Unlike a refusal, a failed check must not create the settings file, so the rejected values
    // are not stored.
    EXPECT_FALSE(HasFile(scratch.Path(u"dimline.dat")));
  }
}

TEST_F(Batch, UsageErrors) {
  WriteBytes(Exchange(), kSelection);
  // Option names are case-sensitive, and a whole-number option with other text is stopped here as
  // a usage error. A decimal option such as MarkScale=abc gets further and ends in a failed check,
  // as the test above shows.
  struct {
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
    CapturingIo capture;
    EXPECT_EQ(RunBatch(row.args, Exe(), capture), kExitUsage);
    // Only the first line is specific to the row; the usage text must follow somewhere after it.
    EXPECT_EQ(capture.errors.substr(0, capture.errors.find(u'\n')), row.firstLine);
    EXPECT_NE(capture.errors.find(UsageText()), std::u16string::npos);
  }
  // One check after the loop covers all rows, since they share the fixture's folder and none may
  // write.
  EXPECT_EQ(ReadBytes(Exchange()), kSelection);
  EXPECT_FALSE(HasFile(Dat()));
}

TEST_F(Batch, UsageNamesEveryOption) {
  const std::u16string usage = UsageText();
  for (std::u16string_view name :
       {u"StartMark", u"EndMark",  u"MarkScale", u"ArrowLen",  u"ArrowAngle",
        u"TextKind",  u"Prefix",   u"Suffix",    u"Precision", u"Rounding",
        u"ZeroShow",  u"UnitKind", u"Comma",     u"AddUnit",   u"FullWidth",
        u"DimObject", u"TextGap",  u"PointGap",  u"Overshoot", u"ReverseOverhang"}) {
    // The leading space makes a match start at a word, so a name found only inside a longer one
    // does not count.
    EXPECT_NE(usage.find(u" " + std::u16string(name)), std::u16string::npos) << Utf16ToUtf8(name);
  }
  EXPECT_EQ(usage.back(), u'\n');
}

TEST_F(Batch, SetValuesFollowTheSettingsFileRules) {
  WriteBytes(Exchange(), kSelection);
  // Out-of-range choices are adjusted rather than reported: -4 becomes style 0, which passes the
  // style check, so the run still writes its answer.
  EXPECT_EQ(Run({u"--batch", u"--set", u"TextKind=-4", u"--set", u"ZeroShow=7", u"--set",
                 u"Comma=2", u"--set", u"Suffix= (typ.)", u"--set", u"ArrowLen=3.0"}),
            kExitWritten);
  std::optional<TextFile> dat = ReadTextLines(Dat());
  ASSERT_TRUE(dat);
  EXPECT_EQ(dat->lines[4], u"0");        // raised to 0
  EXPECT_EQ(dat->lines[16], u"1");       // the last button
  EXPECT_EQ(dat->lines[18], u"1");       // ticked
  EXPECT_EQ(dat->lines[9], u" (typ.)");  // as typed
  // The number is kept as typed; 3.0 is not shortened to 3.
  EXPECT_EQ(dat->lines[13], u"3.0");
}

TEST_F(Batch, AnExchangeFileInUtf8IsAnsweredInUtf8) {
  WriteBytes(Exchange(),
             "\xEF\xBB\xBF"
             "lg0\r\nhp2 50 0\r\nhp3 25 120\r\nz3\r\n0 0 0 100\r\n");
  EXPECT_EQ(Run({u"--batch", u"--set", u"TextKind=0"}), kExitWritten);
  // Seven bytes are the three of the mark and the four of "hd" with its line end. A selection
  // without the mark is answered with "hd" at the first byte.
  EXPECT_EQ(ReadBytes(Exchange()).substr(0, 7), "\xEF\xBB\xBFhd\r\n");
}

// The built program, when it stands beside this test program (not on Windows, where it is a
// GUI program named dimline.exe).
TEST_F(Batch, TheProgramReportsThroughItsExitStatus) {
  const std::u16string program = FolderOf(ExecutablePath()) + u"dimline";
  if (!HasFile(program)) GTEST_SKIP() << "dimline is not built beside the tests";
  WriteBytes(Exchange(), kSelection);
  const std::string folder = Utf16ToUtf8(dir.Path(u""));
  // The shell writes the program's status to rc.txt with echo. std::system therefore reports on
  // the echo, and 0 is expected even when the program itself fails.
  auto run = [&](const std::string& args) {
    const std::string command = "'" + Utf16ToUtf8(program) + "' " + args + " 2>'" + folder +
                                "err.txt'; echo $? >'" + folder + "rc.txt'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string rc = ReadBytes(dir.Path(u"rc.txt"));
    while (!rc.empty() && (rc.back() == '\n' || rc.back() == '\r')) rc.pop_back();
    return rc;
  };
  const std::string common = "--folder '" + folder + "' --settings '" + folder + "d.dat'";
  // The steps build on each other: without arguments the status is 64, a missing style gives 2 and
  // leaves the selection in place, the same selection with a style gives 0, and a refused one
  // gives 3.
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
  // The previous run left its answer in the exchange file, so a new selection is needed before the
  // refusal can be tested.
  WriteBytes(Exchange(), kNoAttribute);
  EXPECT_EQ(run("--batch " + common + " --set TextKind=0"), "3");
  EXPECT_EQ(ReadBytes(Exchange()), kNoAttribute);
}

}  // namespace
}  // namespace dimline
