// The programs under a limit of their address space, as a user's `ulimit -v` sets it: a settings
// file of endless line ends is read within a few megabytes, one of an endless line is refused
// without reading it, a refusal while reading it names it, exchange files of endless line ends
// or of more lines than the memory holds end as their statuses say, and jwcdump ends with a
// documented status under every limit, never by an abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "alloc/child_run.h"
#include "alloc/example_run.h"
#include "cli/program_entry.h"
#include "tool/settings_file.h"

namespace {

namespace fs = std::filesystem;
using dimline::test::AnswerTheExample;
using dimline::test::Decimal;
using dimline::test::Ended;
using dimline::test::ExampleBytes;
using dimline::test::ExampleRun;
using dimline::test::Read;
using dimline::test::RunInChild;
using dimline::test::RunWithin;
using dimline::test::Scratch;
using dimline::test::Write;

constexpr unsigned long long kMiB = 1ull << 20;

// The batch run's arguments on the files of the scratch folder's run folder.
std::vector<std::string> BatchArgs(const Scratch& scratch) {
  const fs::path folder = scratch.Run();
  return {"dimline",       "--batch",    "--folder",
          folder.string(), "--settings", (folder / "dimline.dat").string(),
          "--set",         "TextKind=0"};
}

// Whether the bytes are a whole settings file as the tool saves it.
bool IsSavedSettingsFile(const std::string& bytes) {
  size_t lines = 0;
  for (size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  return bytes.starts_with("\xEF\xBB\xBF") && lines == dimline::kSettingsLineCount;
}

std::string RepeatedLine(const std::string& line, size_t count) {
  std::string text;
  text.reserve(line.size() * count);
  for (size_t i = 0; i < count; ++i) text += line;
  return text;
}

// The first `count` lines of a file, their line ends included.
std::string FirstLines(const std::string& text, size_t count) {
  size_t end = 0;
  for (size_t i = 0; i < count && end != std::string::npos; ++i) {
    end = text.find('\n', end);
    if (end != std::string::npos) ++end;
  }
  return text.substr(0, end);
}

TEST(AddressSpaceLimit, TheSettingsFileIsReadByItsLinesAndARefusalNamesIt) {
  Scratch scratch;
  const ExampleRun saved = AnswerTheExample(scratch);
  const std::string options = FirstLines(saved.settings, 22);
  const fs::path folder = scratch.Run();
  const std::string exchange = (folder / "JWC_TEMP.TXT").string();
  const std::string dat = (folder / "dimline.dat").string();
  const struct {
    const char* name;
    std::string settings;
    unsigned long long moreBytes;
    int status;
    std::string err;
    bool isAnswered;
  } rows[] = {
      // Kept one string per line end: 320 MB for these ten million.
      {"22 lines of options and ten million line ends", options + std::string(10'000'000, '\n'),
       64 * kMiB, 0, "", true},
      // A line longer than any settings file holds is refused before its text is made.
      {"a line of 100 MB", "50\r\n" + std::string(100'000'000, 'x') + "\r\n", 16 * kMiB, 1,
       "dimline: " + dat + " is not a settings file; it was left as it is\n", false},
      // The lines of a settings file, each as long as one may be, are more than the memory
      // granted: the message names the settings file, not the exchange file read before it.
      {"35 lines of 1 MiB", RepeatedLine(std::string(kMiB, 'x') + "\r\n", 35), 48 * kMiB, 1,
       "dimline: not enough memory to read " + dat + "\n", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Write(folder / "JWC_TEMP.TXT", ExampleBytes());
    Write(folder / "dimline.dat", row.settings);
    const Ended run =
        RunWithin(dimline::DimlineMain,
                  {"dimline", "--batch", "--folder", folder.string(), "--settings", dat},
                  scratch.Own(), row.moreBytes);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(Read(folder / "JWC_TEMP.TXT"), row.isAnswered ? saved.answer : ExampleBytes());
    if (!row.isAnswered) {
      EXPECT_EQ(Read(folder / "dimline.dat"), row.settings);
    }
  }
}

// Refusing any of the first allocations (the arguments, the drawing state) once let
// std::bad_alloc leave main, and the handlers themselves allocated.
TEST(AddressSpaceLimit, JwcdumpEndsWithADocumentedStatusUnderEveryLimit) {
  Scratch scratch;
  const fs::path file = scratch.Run() / "JWC_TEMP.TXT";
  Write(file, ExampleBytes());
  const Ended whole =
      RunInChild(dimline::JwcDumpMain, {"jwcdump", file.string()}, scratch.Own(), {});
  ASSERT_EQ(whole.status, 0);
  int refused = 0;
  for (unsigned long long more = 0; more <= 4 * kMiB; more += 64 * 1024) {
    SCOPED_TRACE(Decimal(static_cast<long long>(more)));
    const Ended run =
        RunWithin(dimline::JwcDumpMain, {"jwcdump", file.string()}, scratch.Own(), more);
    ASSERT_TRUE(run.exited) << run.err;
    if (run.status == 0) {
      EXPECT_EQ(run.out, whole.out);
      continue;
    }
    ++refused;
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err == "jwcdump: not enough memory\n" ||
                run.err == "jwcdump: not enough memory to read " + file.string() + "\n")
        << run.err;
  }
  EXPECT_GT(refused, 0);
}

TEST(WriteFailure, AnExchangeFileThatCannotBeReplacedSaysWhy) {
  Scratch scratch;
  const fs::path folder = scratch.Run();
  const fs::path exchange = folder / "JWC_TEMP.TXT";
  Write(exchange, ExampleBytes());
  fs::permissions(exchange, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const Ended run = RunInChild(dimline::DimlineMain,
                               {"dimline", "--batch", "--folder", folder.string(), "--settings",
                                (folder / "dimline.dat").string(), "--set", "TextKind=0"},
                               scratch.Own(), {});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "dimline: could not write " + exchange.string() + ": Permission denied\n");
  EXPECT_EQ(Read(exchange), ExampleBytes());
}

// Reserving entity room for every line end once made a file of bare line ends ask for many
// times its size, and the refusal aborted the program.
TEST(AddressSpaceLimit, AnExchangeFileOfLineEndsIsReadWithinAFewGigabytes) {
  Scratch scratch;
  {
    std::ofstream out(scratch.Run() / "JWC_TEMP.TXT", std::ios::binary);
    const std::string block(1 << 20, '\n');
    for (int i = 0; i < 200; ++i) out.write(block.data(), std::streamsize(block.size()));
  }
  const Ended run =
      RunWithin(dimline::DimlineMain, BatchArgs(scratch), scratch.Own(), 3'000'000'000ull);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "寸法補助線が選択されていませんので作図出来ません\n");
  EXPECT_TRUE(IsSavedSettingsFile(Read(scratch.Run() / "dimline.dat")));
}

// A refused allocation while reading ends as an unreadable exchange file: status 1, the file as
// the host wrote it, the settings saved.
TEST(AddressSpaceLimit, MemoryRefusedWhileReadingIsAnUnreadableExchangeFile) {
  Scratch scratch;
  const fs::path exchange = scratch.Run() / "JWC_TEMP.TXT";
  const std::string lines = RepeatedLine("1 2 3 4\n", 3'000'000);
  Write(exchange, lines);
  const Ended run = RunWithin(dimline::DimlineMain, BatchArgs(scratch), scratch.Own(), 96 * kMiB);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "JWC_TEMP.TXT を読み込めませんので作図出来ません\n"
            "dimline: not enough memory to read " +
                exchange.string() + "\n");
  EXPECT_EQ(Read(exchange), lines);
  EXPECT_TRUE(IsSavedSettingsFile(Read(scratch.Run() / "dimline.dat")));
}

}  // namespace
