// Times the whole answer to a large selection: read the exchange file, reset the writer, send every
// entity back with its polyline groups kept together, and write the file. Printed beside the time
// mawk takes to split the same file into fields, the yardstick for reading a text file of that
// size. A second file of 10^5 lines in 10^4 interleaved groups times the grouping.
//
// Usage: resend_bench [entities]   (default 1000000)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "host/jg_data.h"
#include "util/encoding.h"
#include "util/number_text.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void AddReals(std::u16string& out, std::initializer_list<double> values) {
  bool first = true;
  for (double v : values) {
    if (!first) out += u' ';
    first = false;
    dimline::AppendFloat(out, v);
  }
}

// A selection as the host writes it: settings, then entities of every kind with attribute lines
// where the pen changes, a tenth of the lines in short polyline groups.
std::u16string MixedSelection(int32_t entities, unsigned seed) {
  std::mt19937 rng(seed);
  auto real = [&rng]() {
    return static_cast<double>(static_cast<int32_t>(rng() % 2000000) - 1000000) / 1000.0;
  };
  std::u16string text;
  text.reserve(static_cast<size_t>(entities) * 40);
  text += u"hq\r\nhk 0\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nhzs 1189 841\r\n";
  text += u"lg0\r\nly0\r\nlc1\r\nlt1\r\nlw0\r\ncn1\r\nhp1 0 0\r\nhp2 10 10\r\n";
  int32_t n = 0;
  while (n < entities) {
    const auto r = static_cast<uint32_t>(rng() % 100);
    if (r < 3) text += u"lc" + dimline::IntToText(static_cast<int32_t>(rng() % 9) + 1) + u"\r\n";
    if (r == 3) text += u"ly" + dimline::IntToText(static_cast<int32_t>(rng() % 10)) + u"\r\n";
    if (r < 55) {
      AddReals(text, {real(), real(), real(), real()});
      ++n;
    } else if (r < 65) {
      text += u"pl\r\n";
      for (int k = 0; k < 5 && n < entities; ++k, ++n) {
        AddReals(text, {real(), real(), real(), real()});
        text += u"\r\n";
      }
      text += u"#";
    } else if (r < 75) {
      text += u"ci ";
      AddReals(text, {real(), real(), 5});
      ++n;
    } else if (r < 80) {
      text += u"ci ";
      AddReals(text, {real(), real(), 5, 10, 80, 1, 0});
      ++n;
    } else if (r < 88) {
      text += u"ch ";
      AddReals(text, {real(), real(), 1, 0});
      text += u" \"寸法 1,234.5";
      ++n;
    } else if (r < 93) {
      text += u"pt ";
      AddReals(text, {real(), real()});
      ++n;
    } else {
      text += u"sl ";
      const double x = real();
      const double y = real();
      AddReals(text, {x, y, x + 1, y, x, y + 1});
      ++n;
    }
    text += u"\r\n";
  }
  return text;
}

// Plain lines; the benchmark numbers them into groups after reading (Answer), since lines read
// inside one "pl" group share its number.
std::u16string PlainLines(int32_t lines) {
  std::u16string text = u"hq\r\nlg0\r\nly0\r\nlc1\r\nlt1\r\n";
  text.reserve(static_cast<size_t>(lines) * 30);
  for (int32_t k = 0; k < lines; ++k) {
    AddReals(text, {static_cast<double>(k), 0, static_cast<double>(k) + 0.5, 1});
    text += u"\r\n";
  }
  return text;
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Best of three runs of mawk's field splitting, in seconds; negative when mawk cannot be run.
double MawkSeconds(const fs::path& file) {
  const std::string command =
      "mawk '{n+=NF} END {print n}' '" + file.string() + "' > /dev/null 2>&1";
  double best = -1;
  for (int run = 0; run < 3; ++run) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    const double s = SecondsSince(start);
    if (best < 0 || s < best) best = s;
  }
  return best;
}

struct Phases {
  double read = 0, init = 0, resend = 0, save = 0;
  double cpu = 0;  // processor time of the whole answer, less disturbed by other load
  double Total() const { return read + init + resend + save; }
  int32_t entities = 0;
  int32_t lines = 0;
};

// One run of the whole answer. With `groups`, line i is put into group i mod groups + 1 after
// reading: every group is spread over the whole file, so a group's next line is never near it in
// the order list.
Phases Answer(const fs::path& in, const fs::path& out, int32_t groups) {
  Phases p;
  const std::clock_t cpuStart = std::clock();
  dimline::TJGdata d;
  auto start = Clock::now();
  d.OpenTempFile(in.u16string());
  p.read = SecondsSince(start);
  if (groups > 0) {
    for (int32_t i = 0; i < d.EntLineN; ++i)
      d.EntLine[static_cast<size_t>(i)].CrvNo = i % groups + 1;
  }
  start = Clock::now();
  d.S_Init();
  p.init = SecondsSince(start);
  start = Clock::now();
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  p.resend = SecondsSince(start);
  start = Clock::now();
  if (!d.SaveTempFile(out.u16string()))
    std::printf("  (writing %s failed)\n", out.string().c_str());
  p.save = SecondsSince(start);
  p.cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  p.entities = d.EntN;
  p.lines = d.t_MemN;
  return p;
}

Phases BestOfThree(const fs::path& in, const fs::path& out, int32_t groups) {
  Phases best;
  for (int run = 0; run < 3; ++run) {
    const Phases p = Answer(in, out, groups);
    if (run == 0 || p.Total() < best.Total()) best = p;
  }
  return best;
}

void Print(const char* title, const Phases& p) {
  std::printf("%s: %d entities, %d answer lines\n", title, p.entities, p.lines);
  std::printf(
      "  read %.3f s, S_Init %.6f s, S_EntAllp %.3f s, SaveTempFile %.3f s, total %.3f s"
      " (processor %.3f s)\n",
      p.read, p.init, p.resend, p.save, p.Total(), p.cpu);
}

}  // namespace

int main(int argc, char** argv) {
  int32_t entities = 1000000;
  if (argc > 1) entities = std::max(1, std::atoi(argv[1]));
  std::error_code ec;
  const fs::path dir = fs::temp_directory_path(ec) / "dimline-resend-bench";
  fs::create_directories(dir, ec);
  const fs::path mixed = dir / "mixed.txt";
  const fs::path grouped = dir / "grouped.txt";
  const fs::path answer = dir / "JWC_TEMP.TXT";

  if (!WriteFile(mixed, dimline::Utf16ToAnsi(MixedSelection(entities, 1)))) {
    std::printf("cannot write %s\n", mixed.string().c_str());
    return 1;
  }
  std::printf("file %s, %.1f MB (CP932)\n", mixed.string().c_str(),
              static_cast<double>(fs::file_size(mixed, ec)) / 1e6);
  const Phases whole = BestOfThree(mixed, answer, 0);
  Print("read, S_Init, S_EntAllp(-1, ...), SaveTempFile", whole);
  const double mawk = MawkSeconds(mixed);
  if (mawk > 0) {
    std::printf("  mawk '{n+=NF} END {print n}' on the same file: %.3f s; ratio %.2f (goal <= 2)\n",
                mawk, whole.Total() / mawk);
  } else {
    std::printf("  mawk is not available here\n");
  }

  constexpr int32_t kLines = 100000;
  constexpr int32_t kGroups = 10000;
  if (!WriteFile(grouped, dimline::Utf16ToAnsi(PlainLines(kLines)))) return 1;
  const Phases groups = BestOfThree(grouped, answer, kGroups);
  Print("10^5 lines in 10^4 interleaved groups", groups);
  std::printf("  goal: under 1 s\n");

  fs::remove_all(dir, ec);
  return 0;
}
