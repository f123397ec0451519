// The drawing state as JSON, for people who write external transformations and want to see what
// the host sent: every field of TJGdata under its own name, the valid entities of each kind, one
// record per line. Also the command line of jwcdump, so that its output, messages and exit status
// can be tested without starting it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/jg_data.h"

namespace dimline {

// The JSON text of the state, UTF-8, ending with a line feed.
std::string DumpJson(const TJGdata& d);

// A JSON string literal of the text, quotes included: '"', '\' and the control characters are
// escaped, everything else is written as UTF-8, an unpaired surrogate as U+FFFD.
std::string JsonString(std::u16string_view text);

inline constexpr int kDumpUsageExit = 64;

struct DumpRun {
  int exitStatus = 0;
  std::string out;  // standard output
  std::string err;  // standard error
};

// jwcdump FILE: the JSON and 0 for a file that was read; nothing on the output, "jwcdump: cannot
// read FILE: REASON" and 1 for one that was not; the usage and 64 for no argument or several.
DumpRun RunJwcDump(const std::vector<std::u16string>& args);

}  // namespace dimline
