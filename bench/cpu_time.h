// Processor time and page faults for the benchmarks: a busy machine disturbs them less than the
// wall time.
#pragma once

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace dimline::bench {

// User and system time of this process, or of its finished children, in seconds; negative where
// it is not measured.
inline double CpuSeconds(bool children) {
#if !defined(_WIN32)
  rusage usage{};
  if (getrusage(children ? RUSAGE_CHILDREN : RUSAGE_SELF, &usage) != 0) return -1;
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
#else
  (void)children;
  return -1;
#endif
}

// Page faults of this process that needed no reading from disk; negative where not counted.
inline long MinorFaults() {
#if !defined(_WIN32)
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return -1;
  return usage.ru_minflt;
#else
  return -1;
#endif
}

}  // namespace dimline::bench
