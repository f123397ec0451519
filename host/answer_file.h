// Reading an answer, the commands a transformation gives back to the host, for a viewer: the
// drawing state as the exchange-file reader builds it and, from the same reading, whether the host
// is to replace its selection with the answer.
#pragma once

#include <string>

#include "host/jg_data.h"
#include "util/file_result.h"

namespace dimline {

// Reads `fn` as TJGdata::OpenTempFile does and tells whether its first line, blanks left out, is
// "hd"; false, with `replacesSelection` false, when the file could not be read.
bool OpenAnswerFile(TJGdata& d, const std::u16string& fn, FileResult& result,
                    bool& replacesSelection);

}  // namespace dimline
