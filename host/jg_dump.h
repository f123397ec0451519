// The drawing state as JSON, for people who write external transformations and want to see what
// the host sent: every field of TJGdata under its own name, each kind's count (EntLineN ...) and
// its valid entities, one record per line. jwcdump (cli/dump_command.h) prints it.
#pragma once

#include <string>
#include <string_view>

#include "host/jg_data.h"

namespace dimline {

// The JSON text of the state, UTF-8, ending with a line feed.
std::string DumpJson(const TJGdata& d);

// A JSON string literal of the text, quotes included: '"', '\' and the control characters are
// escaped, everything else is written as UTF-8, an unpaired surrogate as U+FFFD.
std::string JsonString(std::u16string_view text);

}  // namespace dimline
