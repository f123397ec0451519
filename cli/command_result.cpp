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

}  // namespace dimline
