// The program's start on Linux and other POSIX systems: the batch run only.
#include "cli/arguments.h"
#include "cli/batch.h"
#include "util/files.h"

int main(int argc, char** argv) {
  return dimline::WriteCommandResult(
      dimline::RunDimlineCommand(dimline::ProgramArguments(argc, argv), dimline::ExecutablePath()));
}
