/*
 * Converts argv to UTF-16 in order, stopping at the first failure.
 */
#include "cli/arguments.h"
#include "util/encoding.h"

namespace dimline {

std::optional<std::vector<std::u16string>> ProgramArguments(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) {
    std::optional<std::u16string> arg = Utf8ToUtf16(argv[i]);
    // One bad argument discards those already converted; no arguments at all gives an empty list
    // instead.
    if (!arg) return std::nullopt;
    args.push_back(std::move(*arg));
  }
  return args;
}

}  // namespace dimline
