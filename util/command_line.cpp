#include "util/command_line.h"

#include <optional>
#include <string_view>

#include "util/encoding.h"

namespace dimline {

std::u16string PathArgument(const char* arg) {
  std::string_view bytes(arg);
  if (std::optional<std::u16string> utf8 = Utf8ToUtf16(bytes)) return *utf8;
  if (std::optional<std::u16string> ansi = AnsiToUtf16(bytes)) return *ansi;
  return std::u16string(bytes.begin(), bytes.end());
}

}  // namespace dimline
