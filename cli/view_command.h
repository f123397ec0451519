// The command line of jwcview as plain values: which files it reads and where the picture goes,
// and one run of it that gives back its exit status, picture and messages instead of printing
// them.
//   jwcview FILE [--before HOSTFILE] [-o OUT.svg]
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/command_result.h"

namespace dimline {

// The usage line, ending in a line end.
std::u16string ViewUsageText();

struct ViewCommand {
  std::u16string file;
  std::optional<std::u16string> before;  // the host's file, drawn underneath
  std::optional<std::u16string> out;     // the SVG file; standard output without it
};

// The arguments after the program's name; a usage error gives its reason. An empty file name,
// and OUT naming FILE or HOSTFILE however spelt, are usage errors.
std::variant<ViewCommand, std::u16string> ParseViewCommand(const std::vector<std::u16string>& args);

// Reads the files, draws and, with an OUT, replaces OUT atomically: on failure OUT keeps what it
// held. Without an OUT the picture is the standard output. The status: 0 written, 1 a file could
// not be read or written. Primitives left out of the picture are counted on standard error, with
// the status 0.
CommandResult RunViewCommand(const ViewCommand& command);

// The whole command line: a usage error gives its reason, the usage and 64.
CommandResult RunJwcView(const std::vector<std::u16string>& args);

}  // namespace dimline
