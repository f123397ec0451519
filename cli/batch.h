// The batch run: the tool without a window, as if the user had pressed OK on the stored options.
//   dimline --batch [--folder DIR] [--settings FILE] [--set NAME=VALUE]...
// Portable; each platform's main() supplies the arguments and the executable's path, and writes
// the result.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_result.h"

namespace dimline {

// Where the program finds its files when the command line names none: the exchange file in the
// program's folder, the settings file at the program's path with ".dat". The dialog and the
// batch run both start from these.
struct ProgramFiles {
  std::u16string folder;   // ends in a path separator
  std::u16string datFile;  // the settings file
};
ProgramFiles DefaultProgramFiles(const std::u16string& executablePath);

// Whether the arguments (without the program name) ask for the batch run.
bool HasBatchFlag(const std::vector<std::u16string>& args);

// The usage text, ending in a line end.
std::u16string UsageText();

// Runs the tool on the arguments (without the program name); executablePath gives the default
// files (DefaultProgramFiles). The status: 0 written, 1 a file could not be read or written (the
// exchange file, the settings file before the run), 2 an option failed its check, 3 the
// generation refused, 64 a usage error. Settings that could not be saved after the run are
// reported without changing the status. Messages go to the result's standard error.
CommandResult RunBatch(const std::vector<std::u16string>& args,
                       const std::u16string& executablePath);

// The command line of dimline where it has no window: the batch run, or the usage and 64 without
// --batch; `args` is nothing when the arguments were not text.
CommandResult RunDimlineCommand(const std::optional<std::vector<std::u16string>>& args,
                                const std::u16string& executablePath);

}  // namespace dimline
