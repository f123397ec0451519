// The outcome of reading or writing a file: done, or why not in a few words for a message.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace dimline {

namespace detail {
// The decimal digits of n.
inline std::u16string DecimalText(size_t n) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
    n /= 10;
  } while (n != 0);
  return digits;
}
}  // namespace detail

struct FileResult {
  bool ok = true;
  bool missing = false;      // the file or its folder does not exist
  std::u16string reason;     // why not, when !ok
  bool outOfMemory = false;  // the system refused the memory that reading it needed
  bool notRegular = false;   // it exists but is no regular file (a device, a pipe)
  bool notText = false;      // its bytes are not text in its encoding
  bool readOnly = false;     // it is read-only, so it was not replaced
  bool isFolder = false;     // it is a folder
  // A text written in the ANSI code page: the characters that code page cannot hold, each
  // written as "?" (0 for UTF-8, and for a read).
  size_t unheldCharacters = 0;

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
  // A read-only file refused: the system's words for it in `reason`.
  static FileResult ReadOnly(FileResult systemWords) {
    systemWords.readOnly = true;
    return systemWords;
  }
  static FileResult Folder() {
    FileResult r = Failed(u"it is a folder");
    r.isFolder = true;
    return r;
  }
  static FileResult NotRegular() {
    FileResult r = Failed(u"it is not a regular file");
    r.notRegular = true;
    return r;
  }
  // Bytes its encoding rejects: "its line N is not text in its encoding", the first such line
  // counted from 1, or "its bytes are not text in its encoding" when the line is not known (0).
  static FileResult NotText(size_t line = 0) {
    FileResult r = Failed(line == 0 ? std::u16string(u"its bytes are not text in its encoding")
                                    : u"its line " + detail::DecimalText(line) +
                                          u" is not text in its encoding");
    r.notText = true;
    return r;
  }
};

}  // namespace dimline
