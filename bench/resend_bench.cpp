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
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "bench/child_process.h"
#include "bench/cpu_time.h"
#include "bench/gen_exchange.h"
#include "host/jg_data.h"
#include "io/number_write.h"
#include "util/encoding.h"

namespace {

using dimline::bench::CpuSeconds;
using dimline::bench::MinorFaults;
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

struct Timing {
  double seconds = -1;  // wall time
  double cpu = -1;      // processor time
};

// Best of three runs of mawk's field splitting; negative figures when mawk cannot be run.
Timing MawkTiming(const fs::path& file) {
  if (!dimline::bench::kHasShellTools) return Timing{};
  const std::string command =
      "mawk '{n+=NF} END {print n}' '" + file.string() + "' > /dev/null 2>&1";
  Timing best;
  for (int run = 0; run < 3; ++run) {
    const double cpuStart = CpuSeconds(true);
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) return Timing{};
    const double s = SecondsSince(start);
    const double cpu = cpuStart < 0 ? -1 : CpuSeconds(true) - cpuStart;
    if (best.seconds < 0 || s < best.seconds) best.seconds = s;
    if (best.cpu < 0 || cpu < best.cpu) best.cpu = cpu;
  }
  return best;
}

struct Phases {
  double read = 0, init = 0, resend = 0, save = 0;
  long faults[3] = {0, 0, 0};  // page faults while reading, re-sending and writing
  double cpu = 0;              // processor time of the whole answer, less disturbed by other load
  double Total() const { return read + init + resend + save; }
  int32_t entities = 0;
  int32_t lines = 0;
};

// One run of the whole answer. With `groups`, line i is put into group i mod groups + 1 after
// reading: every group is spread over the whole file, so a group's next line is never near it in
// the order list.
Phases Answer(const fs::path& in, const fs::path& out, int32_t groups) {
  Phases p;
  const double cpuStart = CpuSeconds(false);
  dimline::TJGdata d;
  long faultsBefore = MinorFaults();
  const auto faultsSince = [&faultsBefore] {
    const long now = MinorFaults();
    return now - std::exchange(faultsBefore, now);
  };
  auto start = Clock::now();
  d.OpenTempFile(in.u16string());
  p.read = SecondsSince(start);
  p.faults[0] = faultsSince();
  if (groups > 0) {
    int32_t i = 0;
    for (dimline::TJwwEntLine& line : d.EntLine) line.CrvNo = i++ % groups + 1;
  }
  start = Clock::now();
  d.S_Init();
  p.init = SecondsSince(start);
  start = Clock::now();
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  p.resend = SecondsSince(start);
  p.faults[1] = faultsSince();
  start = Clock::now();
  if (!d.SaveTempFile(out.u16string()))
    std::printf("  (writing %s failed)\n", out.string().c_str());
  p.save = SecondsSince(start);
  p.faults[2] = faultsSince();
  p.cpu = cpuStart < 0 ? -1 : CpuSeconds(false) - cpuStart;
  p.entities = d.EntN;
  p.lines = d.SentLineN();
  return p;
}

// Each run is printed too: only the first is what one run of the program pays, since the later
// ones find memory that the run before freed, which spares them faults.
Phases BestOfThree(const fs::path& in, const fs::path& out, int32_t groups) {
  Phases best;
  for (int run = 0; run < 3; ++run) {
    const Phases p = Answer(in, out, groups);
    std::printf("  run %d: read %.3f s, S_EntAllp %.3f s, SaveTempFile %.3f s (processor %.3f s",
                run + 1, p.read, p.resend, p.save, p.cpu);
    if (MinorFaults() >= 0) {
      std::printf("; page faults %ld, %ld, %ld", p.faults[0], p.faults[1], p.faults[2]);
    }
    std::printf(")\n");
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
  // A folder of this run's own, so that two runs at once do not share files.
  const fs::path dir =
      fs::temp_directory_path(ec) /
      ("dimline-resend-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
  fs::create_directories(dir, ec);
  const fs::path mixed = dir / "mixed.txt";
  const fs::path grouped = dir / "grouped.txt";
  const fs::path answer = dir / "JWC_TEMP.TXT";

  dimline::bench::ExchangeFileInfo info;
  if (!dimline::bench::WriteExchangeFile(mixed.string(), static_cast<uint64_t>(entities), 1,
                                         &info)) {
    std::printf("cannot write %s\n", mixed.string().c_str());
    return 1;
  }
  std::printf("file %s, %.1f MB (CP932), %llu lines\n", mixed.string().c_str(),
              static_cast<double>(info.bytes) / 1e6, static_cast<unsigned long long>(info.lines));
  const Phases whole = BestOfThree(mixed, answer, 0);
  Print("read, S_Init, S_EntAllp(-1, ...), SaveTempFile", whole);
  const Timing mawk = MawkTiming(mixed);
  if (mawk.seconds > 0) {
    std::printf("  mawk '{n+=NF} END {print n}' on the same file: %.3f s (processor %.3f s)\n",
                mawk.seconds, mawk.cpu);
    std::printf("  ratio %.2f in wall time, %.2f in processor time (goal <= 2)\n",
                whole.Total() / mawk.seconds, mawk.cpu > 0 ? whole.cpu / mawk.cpu : -1.0);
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
