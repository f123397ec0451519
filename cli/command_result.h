// What one run of a program's command line gives back, so that it can be tested without
// starting the program: its exit status and what it writes to standard output and error.
#pragma once

#include <string>

#include "cli/exit_status.h"

namespace dimline {

struct CommandResult {
  int status = kExitWritten;
  std::string out;     // standard output, bytes as written
  std::u16string err;  // standard error: messages, each ending in a line end
};

// Writes the result's outputs, standard error first, the error as UTF-8. Returns the exit status:
// the result's, or 1 when standard output could not be written after a run that succeeded.
int WriteCommandResult(const CommandResult& result);

}  // namespace dimline
