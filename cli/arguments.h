// The program's arguments as UTF-16 text, the same way for every program: on POSIX systems each
// argument must be UTF-8; on Windows they are taken from the wide command line, so argv is not
// read there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_result.h"

namespace dimline {

// The arguments after the program's name; nothing when one of them is not text.
std::optional<std::vector<std::u16string>> ProgramArguments(int argc, char** argv);

// The usage error for arguments that are not text: "PROGRAM: an argument is not UTF-8", then
// the usage text.
CommandResult ArgumentsNotText(std::u16string_view program, std::u16string_view usage);

}  // namespace dimline
