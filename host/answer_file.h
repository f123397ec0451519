// Reading an answer, the commands a transformation gives back to the host, for a viewer: the
// drawing state as the exchange-file reader builds it and, from the same reading, whether the host
// is to replace its selection with the answer; and an answer's bytes made in memory.
#pragma once

#include <string>
#include <string_view>

#include "host/jg_data.h"
#include "util/file_result.h"

namespace dimline {

// Reads `fn` as TJGdata::OpenTempFile does and tells whether its first line, blanks left out, is
// "hd"; false, with `replacesSelection` false, when the file could not be read.
bool OpenAnswerFile(TJGdata& d, const std::u16string& fn, FileResult& result,
                    bool& replacesSelection);
// The same for an answer held in memory, read as TJGdata::OpenTempText reads it.
bool OpenAnswerText(TJGdata& d, std::string_view content, FileResult& result,
                    bool& replacesSelection);

// The bytes TJGdata::SaveTempFile writes of the lines `d` has sent (the one encoding of an
// answer); false, with `bytes` empty, when memory is refused.
bool AnswerBytes(const TJGdata& d, std::string& bytes);

}  // namespace dimline
