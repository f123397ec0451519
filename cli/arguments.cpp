/*
 * Turns a failed argument conversion into a command result through UsageError.
 */
#include "cli/arguments.h"

namespace dimline {

CommandResult ArgumentsNotText(std::u16string_view program, std::u16string_view usage) {
  return UsageError(usage, program, u"an argument is not UTF-8");
}

}  // namespace dimline
