#include "cli/view_command.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "test_support.h"
#include "util/encoding.h"

namespace dimline {
namespace {

TEST(ViewCommandTest, ParsesFileHostFileAndOut) {
  const auto parsed = ParseViewCommand({u"a.txt", u"-o", u"a.svg", u"--before", u"host.txt"});
  ASSERT_TRUE(std::holds_alternative<ViewCommand>(parsed));
  const ViewCommand& c = std::get<ViewCommand>(parsed);
  EXPECT_EQ(c.file, u"a.txt");
  EXPECT_EQ(c.before, u"host.txt");
  EXPECT_EQ(c.out, u"a.svg");
}

TEST(ViewCommandTest, UsageErrors) {
  struct {
    std::vector<std::u16string> args;
    std::u16string why;
  } cases[] = {
      {{}, u"no FILE"},
      {{u"-o", u"x.svg"}, u"no FILE"},
      {{u"a.txt", u"b.txt"}, u"more than one FILE"},
      {{u"a.txt", u"--before"}, u"an option lacks its file name"},
      {{u"a.txt", u"-o", u"x", u"-o", u"y"}, u"an option is given twice"},
      {{u"a.txt", u"--svg"}, u"unknown option --svg"},
      {{u"--"}, u"unknown option --"},
      {{u""}, u"an empty file name"},
      {{u"a.txt", u"-o", u""}, u"an empty file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.why));
    const auto parsed = ParseViewCommand(c.args);
    ASSERT_TRUE(std::holds_alternative<std::u16string>(parsed));
    EXPECT_EQ(std::get<std::u16string>(parsed), c.why);
    // The whole command line: the reason, the usage and 64.
    const CommandResult run = RunJwcView(c.args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              u"jwcview: " + c.why + u"\nusage: jwcview FILE [--before HOSTFILE] [-o OUT.svg]\n");
  }
}

TEST(ViewCommandTest, WritesThePictureOrSaysWhatFailed) {
  test::ScratchDir dir;
  const std::u16string host = dir.Path(u"host.txt");
  const std::u16string answer = dir.Path(u"answer.txt");
  const std::u16string out = dir.Path(u"out.svg");
  test::WriteBytes(host, "hs 100 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nz3\r\n0 0 0 50\r\n");
  test::WriteBytes(answer, "hd\r\nz3\r\n0 0 0 62\r\n");

  const CommandResult written = RunViewCommand({answer, host, out});
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(written.err, u"");
  EXPECT_EQ(written.out, "") << "the picture went to OUT";
  const std::string svg = test::ReadBytes(out);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("stroke=\"#c8c8c8\""), std::string::npos) << "the host's line in grey";

  const CommandResult toStdout = RunJwcView({answer});
  EXPECT_EQ(toStdout.status, 0);
  EXPECT_EQ(toStdout.out.rfind("<?xml", 0), 0u);

  const std::u16string missing = dir.Path(u"missing.txt");
  const std::u16string unwritable = dir.Path(u"no-such-folder/out.svg");
  struct {
    ViewCommand command;
    std::string message;
  } failures[] = {
      {{missing, std::nullopt, out}, "jwcview: cannot read " + Utf16ToUtf8(missing)},
      {{answer, missing, out}, "jwcview: cannot read " + Utf16ToUtf8(missing)},
      {{answer, host, unwritable}, "jwcview: cannot write " + Utf16ToUtf8(unwritable)},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.message);
    const CommandResult failed = RunViewCommand(f.command);
    EXPECT_EQ(failed.status, 1);
    // The file layer adds the system's reason after a colon, and the message ends the line.
    const std::string message = Utf16ToUtf8(failed.err);
    EXPECT_EQ(message.substr(0, f.message.size() + 2), f.message + ": ");
    EXPECT_GT(message.size(), f.message.size() + 3);
    EXPECT_EQ(message.back(), '\n');
    EXPECT_EQ(test::ReadBytes(out), svg) << "OUT keeps what it held";
  }
}

// The host's entities are grey under an answer that replaces the selection: one whose first line,
// blanks left out, is "hd", in whatever encoding the answer came.
TEST(ViewCommandTest, TheHostsFileIsGreyUnderAnAnswerThatBeginsWithHd) {
  test::ScratchDir dir;
  const std::u16string host = dir.Path(u"host.txt");
  const std::u16string answer = dir.Path(u"answer.txt");
  test::WriteBytes(host, "z3\r\n0 0 0 50\r\n");
  const struct {
    const char* name;
    std::string answer;
    bool isGrey;
  } cases[] = {
      {"hd", "hd\r\n0 0 0 62\r\n", true},
      {"hd in UTF-8", "\xEF\xBB\xBFhd\r\n0 0 0 62\r\n", true},
      {"hd in UTF-16",
       std::string("\xFF\xFEh\0d\0\r\0\n\0"
                   "0\0 \0"
                   "0\0",
                   14),
       true},
      {"hd among blanks", "\xEF\xBB\xBF h\td\xE3\x80\x80\n0 0 0 62\n", true},
      {"hd on the second line", "z3\r\nhd\r\n0 0 0 62\r\n", false},
      {"hdx", "hdx\r\n0 0 0 62\r\n", false},
      {"h alone", "h\r\n0 0 0 62\r\n", false},
      {"an empty answer", "", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    test::WriteBytes(answer, row.answer);
    const CommandResult run = RunJwcView({answer, u"--before", host});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.find("stroke=\"#c8c8c8\"") != std::string::npos, row.isGrey);
  }
}

}  // namespace
}  // namespace dimline
