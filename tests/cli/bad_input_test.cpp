// Input a hostile or careless user gives the programs: numbers beyond any sheet, shapes that
// reach beyond it, characters XML forbids, files named twice or with an empty name, a binary
// named as the settings file, files of nothing but line ends. Each row runs a command as its
// main() would and checks the status, the message, the files and the picture afterwards
// (bad_input_rows.h).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bad_input_rows.h"
#include "cli/batch.h"
#include "cli/view_command.h"
#include "io/text_files.h"
#include "test_support.h"
#include "util/encoding.h"
#include "util/files.h"

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#endif

namespace dimline {
namespace {

using namespace std::string_literals;
using test::After;
using test::BadInputFiles;
using test::BadInputRow;
using test::HostFile;
using test::kSettings;
using test::Program;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

struct Outcome {
  int status = 0;
  std::u16string message;
};

// A picture: "PNG" magic, a NUL, bytes of no encoding.
const std::string kPicture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x80\x81\xff", 20);

const std::string kSelection =
    HostFile({u"hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", u"hcw 2 2.5 3 3.5 4 5 6 7 8 10", u"lg0",
              u"ly1", u"lc2", u"lt1", u"cn3", u"hp2 50 0", u"hp3 25 120", u"z3", u"0 0 0 100"});

std::vector<std::u16string> DrawToSvg(const BadInputFiles& f) { return {f.exchange, u"-o", f.svg}; }

// The note of primitives left out, as jwcview words it.
std::function<std::u16string(const BadInputFiles&)> Note(std::u16string note) {
  return [note](const BadInputFiles&) { return note; };
}

std::u16string NoMessage(const BadInputFiles&) { return {}; }

TEST(BadInput, EachReproducerEndsAsItShould) {
  const std::string utf8 = "\xEF\xBB\xBF";
  const std::u16string tooLarge1 =
      u"jwcview: 1 primitive left out: 1 has a number too large for the sheet\n";
  const BadInputRow rows[] = {
      {.name = "an ellipse with a tilt of 1e300",
       .exchange = "ci 0 0 100 0 0 1 1e300\r\n0 0 10 10\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = Note(tooLarge1),
       .datAfter = After::Absent,
       .pictureHolds = "<polyline points="},
      {.name = "a circle whose radius and ratio are 1e300",
       .exchange = "ci 0 0 1e300 0 0 1e300 0\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = Note(u"jwcview: 1 primitive left out: 1 has a number that is not finite\n"),
       .datAfter = After::Absent,
       .pictureHolds = "<svg "},
      {.name = "an exchange file whose first byte is NUL, then 3 MiB without a line end",
       .exchange = std::string(1, '\0') + std::string(3 << 20, 'x'),
       .dat = kSettings,
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             return f.Batch({u"--set", u"TextKind=0"});
           },
       .status = kExitRefused,
       .errors =
           [](const BadInputFiles&) {
             return std::u16string(u"寸法補助線が選択されていませんので作図出来ません\n");
           },
       .datAfter = After::Saved},
      {.name = "U+FFFE and U+FFFF in a text and a font name",
       .exchange = utf8 + "cn\"$<F\xEF\xBF\xBE>\r\nch 0 0 1 0 \"a\xEF\xBF\xBE"
                          "b\xEF\xBF\xBF"
                          "c\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = NoMessage,
       .datAfter = After::Absent,
       .pictureHolds = "a\xEF\xBF\xBD"
                       "b\xEF\xBF\xBD"
                       "c</text>"},
      {.name = "-o naming FILE",
       .exchange = "0 0 10 10\r\n",
       .program = Program::View,
       .args =
           [](const BadInputFiles& f) {
             return std::vector{f.exchange, u"-o"s, f.exchange};
           },
       .status = kExitUsage,
       .errors =
           [](const BadInputFiles& f) {
             return u"jwcview: OUT is the file drawn: " + f.exchange + u"\n" + ViewUsageText();
           },
       .datAfter = After::Absent},
      {.name = "-o naming HOSTFILE, spelt otherwise",
       .exchange = "0 0 10 10\r\n",
       .program = Program::View,
       .args =
           [](const BadInputFiles& f) {
             return std::vector{f.exchange, u"--before"s, f.host, u"-o"s,
                                f.dir.Path(u"./host.txt")};
           },
       .status = kExitUsage,
       .errors =
           [](const BadInputFiles& f) {
             return u"jwcview: OUT is the host's file: " + f.dir.Path(u"./host.txt") + u"\n" +
                    ViewUsageText();
           },
       .datAfter = After::Absent},
      {.name = "--settings naming a picture",
       .exchange = kSelection,
       .dat = kPicture,
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitFileFailed,
       .errors =
           [](const BadInputFiles& f) {
             return u"dimline: " + f.dat + u" is not a settings file; it was left as it is\n";
           }},
      {.name = "--settings naming bytes UTF-8 rejects",
       .exchange = kSelection,
       .dat = utf8 + "50\r\n\xC0\xAF\r\n",
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitFileFailed,
       .errors =
           [](const BadInputFiles& f) {
             return u"dimline: " + f.dat + u" is not a settings file; it was left as it is\n";
           }},
      // A line's text is made only once the whole file is known to be a settings file.
      {.name = "--settings naming a file with a line over 1 MiB",
       .exchange = kSelection,
       .dat = "50\r\n" + std::string((size_t{1} << 20) + 1, 'x') + "\r\n",
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitFileFailed,
       .errors =
           [](const BadInputFiles& f) {
             return u"dimline: " + f.dat + u" is not a settings file; it was left as it is\n";
           }},
      {.name = "--settings naming UTF-16 with a line over 1 MiB",
       .exchange = kSelection,
       .dat = "\xFF\xFE" + std::string((size_t{1} << 20) + 2, 'x'),
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitFileFailed,
       .errors =
           [](const BadInputFiles& f) {
             return u"dimline: " + f.dat + u" is not a settings file; it was left as it is\n";
           }},
      {.name = "a prefix of 1 MiB is still a settings line",
       .exchange = kSelection,
       .dat = "50\r\n50\r\n0\r\n0\r\n0\r\n3\r\n2\r\n1\r\n" + std::string(size_t{1} << 20, 'x') +
              "\r\n",
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitWritten,
       .errors = NoMessage,
       .exchangeAfter = After::Answer,
       .datAfter = After::Saved},
      {.name = "a settings file with a UTF-16 mark is still read and saved",
       .exchange = kSelection,
       .dat = std::string("\xFF\xFE"
                          "5\0"
                          "0\0\r\0\n\0",
                          10),
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             return f.Batch({u"--set", u"TextKind=0"});
           },
       .status = kExitWritten,
       .errors = NoMessage,
       .exchangeAfter = After::Answer,
       .datAfter = After::Saved},
      {.name = "a line from -1e308 to 1e308 beside one of 100",
       .exchange = "-1e308 -1e308 1e308 1e308\r\n0 0 100 100\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = Note(tooLarge1),
       .datAfter = After::Absent,
       .pictureHolds = "<polyline points=\"48.21,806.3 806.3,48.21\""},
      {.name = "a layer group whose scale ratio overflows",
       .exchange = "hs 1e300 1e-9 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg1\r\n0 0 1 1\r\nlg0\r\n"
                   "1e300 1e300 2e300 2e300\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = Note(
           u"jwcview: 2 primitives left out: 1 has a number that is not finite, 1 has a number "
           u"too large for the sheet\n"),
       .datAfter = After::Absent,
       .pictureHolds = "width=\"900\" height=\"900\""},
      // Each number of these lies within the sheet's limit, but not what they cover.
      {.name = "two circles reaching beyond the sheet beside a line of 100",
       .exchange = "ci 1e15 0 1e15\r\nci -1e15 0 1e15\r\n0 0 100 100\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = Note(u"jwcview: 2 primitives left out: 2 have a number too large for the sheet\n"),
       .datAfter = After::Absent,
       .pictureHolds = "<polyline points=\"48.21,806.3 806.3,48.21\""},
      {.name = "a text at 1e15 in a style 1e14 high beside a line of 100",
       .exchange = "cn0 1e14 1e14 0 2\r\nch 1e15 0 1 0 \"big\r\n0 0 100 100\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = Note(tooLarge1),
       .datAfter = After::Absent,
       .pictureHolds = "<polyline points=\"48.21,806.3 806.3,48.21\""},
      {.name = "a round marker at 1e15 beside a line of 100",
       .exchange = "pt 1e15 0 1 0 3\r\n0 0 100 100\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = Note(tooLarge1),
       .datAfter = After::Absent,
       .pictureHolds = "<polyline points=\"48.21,806.3 806.3,48.21\""},
      // The scale bar is the picture's guide: one that would reach beyond the sheet is not drawn,
      // and nothing drawn is said to be left out.
      {.name = "a line at the sheet's lower limit, with no room for the scale bar below it",
       .exchange = "0 -1e15 100 -1e15\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = NoMessage,
       .datAfter = After::Absent,
       .pictureHolds = "<polyline points=\"48.21,"},
      {.name = "a paper of 1e14, whose scale bar would be 1e15 long",
       .exchange = "hs 1e14 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n0 0 100 100\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = NoMessage,
       .datAfter = After::Absent,
       .pictureHolds = "<polyline points="},
      // An empty name is a usage error, as it is for dimline: nothing is read or written.
      {.name = "an empty FILE",
       .exchange = "0 0 10 10\r\n",
       .program = Program::View,
       .args =
           [](const BadInputFiles& f) {
             return std::vector{u""s, u"-o"s, f.svg};
           },
       .status = kExitUsage,
       .errors = Note(u"jwcview: an empty file name\n" + ViewUsageText()),
       .datAfter = After::Absent},
      {.name = "an empty OUT",
       .exchange = "0 0 10 10\r\n",
       .program = Program::View,
       .args =
           [](const BadInputFiles& f) {
             return std::vector{f.exchange, u"-o"s, u""s};
           },
       .status = kExitUsage,
       .errors = Note(u"jwcview: an empty file name\n" + ViewUsageText()),
       .datAfter = After::Absent},
      {.name = "an empty HOSTFILE",
       .exchange = "0 0 10 10\r\n",
       .program = Program::View,
       .args =
           [](const BadInputFiles& f) {
             return std::vector{f.exchange, u"--before"s, u""s, u"-o"s, f.svg};
           },
       .status = kExitUsage,
       .errors = Note(u"jwcview: an empty file name\n" + ViewUsageText()),
       .datAfter = After::Absent},
  };
  for (const BadInputRow& row : rows) {
    SCOPED_TRACE(row.name);
    test::RunBadInputRow(row);
  }
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define DIMLINE_LIMITS_MEMORY 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#undef DIMLINE_LIMITS_MEMORY
#endif
#endif

#if DIMLINE_LIMITS_MEMORY
// The batch run in a child process whose address space is limited to `limitBytes` more than it
// uses already; the status and the messages come back through a pipe.
Outcome RunBatchWithin(const std::vector<std::u16string>& args, const std::u16string& exe,
                       unsigned long long limitBytes) {
  int fds[2];
  if (pipe(fds) != 0) return {-1, u"no pipe"};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    unsigned long long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const auto used = pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
    const rlimit limit{used + limitBytes, used + limitBytes};
    setrlimit(RLIMIT_AS, &limit);
    const CommandResult result = RunBatch(args, exe);
    const std::string report = std::to_string(result.status) + "\n" + Utf16ToUtf8(result.err);
    if (write(fds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, size_t(n));
  close(fds[0]);
  int wstatus = 0;
  waitpid(child, &wstatus, 0);
  if (!WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) {
    return {-1, u"the child ended abnormally: " + Utf8ToUtf16(std::to_string(wstatus)).value()};
  }
  const size_t nl = report.find('\n');
  return {std::stoi(report.substr(0, nl)), Utf8ToUtf16(report.substr(nl + 1)).value()};
}

// Reserving entity room for every line end once made a file of bare line ends ask for many
// times its size, and the refusal aborted the program.
TEST(BadInput, AFileOfLineEndsIsReadWithinAFewGigabytes) {
  ScratchDir dir;
  const std::u16string exchange = dir.Path(u"JWC_TEMP.TXT");
  {
    std::ofstream out(dir.Native() + "/JWC_TEMP.TXT", std::ios::binary);
    const std::string block(1 << 20, '\n');
    for (int i = 0; i < 200; ++i) out.write(block.data(), std::streamsize(block.size()));
  }
  const Outcome got =
      RunBatchWithin({u"--batch", u"--set", u"TextKind=0"}, dir.Path(u"dimline"), 3'000'000'000ull);
  EXPECT_EQ(got.status, kExitRefused);
  EXPECT_EQ(got.message, u"寸法補助線が選択されていませんので作図出来ません\n");
  EXPECT_TRUE(HasFile(dir.Path(u"dimline.dat")));
}

// A refused allocation while reading ends as an unreadable exchange file: status 1, the file as
// the host wrote it, the settings saved.
TEST(BadInput, MemoryRefusedWhileReadingIsAnUnreadableFile) {
  ScratchDir dir;
  std::string lines;
  for (int i = 0; i < 3'000'000; ++i) lines += "1 2 3 4\n";
  WriteBytes(dir.Path(u"JWC_TEMP.TXT"), lines);
  const Outcome got =
      RunBatchWithin({u"--batch", u"--set", u"TextKind=0"}, dir.Path(u"dimline"), 96ull << 20);
  EXPECT_EQ(got.status, kExitFileFailed);
  EXPECT_EQ(got.message,
            u"JWC_TEMP.TXT を読み込めませんので作図出来ません\n"
            u"dimline: not enough memory to read " +
                dir.Path(u"JWC_TEMP.TXT") + u"\n");
  EXPECT_EQ(ReadBytes(dir.Path(u"JWC_TEMP.TXT")), lines);
  test::ExpectAfter(dir.Path(u"dimline.dat"), After::Saved, {});
}
#endif

}  // namespace
}  // namespace dimline
