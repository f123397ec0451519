// The programs under a limit of their address space, as a user's `ulimit -v` sets it: a settings
// file of endless line ends is read within a few megabytes, a refusal while reading it names it,
// and jwcdump ends with a documented status under every limit, never by an abort.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc/child_run.h"
#include "cli/program_entry.h"

namespace {

namespace fs = std::filesystem;
using dimline::test::Decimal;
using dimline::test::Ended;
using dimline::test::Entry;
using dimline::test::Read;
using dimline::test::RunInChild;
using dimline::test::Scratch;
using dimline::test::Write;

// The bytes the process's address space holds now.
unsigned long long AddressSpaceInUse() {
  char text[64] = {};
  const int fd = ::open("/proc/self/statm", O_RDONLY);
  if (fd < 0) return 0;
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  unsigned long long pages = 0;
  if (n > 0) std::from_chars(text, text + n, pages);
  return pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
}

// Runs the entry in a child whose address space may grow by `moreBytes` at most.
Ended RunWithin(const Entry& entry, const std::vector<std::string>& args, const fs::path& own,
                unsigned long long moreBytes) {
  return RunInChild(entry, args, own,
                    {[moreBytes] {
                       const unsigned long long limit = AddressSpaceInUse() + moreBytes;
                       const rlimit bound{limit, limit};
                       ::setrlimit(RLIMIT_AS, &bound);
                     },
                     {}});
}

std::string ExampleBytes() { return Read(fs::path(DIMLINE_SOURCE_DIR) / "examples/JWC_TEMP.TXT"); }

constexpr unsigned long long kMiB = 1ull << 20;

// The settings the example's run saves, and its answer, from a run without a limit.
struct Saved {
  std::string settings;
  std::string answer;
};

Saved AnswerTheExample(const Scratch& scratch) {
  const fs::path folder = scratch.Run();
  Write(folder / "JWC_TEMP.TXT", ExampleBytes());
  RunInChild(dimline::DimlineMain,
             {"dimline", "--batch", "--folder", folder.string(), "--settings",
              (folder / "dimline.dat").string(), "--set", "TextKind=0"},
             scratch.Own(), {});
  return {Read(folder / "dimline.dat"), Read(folder / "JWC_TEMP.TXT")};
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
  const Saved saved = AnswerTheExample(scratch);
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
      // Named the exchange file, which had been read.
      {"one line longer than the memory granted", std::string(64 * kMiB, 'x'), 48 * kMiB, 1,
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

}  // namespace
