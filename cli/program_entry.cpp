#include "cli/program_entry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/arguments.h"
#include "cli/batch.h"
#include "cli/dump_command.h"
#include "cli/view_command.h"
#include "util/files.h"

namespace dimline {

void WriteFixedError(const char* line) noexcept {
  std::fwrite(line, 1, std::strlen(line), stderr);
  std::fflush(stderr);
}

// The room libstdc++ keeps for exceptions thrown while memory is refused: 64 objects of 1 KiB and
// their headers, rounded up.
bool HasRoomToThrow() noexcept {
  constexpr size_t kThrowRoom = 80 * 1024;
  void* room = std::malloc(kThrowRoom);
  std::free(room);
  return room != nullptr;
}

DimlineRun ChooseDimlineRun(const std::optional<std::vector<std::u16string>>& args) {
  if (!args || HasBatchFlag(*args)) return DimlineRun::Command;
  if (args->empty()) return DimlineRun::Dialog;
  if (args->size() == 1 && (*args)[0] == u"--repeat") return DimlineRun::Repeat;
  return DimlineRun::Command;
}

int DimlineMain(int argc, char** argv) noexcept {
  return RunGuarded(
      [&] {
        return WriteCommandResult(
            RunDimlineCommand(ProgramArguments(argc, argv), ExecutablePath()));
      },
      [] { WriteFixedError(kDimlineNoMemory); });
}

int JwcDumpMain(int argc, char** argv) noexcept {
  return RunGuarded(
      [&] {
        const std::optional<std::vector<std::u16string>> args = ProgramArguments(argc, argv);
        return WriteCommandResult(args ? RunJwcDump(*args)
                                       : ArgumentsNotText(u"jwcdump", DumpUsageText()));
      },
      [] { WriteFixedError(kJwcDumpNoMemory); });
}

int JwcViewMain(int argc, char** argv) noexcept {
  return RunGuarded(
      [&] {
        const std::optional<std::vector<std::u16string>> args = ProgramArguments(argc, argv);
        return WriteCommandResult(args ? RunJwcView(*args)
                                       : ArgumentsNotText(u"jwcview", ViewUsageText()));
      },
      [] { WriteFixedError(kJwcViewNoMemory); });
}

}  // namespace dimline
