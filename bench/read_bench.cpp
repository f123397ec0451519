// Reading benchmark: generates exchange files of 10^4, 10^5 and 10^6 entities and prints, for
// each, the time OpenTempFile takes, MB/s, entities/s and the peak memory of the reading process,
// beside the time mawk takes to split the same file into fields and the time of wc -l. "ratio" is
// the reading time over mawk's in wall time; the "c" columns compare processor time (user and
// system), which a busy machine disturbs less.
//
//   read_bench [--sizes N,N,...] [--keep]       run the benchmark
//   read_bench --read FILE                      (internal) read one file and report
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/child_process.h"
#include "bench/cpu_time.h"
#include "bench/gen_exchange.h"
#include "host/jg_data.h"
#include "util/encoding.h"
#include "util/files.h"

namespace {

using dimline::bench::CpuSeconds;
using dimline::bench::PeakMemoryBytes;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Fixed notation without the C library's locale: the figures read the same everywhere.
std::string Fixed(double v, int decimals) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("?");
}

// Right-aligns a cell in a column of the given width, with one blank before it.
void Cell(std::string& row, std::string_view text, size_t width) {
  row += ' ';
  if (text.size() < width) row.append(width - text.size(), ' ');
  row += text;
}

struct Timing {
  double seconds = -1;  // wall time; negative when the command failed
  double cpu = -1;      // processor time; negative when not measured
};

// Runs a shell command and measures it; nothing where the system lacks the tools.
Timing TimeCommand(const std::string& command) {
  if (!dimline::bench::kHasShellTools) return Timing{};
  const double cpuBefore = CpuSeconds(true);
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  Timing t;
  if (status != 0) return t;
  t.seconds = Seconds(Clock::now() - start);
  const double cpuAfter = CpuSeconds(true);
  if (cpuBefore >= 0 && cpuAfter >= 0) t.cpu = cpuAfter - cpuBefore;
  return t;
}

struct ReadResult {
  double seconds = -1;
  double cpu = -1;
  uint64_t peakBytes = 0;
  uint64_t entities = 0;
};

// The reading runs in a process of its own, so that its peak memory is its own.
int ReadOne(const char* file) {
  const std::u16string path = dimline::Utf8ToUtf16(file).value_or(u"");
  const double cpuBefore = CpuSeconds(false);
  const auto start = Clock::now();
  dimline::TJGdata d;
  const bool ok = d.OpenTempFile(path);
  const double elapsed = Seconds(Clock::now() - start);
  const double cpuAfter = CpuSeconds(false);
  const double cpu = cpuBefore >= 0 && cpuAfter >= 0 ? cpuAfter - cpuBefore : -1;
  const std::string line = std::string(ok ? "ok " : "failed ") + Fixed(elapsed, 6) + " " +
                           Fixed(cpu, 6) + " " + std::to_string(PeakMemoryBytes()) + " " +
                           std::to_string(d.EntN) + "\n";
  std::fputs(line.c_str(), stdout);
  return ok ? 0 : 1;
}

template <class T>
bool ParseField(std::string_view& rest, T& value) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  auto res = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (res.ec != std::errc()) return false;
  rest.remove_prefix(static_cast<size_t>(res.ptr - rest.data()));
  return true;
}

ReadResult ReadInChild(const std::string& self, const std::string& file, const fs::path& dir) {
  ReadResult result;
  const std::string out = (dir / "read.out").string();
  if (!dimline::bench::RunToFile(self, {"--read", file}, out)) return result;
  std::FILE* f = std::fopen(out.c_str(), "rb");
  if (!f) return result;
  char buf[256] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  std::string_view rest(buf, n);
  if (rest.substr(0, 3) != "ok ") return result;
  rest.remove_prefix(3);
  if (!ParseField(rest, result.seconds) || !ParseField(rest, result.cpu) ||
      !ParseField(rest, result.peakBytes) || !ParseField(rest, result.entities)) {
    result.seconds = -1;
  }
  return result;
}

std::vector<uint64_t> ParseSizes(std::string_view text) {
  std::vector<uint64_t> sizes;
  while (!text.empty()) {
    uint64_t v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc()) break;
    sizes.push_back(v);
    text.remove_prefix(static_cast<size_t>(res.ptr - text.data()));
    if (!text.empty() && text.front() == ',') text.remove_prefix(1);
  }
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--read") return ReadOne(argv[2]);

  std::vector<uint64_t> sizes = {10000, 100000, 1000000};
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--sizes" && i + 1 < argc) {
      sizes = ParseSizes(argv[++i]);
    } else if (arg == "--keep") {
      keep = true;
    } else {
      std::fputs("usage: read_bench [--sizes N,N,...] [--keep]\n", stderr);
      return 64;
    }
  }

  const std::string self = dimline::Utf16ToUtf8(dimline::ExecutablePath());
  std::error_code ec;
  const fs::path dir =
      fs::temp_directory_path(ec) /
      ("dimline-read-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
  fs::create_directories(dir, ec);
  if (ec) {
    std::fputs(("read_bench: cannot create " + dir.string() + "\n").c_str(), stderr);
    return 1;
  }

  const size_t widths[] = {9, 8, 7, 7, 10, 8, 6, 7, 7, 7, 7, 7, 8};
  const char* const heads[] = {"entities", "file MB", "read s", "MB/s",    "entities/s",
                               "peak MB",  "peak/f",  "mawk s", "wc -l s", "ratio",
                               "read c",   "mawk c",  "ratio c"};
  std::string head;
  for (size_t i = 0; i < 13; ++i) Cell(head, heads[i], widths[i]);
  std::puts(head.c_str());
  int status = 0;
  for (uint64_t n : sizes) {
    const fs::path file = dir / ("JWC_TEMP_" + std::to_string(n) + ".TXT");
    dimline::bench::ExchangeFileInfo info;
    if (!dimline::bench::WriteExchangeFile(file.string(), n, n, &info)) {
      std::fputs(("read_bench: cannot write " + file.string() + "\n").c_str(), stderr);
      status = 1;
      break;
    }
    const double megabytes = static_cast<double>(info.bytes) / 1e6;
    const ReadResult read = ReadInChild(self, file.string(), dir);
    const Timing mawk =
        TimeCommand("mawk '{n+=NF} END {print n}' " + dimline::bench::ShellQuote(file.string()) +
                    " > /dev/null 2>&1");
    const Timing wc =
        TimeCommand("wc -l " + dimline::bench::ShellQuote(file.string()) + " > /dev/null 2>&1");
    std::string row;
    Cell(row, std::to_string(n), widths[0]);
    Cell(row, Fixed(megabytes, 2), widths[1]);
    if (read.seconds <= 0) {
      row += " reading failed";
      status = 1;
    } else {
      const double peakMb = static_cast<double>(read.peakBytes) / 1e6;
      auto maybe = [](bool known, const std::string& text) { return known ? text : "n/a"; };
      Cell(row, Fixed(read.seconds, 4), widths[2]);
      Cell(row, Fixed(megabytes / read.seconds, 1), widths[3]);
      Cell(row, Fixed(static_cast<double>(read.entities) / read.seconds, 0), widths[4]);
      Cell(row, maybe(read.peakBytes > 0, Fixed(peakMb, 1)), widths[5]);
      Cell(row, maybe(read.peakBytes > 0, Fixed(peakMb / megabytes, 2)), widths[6]);
      Cell(row, maybe(mawk.seconds >= 0, Fixed(mawk.seconds, 4)), widths[7]);
      Cell(row, maybe(wc.seconds >= 0, Fixed(wc.seconds, 4)), widths[8]);
      Cell(row, maybe(mawk.seconds > 0, Fixed(read.seconds / mawk.seconds, 2)), widths[9]);
      Cell(row, maybe(read.cpu >= 0, Fixed(read.cpu, 3)), widths[10]);
      Cell(row, maybe(mawk.cpu >= 0, Fixed(mawk.cpu, 3)), widths[11]);
      Cell(row, maybe(read.cpu >= 0 && mawk.cpu > 0, Fixed(read.cpu / mawk.cpu, 2)), widths[12]);
    }
    std::puts(row.c_str());
    std::fflush(stdout);
  }
  if (!keep) fs::remove_all(dir, ec);
  return status;
}
