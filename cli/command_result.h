// What one run of a program's command line gives back, so that it can be tested without
// starting the program: its exit status and what it writes to standard output and error.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "tool/exit_status.h"
#include "util/file_result.h"

namespace dimline {

struct CommandResult {
  int status = kExitWritten;
  std::string out;     // standard output, bytes as written
  std::u16string err;  // standard error: messages, each ending in a line end
};

// Writes the result's outputs, standard error first, the error as UTF-8. Returns the exit status:
// the result's, or 1 when standard output could not be written after a run that succeeded.
// Nothing is allocated, so a run that ends short of memory still says what it did.
int WriteCommandResult(const CommandResult& result) noexcept;

// A usage error (status 64): "PROGRAM: WHY" on a line of its own, then the usage text; the usage
// text alone when no reason is given.
CommandResult UsageError(std::u16string_view usage, std::u16string_view program = {},
                         std::u16string_view why = {});
// A run that ends with status 1 (a file could not be read or written) and one message.
CommandResult FileFailed(std::u16string message);

// The programs' words for a file they could not read or write, with a line end:
// "PROGRAM: not enough memory to read PATH" (or "to write PATH", "to draw PATH") when the system
// refused the memory, else "PROGRAM: cannot read PATH: REASON".
std::u16string NoMemoryMessage(std::u16string_view program, const std::u16string& path);
std::u16string NoMemoryToWriteMessage(std::u16string_view program, const std::u16string& path);
std::u16string NoMemoryToDrawMessage(std::u16string_view program, const std::u16string& path);
std::u16string ReadFailedMessage(std::u16string_view program, const std::u16string& path,
                                 const FileResult& result);
// Appends the message to `text` piece by piece, so that room reserved for it spares allocating.
void AppendMessage(std::u16string& text, std::initializer_list<std::u16string_view> pieces);
// The reason a result gives, "not enough memory" for a refusal of memory even when the result
// had no memory left for its words.
std::u16string_view ReasonOf(const FileResult& result);

}  // namespace dimline
