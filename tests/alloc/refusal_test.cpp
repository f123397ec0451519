// Every allocation of a run refused in turn. The program replaces operator new (and the opening of
// the character converters) with one that refuses the N-th allocation of a run, either once (a
// passing shortage) or from N on (a lasting one), and runs each program in a child process for
// every N until a run no longer allocates that many. Each run must end with a documented status
// and message, leave the files it was given either as they were or whole, and leave no temporary
// file, partial picture or partial dump behind.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "alloc/child_run.h"
#include "alloc/example_run.h"
#include "cli/program_entry.h"
#include "host/jg_data.h"
#include "tool/settings_file.h"
#include "util/encoding.h"

namespace {

// The refusing allocator's state; the child process arms it around one run.
struct Refusal {
  bool isArmed = false;
  bool isLasting = false;
  long long refuseAt = 0;  // 0: refuse nothing
  long long count = 0;     // allocations asked for since arming
  bool hasRefused = false;
};
Refusal gRefusal;

// Whether the next allocation is refused; counts it.
bool RefuseNext() {
  if (!gRefusal.isArmed) return false;
  const long long n = ++gRefusal.count;
  const bool refuse = gRefusal.refuseAt > 0 &&
                      (n == gRefusal.refuseAt || (gRefusal.isLasting && n > gRefusal.refuseAt));
  if (refuse) gRefusal.hasRefused = true;
  return refuse;
}

void* Allocate(size_t n) noexcept { return RefuseNext() ? nullptr : std::malloc(n == 0 ? 1 : n); }

void* AllocateAligned(size_t n, std::align_val_t al) noexcept {
  if (RefuseNext()) return nullptr;
  const auto align = static_cast<size_t>(al);
  return std::aligned_alloc(align, (n + align - 1) / align * align);
}

}  // namespace

void* operator new(size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(size_t n, std::align_val_t al) {
  if (void* p = AllocateAligned(n, al)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n, std::align_val_t al) {
  if (void* p = AllocateAligned(n, al)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

// Opening a converter allocates the system's tables: it is refused like an allocation.
extern "C" iconv_t iconv_open(const char* to, const char* from) {
  using Open = iconv_t (*)(const char*, const char*);
  static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "iconv_open"));
  if (RefuseNext()) {
    errno = ENOMEM;
    return reinterpret_cast<iconv_t>(-1);
  }
  return real(to, from);
}

namespace {

namespace fs = std::filesystem;
using dimline::test::AnswerTheExample;
using dimline::test::Decimal;
using dimline::test::Ended;
using dimline::test::Entry;
using dimline::test::ExampleBytes;
using dimline::test::Read;
using dimline::test::RunInChild;
using dimline::test::Scratch;
using dimline::test::Write;

// Runs `entry` on the arguments in a child whose N-th allocation (and, lasting, every later one)
// is refused; refuseAt 0 refuses nothing.
Ended RunRefusing(const Entry& entry, const std::vector<std::string>& args, const fs::path& own,
                  long long refuseAt, bool isLasting) {
  return RunInChild(entry, args, own,
                    {[refuseAt, isLasting] {
                       gRefusal = Refusal{true, isLasting, refuseAt, 0, false};
                     },
                     [] {
                       gRefusal.isArmed = false;
                       return std::array<long long, 2>{gRefusal.count, gRefusal.hasRefused ? 1 : 0};
                     }});
}

// The files of a run's folder by name.
using Files = std::map<std::string, std::string>;

Files ReadFolder(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = Read(entry.path());
  }
  return files;
}

// What a refused run is checked against: the files it was given, and the outputs and files of
// the run that was refused nothing.
struct Reference {
  Files given;
  Ended whole;
  Files written;
};

// One program run to refuse memory to: how to start it, the files of its folder, and the check of
// one refused run, which says what was wrong (nothing when it ended soundly).
struct Case {
  std::string name;
  Entry entry;
  std::vector<std::string> args;
  Files files;
  std::function<std::string(const Ended& run, const Reference& ref, const Files& now)> check;
};

void Prepare(const fs::path& folder, const Files& files) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& [name, bytes] : files) Write(folder / name, bytes);
}

// The message lines of standard error that are not among `allowed`, or a note when there are none.
std::string UnknownMessages(const std::string& err, const std::vector<std::string>& allowed) {
  if (err.empty()) return "no message";
  std::string unknown;
  for (size_t at = 0; at < err.size();) {
    size_t end = err.find('\n', at);
    end = end == std::string::npos ? err.size() : end + 1;
    const std::string line = err.substr(at, end - at);
    bool isKnown = false;
    for (const std::string& a : allowed) isKnown = isKnown || a + "\n" == line;
    if (!isKnown) unknown += line;
    at = end;
  }
  return unknown.empty() ? "" : "unexpected message: " + unknown;
}

// Runs the case refused nothing, then refused at every allocation in both modes, until a run asks
// for fewer allocations; returns the number of refusal points tried.
long long RefuseEveryAllocation(const Case& c, const Scratch& scratch,
                                std::vector<std::string>& faults) {
  Prepare(scratch.Run(), c.files);
  Reference ref{c.files, RunRefusing(c.entry, c.args, scratch.Own(), 0, false), {}};
  ref.written = ReadFolder(scratch.Run());
  if (!ref.whole.exited || ref.whole.status != 0) {
    faults.push_back(c.name + ": the run without refusals ended with " + Decimal(ref.whole.status) +
                     ": " + ref.whole.err);
    return 0;
  }
  long long points = 0;
  for (const bool isLasting : {false, true}) {
    for (long long n = 1;; ++n) {
      Prepare(scratch.Run(), c.files);
      const Ended run = RunRefusing(c.entry, c.args, scratch.Own(), n, isLasting);
      if (run.exited && !run.hasRefused) break;
      ++points;
      const Files now = ReadFolder(scratch.Run());
      std::string fault;
      for (const auto& [name, bytes] : now) {
        if (!ref.given.contains(name) && !ref.written.contains(name)) fault += " left " + name;
      }
      if (!run.exited) fault += " ended abnormally: " + run.err;
      if (fault.empty()) fault = c.check(run, ref, now);
      if (!fault.empty()) {
        faults.push_back(c.name + (isLasting ? ", every allocation from " : ", allocation ") +
                         Decimal(n) + " refused: status " + Decimal(run.status) + ": " + fault);
      }
    }
  }
  return points;
}

// The example in UTF-8 or UTF-16, converted in a child, so that this process never opens a
// converter its children would inherit.
std::string ExampleIn(bool isUtf8, const fs::path& own) {
  const fs::path out = own / "converted";
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const std::u16string text = dimline::AnsiToUtf16(ExampleBytes()).value_or(u"");
    std::string bytes;
    if (isUtf8) {
      bytes = "\xEF\xBB\xBF" + dimline::Utf16ToUtf8(text);
    } else {
      bytes = "\xFF\xFE";
      for (char16_t u : text) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
      }
    }
    Write(out, bytes);
    ::_exit(0);
  }
  int wstatus = 0;
  ::waitpid(child, &wstatus, 0);
  return Read(out);
}

// The settings a run starts from: those the example's run saves, with the last line changed, so
// that a file saved by the run can be told from the one it was given.
std::string GivenSettings(const std::string& saved) {
  const size_t last = saved.rfind("\r\n", saved.size() - 3);
  return saved.substr(0, last + 2) + "0\r\n";
}

// Whether the settings file was saved whole: the byte-order mark, every line, the options as the
// run refused nothing saved them (the lines after them describe the drawing, which a run that
// could not read the exchange file does not have).
bool IsWholeSettingsFile(const std::string& saved, const std::string& whole) {
  constexpr size_t kOptionLines = 22;
  size_t lines = 0;
  size_t optionsEnd = 0;
  for (size_t at = 0; (at = saved.find("\r\n", at)) != std::string::npos; at += 2) {
    if (++lines == kOptionLines) optionsEnd = at + 2;
  }
  return saved.starts_with("\xEF\xBB\xBF") && lines == dimline::kSettingsLineCount &&
         saved.ends_with("\r\n") && whole.compare(0, optionsEnd, saved, 0, optionsEnd) == 0;
}

const char* const kExchange = "JWC_TEMP.TXT";
const char* const kSettings = "dimline.dat";

// dimline --batch on the folder: status 0 with the whole answer (and the settings whole, or kept
// with the message saying they could not be saved), or status 1 with the exchange file as the
// host wrote it and a message naming what was refused.
Case DimlineCase(const std::string& name, const std::string& host, const std::string& settings,
                 const fs::path& folder, const std::vector<std::string>& sets) {
  const std::string exchange = (folder / kExchange).string();
  const std::string dat = (folder / kSettings).string();
  std::vector<std::string> args = {"dimline",       "--batch",    "--folder",
                                   folder.string(), "--settings", dat};
  for (const std::string& set : sets) {
    args.push_back("--set");
    args.push_back(set);
  }
  Case c{name, dimline::DimlineMain, args, {{kExchange, host}, {kSettings, settings}}, {}};
  c.check = [exchange, dat](const Ended& run, const Reference& ref, const Files& now) {
    const std::string& answer = now.at(kExchange);
    const std::string& saved = now.at(kSettings);
    if (saved != ref.given.at(kSettings) &&
        !IsWholeSettingsFile(saved, ref.written.at(kSettings))) {
      return std::string("the settings file is neither as given nor whole");
    }
    const std::string notSaved =
        "dimline: could not save the options to " + dat + ": not enough memory";
    if (run.status == 0) {
      if (answer != ref.written.at(kExchange)) return std::string("the answer is not whole");
      if (saved == ref.written.at(kSettings)) {
        return run.err.empty() ? std::string() : "a message after a whole run: " + run.err;
      }
      return UnknownMessages(run.err, {notSaved});
    }
    if (run.status != 1) return std::string("an undocumented status");
    if (answer != ref.given.at(kExchange)) {
      return std::string("status 1 but the exchange file is not as the host wrote it");
    }
    return UnknownMessages(
        run.err, {"dimline: not enough memory to read " + exchange,
                  "dimline: not enough memory to write " + exchange,
                  "dimline: not enough memory to read " + dat, "dimline: not enough memory",
                  notSaved, "JWC_TEMP.TXT を読み込めませんので作図出来ません"});
  };
  return c;
}

void PrintPoints(const std::string& what, long long points) {
  const std::string line = what + ": " + Decimal(points) + " refusal points tried\n";
  std::fputs(line.c_str(), stdout);
}

void ExpectNoFaults(const std::vector<std::string>& faults) {
  for (size_t i = 0; i < faults.size() && i < 20; ++i) ADD_FAILURE() << faults[i];
  EXPECT_TRUE(faults.empty()) << faults.size() << " refused runs ended unsoundly";
}

TEST(AllocationRefusal, DimlineBatchInEachEncoding) {
  Scratch scratch;
  const std::string settings = GivenSettings(AnswerTheExample(scratch).settings);
  const struct {
    std::string name;
    std::string host;
    std::vector<std::string> sets;
  } rows[] = {
      {"CP932", ExampleBytes(), {}},
      {"UTF-8", ExampleIn(true, scratch.Own()), {}},
      {"UTF-16 with a Japanese prefix", ExampleIn(false, scratch.Own()), {"Prefix=約"}},
  };
  long long total = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> faults;
    const long long points = RefuseEveryAllocation(
        DimlineCase("dimline --batch, " + row.name, row.host, settings, scratch.Run(), row.sets),
        scratch, faults);
    PrintPoints("dimline --batch, " + row.name, points);
    EXPECT_GT(points, 10);
    ExpectNoFaults(faults);
    total += points;
  }
  PrintPoints("dimline --batch", total);
}

TEST(AllocationRefusal, JwcviewBeforeTheHostsFile) {
  Scratch scratch;
  const std::string answer = AnswerTheExample(scratch).answer;
  const fs::path folder = scratch.Run();
  const std::string file = (folder / "answer.txt").string();
  const std::string host = (folder / "host.txt").string();
  const std::string out = (folder / "out.svg").string();
  Case c{"jwcview --before",
         dimline::JwcViewMain,
         {"jwcview", file, "--before", host, "-o", out},
         {{"answer.txt", answer}, {"host.txt", ExampleBytes()}},
         {}};
  c.check = [file, host, out](const Ended& run, const Reference& ref, const Files& now) {
    if (now.at("answer.txt") != ref.given.at("answer.txt") ||
        now.at("host.txt") != ref.given.at("host.txt")) {
      return std::string("a file drawn was changed");
    }
    if (run.status == 0) {
      if (!now.contains("out.svg") || now.at("out.svg") != ref.written.at("out.svg")) {
        return std::string("the picture is not whole");
      }
      return run.err == ref.whole.err ? std::string() : "unexpected message: " + run.err;
    }
    if (run.status != 1) return std::string("an undocumented status");
    if (now.contains("out.svg")) return std::string("status 1 and a picture");
    return UnknownMessages(
        run.err,
        {"jwcview: not enough memory to read " + file, "jwcview: not enough memory to read " + host,
         "jwcview: not enough memory to draw " + file, "jwcview: not enough memory to write " + out,
         "jwcview: not enough memory"});
  };
  std::vector<std::string> faults;
  const long long points = RefuseEveryAllocation(c, scratch, faults);
  PrintPoints(c.name, points);
  EXPECT_GT(points, 10);
  ExpectNoFaults(faults);
}

TEST(AllocationRefusal, Jwcdump) {
  Scratch scratch;
  const std::string file = (scratch.Run() / kExchange).string();
  Case c{"jwcdump", dimline::JwcDumpMain, {"jwcdump", file}, {{kExchange, ExampleBytes()}}, {}};
  c.check = [file](const Ended& run, const Reference& ref, const Files& now) {
    if (now.at(kExchange) != ref.given.at(kExchange)) return std::string("the file was changed");
    if (run.status == 0) {
      return run.out == ref.whole.out && run.err.empty() ? std::string()
                                                         : "a partial dump or a message";
    }
    if (run.status != 1) return std::string("an undocumented status");
    if (!run.out.empty()) return std::string("status 1 and a dump");
    return UnknownMessages(
        run.err, {"jwcdump: not enough memory to read " + file, "jwcdump: not enough memory"});
  };
  std::vector<std::string> faults;
  const long long points = RefuseEveryAllocation(c, scratch, faults);
  PrintPoints(c.name, points);
  EXPECT_GT(points, 10);
  ExpectNoFaults(faults);
}

// A transformation built on the library, run on the file argv[1]: reads the selection, sends
// what `answer` sends and saves the answer over the file. 0 when it was saved and `answer` found
// what it expected, 1 when memory was refused, 2 for any other failure. Reading and saving
// report a refusal in their result; the commands throw nothing (a command that threw would end
// the child abnormally), a refusal among them is reported by SaveTempFile.
int Transform(char** argv, bool (*answer)(dimline::TJGdata&)) {
  std::u16string path;
  try {
    path = dimline::Utf8ToUtf16(argv[1]).value_or(u"");
  } catch (const std::bad_alloc&) {
    return 1;
  }
  dimline::TJGdata d;
  dimline::FileResult result;
  if (!d.OpenTempFile(path, result)) return result.outOfMemory ? 1 : 2;
  d.S_Init();
  d.SendMem(u"hd");
  const bool expected = answer(d);
  if (!d.SaveTempFile(path, result)) return result.outOfMemory ? 1 : 2;
  return expected ? 0 : 2;
}

// A copy of each line shifted by 100, and a comment.
int OffsetCopy(int, char** argv) {
  return Transform(argv, [](dimline::TJGdata& d) {
    d.S_Comment(u"ずらした写し");
    for (const dimline::TJwwEntLine& line : d.EntLine) {
      d.S_Line(line.x1 + 100, line.y1, line.x2 + 100, line.y2);
    }
    return true;
  });
}

// A consumer of the library run on an exchange file of `bytes`: status 0 with the whole answer,
// or status 1 with the file as the host wrote it.
Case ConsumerCase(const std::string& name, const Entry& entry, const std::string& bytes,
                  const Scratch& scratch) {
  const std::string file = (scratch.Run() / kExchange).string();
  Case c{name, entry, {"consumer", file}, {{kExchange, bytes}}, {}};
  c.check = [](const Ended& run, const Reference& ref, const Files& now) {
    if (run.status == 0) {
      return now.at(kExchange) == ref.written.at(kExchange) ? std::string()
                                                            : "the answer is not whole";
    }
    if (run.status != 1) return std::string("the library reported no refusal of memory");
    return now.at(kExchange) == ref.given.at(kExchange)
               ? std::string()
               : "status 1 but the file is not as the host wrote it";
  };
  return c;
}

// The selection replaced by itself, as the replace recipe does: all but its one block is sent.
int ResendSelection(int, char** argv) {
  return Transform(
      argv, [](dimline::TJGdata& d) { return d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1) == 1; });
}

// A selection of 20000 entities, past the first blocks of every array and the output buffer's
// first growth: lines in and out of polyline groups, circles, one block and a few texts (each
// text's words are allocations of their own, every one of which is refused in turn).
std::string LargeSelection() {
  std::string file = "hq\r\nlg0\r\nly0\r\nlc1\r\nlt1\r\nBL 5 5 door\r\n";
  for (int i = 0; i < 20000; ++i) {
    const std::string n = Decimal(i);
    if (i % 8 == 0) {
      file += "pl\r\n" + n + " 0 " + n + " 10\r\n" + n + " 10 " + n + " 20\r\n#\r\n";
    } else if (i % 8 == 1) {
      file += "ci " + n + " 0 5\r\n";
    } else if (i % 2000 == 2) {
      file += "ch " + n + " 0 1 0 \"\x90\xA1\x96\x40" + n + "\r\n";
    } else {
      file += "0 " + n + " 10 " + n + "\r\n";
    }
  }
  return file;
}

TEST(AllocationRefusal, LibraryConsumers) {
  Scratch scratch;
  const Case cases[] = {
      ConsumerCase("library consumer", OffsetCopy, ExampleBytes(), scratch),
      ConsumerCase("re-sending consumer", ResendSelection, LargeSelection(), scratch),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> faults;
    const long long points = RefuseEveryAllocation(c, scratch, faults);
    PrintPoints(c.name, points);
    EXPECT_GT(points, 10);
    ExpectNoFaults(faults);
  }
}

}  // namespace
