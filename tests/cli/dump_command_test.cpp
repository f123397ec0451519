#include "cli/dump_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/jg_dump.h"
#include "test_support.h"
#include "util/ansi_code_page.h"
#include "util/encoding.h"

namespace dimline {
namespace {

using test::AnsiIsCp932;
using test::DataPath;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// The example a host writes and a selection with a record of every kind print exactly the JSON
// kept beside them; a field written under another key or from another member shows here.
TEST(JwcDump, PrintsTheKeptJsonForTheExampleAndEveryKind) {
  if (!AnsiIsCp932()) GTEST_SKIP() << test::kNotCp932;
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"../../examples/JWC_TEMP.TXT", "jwcdump/example.json"},
      {"jwcdump/every_kind.txt", "jwcdump/every_kind.json"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.input);
    const CommandResult run = RunJwcDump({DataPath(row.input)});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, u"");
    EXPECT_EQ(run.out, ReadBytes(DataPath(row.expected)));
  }
}

TEST(JwcDump, JsonStringEscapes) {
  const struct {
    std::u16string_view text;
    std::string json;
  } cases[] = {
      {u"", R"("")"},
      {u"plain", R"("plain")"},
      {u"say \"hi\"", R"("say \"hi\"")"},
      {u"C:\\jww\\a.jww", R"("C:\\jww\\a.jww")"},
      {u"a\nb\rc\td", R"("a\nb\rc\td")"},
      {std::u16string_view(u"\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {u"\x7f", "\"\x7f\""},  // DEL is no control character for JSON
      {u"/", R"("/")"},
      {u"寸法", "\"\xE5\xAF\xB8\xE6\xB3\x95\""},
      {u"\U0001F600", "\"\xF0\x9F\x98\x80\""},                      // astral: one 4-byte sequence
      {std::u16string_view(u"a\xD800z", 3), "\"a\xEF\xBF\xBDz\""},  // lone high surrogate
      {std::u16string_view(u"\xDC00", 1), "\"\xEF\xBF\xBD\""},      // lone low surrogate
      {std::u16string_view(u"\xDC00\xD800", 2), "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},  // reversed pair
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.json);
    EXPECT_EQ(JsonString(row.text), row.json);
  }
}

// A file that was not read is a failure: nothing on the output, the reason on the error output
// and status 1, so that a script calling the tool sees it.
TEST(JwcDump, UnreadFilesAreErrorsWithTheirReason) {
  ScratchDir dir;
  std::filesystem::create_directory(std::filesystem::path(dir.Path(u"folder")));
  const std::u16string unreadable = dir.Path(u"unreadable.txt");
  WriteBytes(unreadable, "hk 0\r\n");
  std::filesystem::permissions(std::filesystem::path(unreadable), std::filesystem::perms::none);
  // The owner of every file (root) and Windows read it all the same.
  const bool canDenyReading = !std::ifstream(std::filesystem::path(unreadable)).is_open();
  // The reason comes from the file layer; the system words its own errors, so those rows check
  // only that a reason is given.
  const struct {
    std::u16string path;
    std::string reason;  // empty: the system's words
    bool isPossible;
  } cases[] = {
      {dir.Path(u"missing.txt"), "", true},
      {dir.Path(u"folder"), "it is a folder", true},
      {unreadable, "", canDenyReading},
      {DataPath("reader/invalid_cp932.txt"), "its line 2 is not text in its encoding",
       AnsiIsCp932()},
  };
  for (const auto& row : cases) {
    const std::string path = Utf16ToUtf8(row.path);
    SCOPED_TRACE(path);
    if (!row.isPossible) continue;
    const CommandResult run = RunJwcDump({row.path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::string head = "jwcdump: cannot read " + path + ": ";
    const std::string err = Utf16ToUtf8(run.err);
    if (row.reason.empty()) {
      EXPECT_EQ(err.substr(0, head.size()), head);
      EXPECT_GT(err.size(), head.size() + 1);
      EXPECT_EQ(err.back(), '\n');
    } else {
      EXPECT_EQ(err, head + row.reason + "\n");
    }
  }
}

// As for the other programs, an argument that begins with "-" is an option ("--" too, which
// does not end the options here), and an empty name names no file.
TEST(JwcDump, UsageErrors) {
  const std::u16string usage = u"usage: jwcdump FILE\n";
  const struct {
    std::vector<std::u16string> args;
    std::u16string err;
  } cases[] = {
      {{}, usage},
      {{DataPath("jwcdump/every_kind.txt"), DataPath("jwcdump/every_kind.txt")}, usage},
      {{u"--"}, u"jwcdump: unknown option --\n" + usage},
      {{u"-x"}, u"jwcdump: unknown option -x\n" + usage},
      {{u""}, u"jwcdump: an empty file name\n" + usage},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(row.err));
    const CommandResult run = RunJwcDump(row.args);
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, row.err);
  }
}

}  // namespace
}  // namespace dimline
