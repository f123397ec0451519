// UTF-8 for the program's own buffers, never for a file: what util/encoding.h gives the files
// needs no way back for an unpaired surrogate, a buffer that is read back does.
#pragma once

#include <string>
#include <string_view>

namespace dimline {

// As WriteUtf8, but an unpaired surrogate becomes the three bytes of its own value, so that every
// unit can be read back; `out` has room for kMaxUtf8PerUnit bytes for every unit of the text.
char* WriteUtf8KeepingSurrogates(char* out, std::u16string_view text);
// Reads back the units that WriteUtf8KeepingSurrogates wrote; a byte that starts no sequence that
// fits is read as the unit of its own value, so the reading never fails.
std::u16string ReadUtf8KeepingSurrogates(std::string_view bytes);

}  // namespace dimline
