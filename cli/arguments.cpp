#include "cli/arguments.h"

namespace dimline {

CommandResult ArgumentsNotText(std::u16string_view program, std::u16string_view usage) {
  CommandResult result;
  result.status = kExitUsage;
  result.err = std::u16string(program) + u": an argument is not UTF-8\n" + std::u16string(usage);
  return result;
}

}  // namespace dimline
