#include "cli/command_result.h"

#include <cstdio>

#include "util/encoding.h"

namespace dimline {

int WriteCommandResult(const CommandResult& result) {
  if (!result.err.empty()) {
    const std::string err = Utf16ToUtf8(result.err);
    std::fwrite(err.data(), 1, err.size(), stderr);
    std::fflush(stderr);
  }
  std::fwrite(result.out.data(), 1, result.out.size(), stdout);
  if (std::fflush(stdout) != 0 && result.status == kExitWritten) return kExitFileFailed;
  return result.status;
}

std::u16string NoMemoryMessage(std::u16string_view program, const std::u16string& path) {
  return std::u16string(program) + u": not enough memory to read " + path + u"\n";
}

std::u16string ReadFailedMessage(std::u16string_view program, const std::u16string& path,
                                 const FileResult& result) {
  if (result.outOfMemory) return NoMemoryMessage(program, path);
  return std::u16string(program) + u": cannot read " + path + u": " + result.reason + u"\n";
}

}  // namespace dimline
