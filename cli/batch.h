// The batch run: the tool without a window, as if the user had pressed OK on the stored options.
//   dimline --batch [--folder DIR] [--settings FILE] [--set NAME=VALUE]...
// Portable; each platform's main() supplies the executable's path and where messages go.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dimline {

// Exit statuses of the program.
inline constexpr int kExitWritten = 0;
inline constexpr int kExitFileFailed = 1;  // a file could not be read or written
inline constexpr int kExitCheckFailed = 2;
inline constexpr int kExitRefused = 3;
inline constexpr int kExitUsage = 64;

// Where the batch run's messages go (standard error on Linux).
class BatchIo {
 public:
  virtual ~BatchIo() = default;
  // One message; the text carries its own line end.
  virtual void WriteError(std::u16string_view text) = 0;
};

// Whether the arguments (without the program name) ask for the batch run.
bool HasBatchFlag(const std::vector<std::u16string>& args);

// The usage text, ending in a line end.
std::u16string UsageText();

// Runs the tool on the arguments (without the program name). executablePath gives the default
// folder (its folder) and the default settings file (its path with ".dat"). Returns the exit
// status: 0 written, 1 a file could not be read or written (the exchange file, the settings
// file before the run), 2 an option failed its check, 3 the generation refused, 64 a usage error.
// Settings that could not be saved after the run are reported without changing the status.
int RunBatch(const std::vector<std::u16string>& args, const std::u16string& executablePath,
             BatchIo& io);

}  // namespace dimline
