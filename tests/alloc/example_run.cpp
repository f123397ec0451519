/*
 * Produces the reference result by running the batch program once on a fresh copy of the example
 * and keeping both resulting files as strings.
 */
#include "alloc/example_run.h"

#include <filesystem>

#include "cli/program_entry.h"

namespace dimline::test {

namespace fs = std::filesystem;

std::string ExampleBytes() { return Read(fs::path(DIMLINE_SOURCE_DIR) / "examples/JWC_TEMP.TXT"); }

ExampleRun AnswerTheExample(const Scratch& scratch) {
  const fs::path folder = scratch.Run();
  Write(folder / "JWC_TEMP.TXT", ExampleBytes());
  // Settings left by an earlier run in this folder could otherwise carry into the reference.
  fs::remove(folder / "dimline.dat");
  RunInChild(DimlineMain,
             {"dimline", "--batch", "--folder", folder.string(), "--settings",
              (folder / "dimline.dat").string(), "--set", "TextKind=0"},
             scratch.Own(), {});
  // Both files must be read before the removals below delete them.
  ExampleRun run{Read(folder / "JWC_TEMP.TXT"), Read(folder / "dimline.dat")};
  fs::remove(folder / "JWC_TEMP.TXT");
  fs::remove(folder / "dimline.dat");
  return run;
}

}  // namespace dimline::test
