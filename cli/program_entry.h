// The one shape of the three programs' start: their arguments, their run and its outputs inside
// RunGuarded, the last handler. Memory refused anywhere that no handler of the run answered
// ends the program with status 1 and a fixed message, told without allocating: on standard
// error here, in a message box by the Windows program's window runs (app/main_win.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tool/exit_status.h"
#include "util/refusal.h"

namespace dimline {

// Writes the line (ASCII, with its line end) to standard error without allocating.
void WriteFixedError(const char* line) noexcept;

// Whether a refusal of memory can be thrown. The C++ runtime takes room for throwing at start;
// a process started so short of memory that it could not would end in std::terminate at its
// first refusal. As much is asked for here, and given back.
bool HasRoomToThrow() noexcept;

// The last handler: runs `run`, which returns the exit status. Memory refused out of it, or too
// little at the start to throw a refusal, is told by `tell`, which must not allocate, and ends
// with status 1.
template <class Run, class Tell>
int RunGuarded(const Run& run, const Tell& tell) noexcept {
  const std::optional<int> status = AnswerRefusal(
      [&]() -> std::optional<int> {
        if (!HasRoomToThrow()) return std::nullopt;
        return run();
      },
      []() -> std::optional<int> { return std::nullopt; });
  if (status) return *status;
  tell();
  return kExitFileFailed;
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
