// The one shape of the programs' start: their arguments, their run and its outputs, inside a
// last handler. Memory refused anywhere that no handler of the run answered ends the program
// with a fixed message, written without allocating, and status 1.
#pragma once

#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dimline {

// Writes the line (ASCII, with its line end) to standard error without allocating.
void WriteFixedError(const char* line) noexcept;

// Whether a refusal of memory can be thrown. The C++ runtime takes room for throwing at start;
// a process started so short of memory that it could not would end in std::terminate at its
// first refusal. As much is asked for here, and given back.
bool HasRoomToThrow() noexcept;

// Runs `run`, which returns the exit status; memory refused out of it is answered with
// `noMemoryLine` on standard error and status 1.
template <class Run>
int RunGuarded(const char* noMemoryLine, const Run& run) noexcept {
  try {
    if (HasRoomToThrow()) return run();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  WriteFixedError(noMemoryLine);
  return 1;
}

// What dimline's arguments ask for: the command line (the batch run, or the usage), or, where the
// program has a window, the options dialog (no arguments) or the stored options confirmed at
// once ("--repeat" alone).
enum class DimlineRun { Command, Dialog, Repeat };
DimlineRun ChooseDimlineRun(const std::optional<std::vector<std::u16string>>& args);

// The fixed messages of the last handlers.
inline constexpr char kDimlineNoMemory[] = "dimline: not enough memory\n";
inline constexpr char kJwcDumpNoMemory[] = "jwcdump: not enough memory\n";
inline constexpr char kJwcViewNoMemory[] = "jwcview: not enough memory\n";

// The whole programs where they have no window; each returns the exit status.
int DimlineMain(int argc, char** argv) noexcept;
int JwcDumpMain(int argc, char** argv) noexcept;
int JwcViewMain(int argc, char** argv) noexcept;

}  // namespace dimline
