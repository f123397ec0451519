// The command line of jwcdump:
//   jwcdump FILE
#pragma once

#include <string>
#include <vector>

#include "cli/command_result.h"

namespace dimline {

// The usage line, ending in a line end.
std::u16string DumpUsageText();

// The JSON of the drawing state (host/jg_dump.h) and 0 for a file that was read; nothing on the
// output, "jwcdump: cannot read FILE: REASON" and 1 for one that was not; the usage and 64 for
// no argument or several, and with the reason before it for an option (an argument that begins
// with "-", "--" too) or an empty name.
CommandResult RunJwcDump(const std::vector<std::u16string>& args);

}  // namespace dimline
