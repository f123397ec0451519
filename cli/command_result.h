// What one run of a program's command line gives back, so that it can be tested without
// starting the program: its exit status and what it writes to standard output and error.
#pragma once

#include <string>
#include <string_view>

#include "cli/exit_status.h"
#include "util/file_result.h"

namespace dimline {

struct CommandResult {
  int status = kExitWritten;
  std::string out;     // standard output, bytes as written
  std::u16string err;  // standard error: messages, each ending in a line end
};

// Writes the result's outputs, standard error first, the error as UTF-8. Returns the exit status:
// the result's, or 1 when standard output could not be written after a run that succeeded.
int WriteCommandResult(const CommandResult& result);

// The programs' words for a file they could not read, with a line end:
// "PROGRAM: not enough memory to read PATH" when the system refused the memory, else
// "PROGRAM: cannot read PATH: REASON".
std::u16string NoMemoryMessage(std::u16string_view program, const std::u16string& path);
std::u16string ReadFailedMessage(std::u16string_view program, const std::u16string& path,
                                 const FileResult& result);

}  // namespace dimline
