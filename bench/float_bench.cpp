// Times WriteFloat, as bytes and as UTF-16, in nanoseconds per number: on the coordinates of the
// generated exchange files (halves, and wholes with 32 random binary digits after the point), on
// numbers of up to 15 digits ("-15876.25", angles), and on doubles of any bits.
//
// Usage: float_bench [numbers]   (default 1000000)
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/cpu_time.h"
#include "bench/gen_exchange.h"
#include "io/number_write.h"

namespace {

using dimline::kMaxFloatTextUnits;
using dimline::bench::BenchRandom;
using dimline::bench::CpuSeconds;

// Processor nanoseconds per number of the best of five passes, and a sum of the lengths written
// so that the work cannot be left out.
template <class Char>
double NanosecondsPerNumber(const std::vector<double>& values, size_t& written) {
  Char text[kMaxFloatTextUnits];
  double best = -1;
  for (int pass = 0; pass < 5; ++pass) {
    const double start = CpuSeconds(false);
    for (double v : values) written += static_cast<size_t>(dimline::WriteFloat(text, v) - text);
    const double seconds = CpuSeconds(false) - start;
    if (best < 0 || seconds < best) best = seconds;
  }
  return best * 1e9 / static_cast<double>(values.size());
}

void Report(const char* title, const std::vector<double>& values) {
  size_t written = 0;
  const double bytes = NanosecondsPerNumber<char>(values, written);
  const double wide = NanosecondsPerNumber<char16_t>(values, written);
  std::printf("  %-44s %6.1f ns as bytes, %6.1f ns as UTF-16 (%zu units)\n", title, bytes, wide,
              written);
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
  if (count <= 0) {
    std::printf("usage: float_bench [numbers]\n");
    return 2;
  }
  const auto n = static_cast<size_t>(count);
  BenchRandom random(7);
  std::vector<double> coordinates;
  std::vector<double> short15;
  std::vector<double> anyBits;
  for (size_t k = 0; k < n; ++k) {
    coordinates.push_back(random.Coordinate());
    const double whole = static_cast<double>(random.Below(2000000)) - 1000000.0;
    short15.push_back(random.Below(2) == 0 ? whole / 4.0
                                           : static_cast<double>(random.Below(3600000)) / 1e4);
    const uint64_t bits = uint64_t{random.Next()} << 32 | random.Next();
    anyBits.push_back(std::bit_cast<double>(bits));
  }
  std::printf("WriteFloat, %zu numbers each, processor time per number (best of 5)\n", n);
  Report("coordinates of the exchange files", coordinates);
  Report("up to 15 digits (quarters, angles)", short15);
  Report("any bits (mostly the general road)", anyBits);
  return 0;
}
