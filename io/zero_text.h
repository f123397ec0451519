// Whether a text that the number readers give 0 for spells zero, or spells no number they can
// read: the reader counts the second kind (TJGdata::UnreadNumberN) without reading anything
// differently.
#pragma once

#include <cstdint>
#include <string_view>

namespace dimline::detail {

// The whole text is a spelling of zero in the grammar of StrToIntZero: blanks, a sign, then
// zeros, decimal or after a hexadecimal prefix ("0", "-00", "$0", "0x0").
bool SpellsIntZero(std::u16string_view text);
bool SpellsIntZero(std::string_view text);

// TokenReal that adds 1 to `unread` when the token spells no number a double holds (and so gives
// 0); the plain decimals that fill the file are read as fast as TokenReal reads them.
double TokenRealCounting(std::u16string_view token, int32_t& unread);
double TokenRealCounting(std::string_view token, int32_t& unread);

}  // namespace dimline::detail
