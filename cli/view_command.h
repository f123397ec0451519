// The command line of jwcview as plain values: which files it reads and where the picture goes,
// and one run of it that reports its exit status and message instead of printing them.
//   jwcview FILE [--before HOSTFILE] [-o OUT.svg]
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace dimline {

inline constexpr int kViewUsageExit = 64;

struct ViewCommand {
  std::u16string file;
  std::optional<std::u16string> before;  // the host's file, drawn underneath
  std::optional<std::u16string> out;     // the SVG file; standard output without it
};

// The arguments after the program's name; a usage error gives its reason.
std::variant<ViewCommand, std::string> ParseViewCommand(const std::vector<std::u16string>& args);

struct ViewOutcome {
  int exitCode = 0;     // 0 written, 1 a file could not be read or written
  std::string message;  // for standard error, empty on success
  std::string svg;      // the picture when it goes to standard output
};

// Reads the files, draws and, with an OUT, replaces OUT atomically: on failure OUT keeps what it
// held.
ViewOutcome RunViewCommand(const ViewCommand& command);

}  // namespace dimline
