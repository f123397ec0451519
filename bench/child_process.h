// Running the benchmark's own program again for a measurement of its own, and the peak memory of
// the running process: through the shell and getrusage on POSIX systems, through CreateProcess
// and the process's memory counters on Windows, which has no shell of the same kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#if defined(_WIN32)
// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on
#else
#include <sys/resource.h>

#include <cstdlib>
#endif

namespace dimline::bench {

// Whether the system has mawk and wc to time beside our reading.
#if defined(_WIN32)
inline constexpr bool kHasShellTools = false;
#else
inline constexpr bool kHasShellTools = true;
#endif

// Peak resident memory of this process in bytes (the peak working set on Windows); 0 where it is
// not measured.
inline uint64_t PeakMemoryBytes() {
#if defined(_WIN32)
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
    return counters.PeakWorkingSetSize;
  }
#else
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) == 0) return static_cast<uint64_t>(usage.ru_maxrss) * 1024;
#endif
  return 0;
}

#if defined(_WIN32)
inline std::wstring WideFromUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}
#endif

// A text quoted for a POSIX shell.
inline std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Runs `program` with `args` (UTF-8, no argument holding a double quote), its standard output
// into the file `out`; true when it ran and ended with status 0.
inline bool RunToFile(const std::string& program, const std::vector<std::string>& args,
                      const std::string& out) {
#if defined(_WIN32)
  std::wstring commandLine = L"\"" + WideFromUtf8(program) + L"\"";
  for (const std::string& arg : args) commandLine += L" \"" + WideFromUtf8(arg) + L"\"";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileW(WideFromUtf8(out).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) return false;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  const std::wstring application = WideFromUtf8(program);
  const bool isStarted = CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr,
                                        TRUE, 0, nullptr, nullptr, &startup, &process);
  CloseHandle(output);
  if (!isStarted) return false;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status == 0;
#else
  std::string command = ShellQuote(program);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  command += " > " + ShellQuote(out);
  return std::system(command.c_str()) == 0;
#endif
}

}  // namespace dimline::bench
