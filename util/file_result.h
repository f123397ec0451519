// The outcome of reading or writing a file: done, or why not in a few words for a message.
#pragma once

#include <string>
#include <utility>

namespace dimline {

struct FileResult {
  bool ok = true;
  bool missing = false;   // the file or its folder does not exist
  std::u16string reason;  // why not, when !ok

  explicit operator bool() const { return ok; }
  static FileResult Failed(std::u16string reason, bool missing = false) {
    return FileResult{false, missing, std::move(reason)};
  }
};

}  // namespace dimline
