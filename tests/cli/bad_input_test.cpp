// Input a hostile or careless user gives the three programs: numbers beyond any sheet, characters
// XML forbids, files named twice, a binary named as the settings file, files of nothing but line
// ends. Each row runs a command as its main() would and checks the status, the message and the
// files afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "cli/batch.h"
#include "cli/view_command.h"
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

using test::HostFile;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

struct Outcome {
  int status = 0;
  std::u16string message;
};

Outcome RunJwcview(const std::vector<std::u16string>& args) {
  const CommandResult result = RunJwcView(args);
  return {result.status, result.err};
}

// Whether every number of the picture is a plain decimal with at most two decimals, every colour
// #rrggbb, and no character XML forbids is in it; the first fault found otherwise.
std::string PictureFault(const std::string& svg) {
  for (size_t i = 0; i < svg.size(); ++i) {
    const auto b = static_cast<unsigned char>(svg[i]);
    if (b < 0x20 && b != '\n') return "control byte at " + std::to_string(i);
  }
  if (svg.find("\xEF\xBF\xBE") != std::string::npos) return "U+FFFE";
  if (svg.find("\xEF\xBF\xBF") != std::string::npos) return "U+FFFF";
  static const std::regex attribute(R"(([A-Za-z:-]+)="([^"]*)\")");
  static const std::regex number(R"(-?[0-9]+(\.[0-9]{1,2})?)");
  static const std::regex colour(R"(#[0-9a-f]{6}|none)");
  static const std::regex separators(R"([ ,()]+)");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), attribute);
       it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    const std::string value = (*it)[2];
    if (name == "fill" || name == "stroke") {
      if (!std::regex_match(value, colour)) return name + "=" + value;
      continue;
    }
    if (name == "font-family" || name == "xmlns" || name == "version" || name == "encoding" ||
        name == "lengthAdjust" || name == "xml:space" || name.starts_with("stroke-line")) {
      continue;
    }
    std::string numbers = value;
    if (name == "transform") {
      if (!numbers.starts_with("rotate(")) return "transform=" + value;
      numbers = numbers.substr(7);
    }
    if ((name == "width" || name == "height") && value == "100%") continue;
    for (auto part = std::sregex_token_iterator(numbers.begin(), numbers.end(), separators, -1);
         part != std::sregex_token_iterator(); ++part) {
      const std::string text = *part;
      if (!text.empty() && !std::regex_match(text, number)) return name + "=" + value;
    }
  }
  return {};
}

enum class After { Unchanged, Answer, Saved };

struct Files {
  ScratchDir dir;
  std::u16string exchange = dir.Path(u"JWC_TEMP.TXT");
  std::u16string host = dir.Path(u"host.txt");
  std::u16string dat = dir.Path(u"s.dat");
  std::u16string svg = dir.Path(u"out.svg");
};

// A picture: "PNG" magic, a NUL, bytes of no encoding.
const std::string kPicture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x80\x81\xff", 20);

const std::string kSettings =
    "50\r\n50\r\n0\r\n0\r\n0\r\n0\r\n2\r\n1\r\n\r\n\r\n0.5\r\n2\r\n2\r\n3\r\n15\r\n2\r\n0\r\n0\r\n"
    "0\r\n0\r\n0\r\n0\r\n";

const std::string kSelection =
    HostFile({u"hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", u"hcw 2 2.5 3 3.5 4 5 6 7 8 10", u"lg0",
              u"ly1", u"lc2", u"lt1", u"cn3", u"hp2 50 0", u"hp3 25 120", u"z3", u"0 0 0 100"});

TEST(BadInput, EachReproducerEndsAsItShould) {
  const std::string utf8 = "\xEF\xBB\xBF";
  struct Row {
    const char* name;
    std::string exchange;  // JWC_TEMP.TXT, or FILE of jwcview
    std::string dat;       // the settings file; empty for none
    bool isView;           // jwcview, else dimline --batch
    std::function<std::vector<std::u16string>(const Files&)> args;
    int status;
    std::function<std::u16string(const Files&)> message;
    After exchangeAfter;
    After datAfter;
    const char* pictureHolds;  // a text the picture holds; nullptr for no picture
  } rows[] = {
      {"1 an ellipse with a tilt of 1e300", "ci 0 0 100 0 0 1 1e300\r\n0 0 10 10\r\n", "", true,
       [](const Files& f) {
         return std::vector<std::u16string>{f.exchange, u"-o", f.svg};
       },
       0,
       [](const Files&) {
         return std::u16string(
             u"jwcview: 1 primitive left out: 1 has a number too large for the sheet\n");
       },
       After::Unchanged, After::Unchanged, "<polyline points="},
      {"1 radius and ratio of 1e300", "ci 0 0 1e300 0 0 1e300 0\r\n", "", true,
       [](const Files& f) {
         return std::vector<std::u16string>{f.exchange, u"-o", f.svg};
       },
       0,
       [](const Files&) {
         return std::u16string(
             u"jwcview: 1 primitive left out: 1 has a number that is not finite\n");
       },
       After::Unchanged, After::Unchanged, "<svg "},
      {"2 a file whose first byte is NUL, then no line end",
       std::string(1, '\0') + std::string(3 << 20, 'x'), kSettings, false,
       [](const Files& f) {
         return std::vector<std::u16string>{u"--batch", u"--folder", f.dir.Path(u""), u"--settings",
                                            f.dat,      u"--set",    u"TextKind=0"};
       },
       kExitRefused,
       [](const Files&) {
         return std::u16string(u"寸法補助線が選択されていませんので作図出来ません\n");
       },
       After::Unchanged, After::Saved, nullptr},
      {"3 U+FFFE and U+FFFF in a text and a font name",
       utf8 + "cn\"$<F\xEF\xBF\xBE>\r\nch 0 0 1 0 \"a\xEF\xBF\xBE"
              "b\xEF\xBF\xBF"
              "c\r\n",
       "", true,
       [](const Files& f) {
         return std::vector<std::u16string>{f.exchange, u"-o", f.svg};
       },
       0, [](const Files&) { return std::u16string(); }, After::Unchanged, After::Unchanged,
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"
       "c</text>"},
      {"4 -o naming FILE", "0 0 10 10\r\n", "", true,
       [](const Files& f) {
         return std::vector<std::u16string>{f.exchange, u"-o", f.exchange};
       },
       kExitUsage,
       [](const Files& f) {
         return u"jwcview: OUT is the file drawn: " + f.exchange + u"\n" + ViewUsageText();
       },
       After::Unchanged, After::Unchanged, nullptr},
      {"4 -o naming HOSTFILE, spelt otherwise", "0 0 10 10\r\n", "", true,
       [](const Files& f) {
         return std::vector<std::u16string>{f.exchange, u"--before", f.host, u"-o",
                                            f.dir.Path(u"./host.txt")};
       },
       kExitUsage,
       [](const Files& f) {
         return u"jwcview: OUT is the host's file: " + f.dir.Path(u"./host.txt") + u"\n" +
                ViewUsageText();
       },
       After::Unchanged, After::Unchanged, nullptr},
      {"5 --settings naming a picture", kSelection, kPicture, false,
       [](const Files& f) {
         return std::vector<std::u16string>{u"--batch", u"--folder", f.dir.Path(u""), u"--settings",
                                            f.dat};
       },
       kExitFileFailed,
       [](const Files& f) {
         return u"dimline: " + f.dat + u" is not a settings file; it was left as it is\n";
       },
       After::Unchanged, After::Unchanged, nullptr},
      {"5 --settings naming bytes UTF-8 rejects", kSelection, utf8 + "50\r\n\xC0\xAF\r\n", false,
       [](const Files& f) {
         return std::vector<std::u16string>{u"--batch", u"--folder", f.dir.Path(u""), u"--settings",
                                            f.dat};
       },
       kExitFileFailed,
       [](const Files& f) {
         return u"dimline: " + f.dat + u" is not a settings file; it was left as it is\n";
       },
       After::Unchanged, After::Unchanged, nullptr},
      {"5 a settings file with a UTF-16 mark is still read and saved", kSelection,
       std::string("\xFF\xFE"
                   "5\0"
                   "0\0\r\0\n\0",
                   10),
       false,
       [](const Files& f) {
         return std::vector<std::u16string>{u"--batch", u"--folder", f.dir.Path(u""), u"--settings",
                                            f.dat,      u"--set",    u"TextKind=0"};
       },
       kExitWritten, [](const Files&) { return std::u16string(); }, After::Answer, After::Saved,
       nullptr},
      {"6 a line from -1e308 to 1e308 beside one of 100",
       "-1e308 -1e308 1e308 1e308\r\n0 0 100 100\r\n", "", true,
       [](const Files& f) {
         return std::vector<std::u16string>{f.exchange, u"-o", f.svg};
       },
       0,
       [](const Files&) {
         return std::u16string(
             u"jwcview: 1 primitive left out: 1 has a number too large for the sheet\n");
       },
       After::Unchanged, After::Unchanged, "<polyline points=\"48.21,806.3 806.3,48.21\""},
      {"6 a layer group whose scale ratio overflows",
       "hs 1e300 1e-9 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg1\r\n0 0 1 1\r\nlg0\r\n"
       "1e300 1e300 2e300 2e300\r\n",
       "", true,
       [](const Files& f) {
         return std::vector<std::u16string>{f.exchange, u"-o", f.svg};
       },
       0,
       [](const Files&) {
         return std::u16string(
             u"jwcview: 2 primitives left out: 1 has a number that is not finite, 1 has a number "
             u"too large for the sheet\n");
       },
       After::Unchanged, After::Unchanged, "width=\"900\" height=\"900\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Files f;
    WriteBytes(f.exchange, row.exchange);
    WriteBytes(f.host, "0 0 5 5\r\n");
    if (!row.dat.empty()) WriteBytes(f.dat, row.dat);
    Outcome got;
    if (row.isView) {
      got = RunJwcview(row.args(f));
    } else {
      const CommandResult result = RunBatch(row.args(f), f.dir.Path(u"dimline"));
      got.status = result.status;
      got.message = result.err;
    }
    EXPECT_EQ(got.status, row.status);
    EXPECT_EQ(got.message, row.message(f));
    const std::string exchange = ReadBytes(f.exchange);
    if (row.exchangeAfter == After::Unchanged) {
      EXPECT_EQ(exchange, row.exchange);
    } else {
      EXPECT_TRUE(exchange.starts_with("hd\r\n"));
    }
    EXPECT_EQ(ReadBytes(f.host), "0 0 5 5\r\n");
    if (!row.dat.empty() || row.datAfter == After::Saved) {
      const std::optional<TextFile> dat = ReadTextLines(f.dat);
      if (row.datAfter == After::Unchanged) {
        EXPECT_EQ(ReadBytes(f.dat), row.dat);
      } else {
        ASSERT_TRUE(dat);
        EXPECT_EQ(dat->lines.size(), 34u);
      }
    }
    EXPECT_EQ(HasFile(f.svg), row.pictureHolds != nullptr);
    if (row.pictureHolds) {
      const std::string svg = ReadBytes(f.svg);
      EXPECT_EQ(PictureFault(svg), "");
      EXPECT_NE(svg.find(row.pictureHolds), std::string::npos) << svg;
      EXPECT_TRUE(svg.ends_with("</svg>\n"));
    }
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
  const std::optional<TextFile> dat = ReadTextLines(dir.Path(u"dimline.dat"));
  ASSERT_TRUE(dat);
  EXPECT_EQ(dat->lines.size(), 34u);
}
#endif

}  // namespace
}  // namespace dimline
