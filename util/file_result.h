// The outcome of reading or writing a file: done, or why not in a few words for a message.
#pragma once

#include <string>
#include <utility>

namespace dimline {

struct FileResult {
  bool ok = true;
  bool missing = false;      // the file or its folder does not exist
  std::u16string reason;     // why not, when !ok
  bool outOfMemory = false;  // the system refused the memory that reading it needed
  bool notRegular = false;   // it exists but is no regular file (a device, a pipe)
  bool notText = false;      // its bytes are not text in its encoding

  explicit operator bool() const { return ok; }
  static FileResult Failed(std::u16string reason, bool missing = false) {
    return FileResult{false, missing, std::move(reason)};
  }
  // Made where memory has just been refused: without the memory for its words the reason
  // stays empty, and the flag still says why.
  static FileResult OutOfMemory() noexcept {
    FileResult r;
    r.ok = false;
    r.outOfMemory = true;
    try {
      r.reason = u"not enough memory";
    } catch (...) {
    }
    return r;
  }
  static FileResult NotRegular() {
    FileResult r = Failed(u"it is not a regular file");
    r.notRegular = true;
    return r;
  }
  static FileResult NotText() {
    FileResult r = Failed(u"its bytes are not text in its encoding");
    r.notText = true;
    return r;
  }
};

}  // namespace dimline
