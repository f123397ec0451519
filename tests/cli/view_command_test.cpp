#include "view/view_command.h"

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
    std::string why;
  } cases[] = {
      {{}, "no FILE"},
      {{u"-o", u"x.svg"}, "no FILE"},
      {{u"a.txt", u"b.txt"}, "more than one FILE"},
      {{u"a.txt", u"--before"}, "an option lacks its file name"},
      {{u"a.txt", u"-o", u"x", u"-o", u"y"}, "an option is given twice"},
      {{u"a.txt", u"--svg"}, "unknown option --svg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const auto parsed = ParseViewCommand(c.args);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_EQ(std::get<std::string>(parsed), c.why);
  }
}

TEST(ViewCommandTest, WritesThePictureOrSaysWhatFailed) {
  test::ScratchDir dir;
  const std::u16string host = dir.Path(u"host.txt");
  const std::u16string answer = dir.Path(u"answer.txt");
  const std::u16string out = dir.Path(u"out.svg");
  test::WriteBytes(host, "hs 100 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nz3\r\n0 0 0 50\r\n");
  test::WriteBytes(answer, "hd\r\nz3\r\n0 0 0 62\r\n");

  ViewOutcome written = RunViewCommand({answer, host, out});
  EXPECT_EQ(written.exitCode, 0);
  EXPECT_EQ(written.message, "");
  const std::string svg = test::ReadBytes(out);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("stroke=\"#c8c8c8\""), std::string::npos) << "the host's line in grey";

  ViewOutcome toStdout = RunViewCommand({answer, std::nullopt, std::nullopt});
  EXPECT_EQ(toStdout.exitCode, 0);
  EXPECT_EQ(toStdout.svg.rfind("<?xml", 0), 0u);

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
    const ViewOutcome failed = RunViewCommand(f.command);
    EXPECT_EQ(failed.exitCode, 1);
    // The file layer adds the system's reason after a colon.
    EXPECT_EQ(failed.message.substr(0, f.message.size() + 2), f.message + ": ");
    EXPECT_GT(failed.message.size(), f.message.size() + 2);
    EXPECT_EQ(test::ReadBytes(out), svg) << "OUT keeps what it held";
  }
}

}  // namespace
}  // namespace dimline
