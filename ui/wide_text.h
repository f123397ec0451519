// UTF-16 text as the wide strings of the Windows API, whose wchar_t is a UTF-16 unit there.
#pragma once

#include <string>
#include <string_view>

namespace dimline {

inline std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

}  // namespace dimline
