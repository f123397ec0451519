// Processor time and page faults for the benchmarks: a busy machine disturbs them less than the
// wall time.
#pragma once

#include <cstdint>

#if defined(_WIN32)
// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on
#else
#include <sys/resource.h>
#endif

namespace dimline::bench {

// User and system time of this process, or of its finished children, in seconds; negative where
// it is not measured (Windows keeps no total of the children).
inline double CpuSeconds(bool children) {
#if defined(_WIN32)
  if (children) return -1;
  FILETIME creation{}, exit{}, kernel{}, user{};
  if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user)) return -1;
  // FILETIME counts 100-nanosecond steps.
  auto seconds = [](const FILETIME& t) {
    return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
           1e7;
  };
  return seconds(kernel) + seconds(user);
#else
  rusage usage{};
  if (getrusage(children ? RUSAGE_CHILDREN : RUSAGE_SELF, &usage) != 0) return -1;
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
#endif
}

// Page faults of this process that needed no reading from disk; negative where not counted. Windows
// counts the faults that read from disk in the same figure.
inline long MinorFaults() {
#if defined(_WIN32)
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  // A running process has always had faults; none means the system does not count them (Wine).
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ||
      counters.PageFaultCount == 0) {
    return -1;
  }
  return static_cast<long>(counters.PageFaultCount);
#else
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return -1;
  return usage.ru_minflt;
#endif
}

}  // namespace dimline::bench
