// Whether a text that the number readers give 0 for spells zero, or spells no number they can
// read: the reader counts the second kind (TJGdata::UnreadNumberN) without reading anything
// differently.
#pragma once

#include <string_view>

namespace dimline::detail {

// The whole text is a spelling of zero in the grammar of StrToFloatZero and TokenReal: blanks,
// a sign, digits that are all 0 with an optional full stop, an optional exponent ("0", "-0.00",
// ".0e5").
bool SpellsRealZero(std::u16string_view text);
bool SpellsRealZero(std::string_view text);
// The same in the grammar of StrToIntZero: blanks, a sign, then zeros, decimal or after a
// hexadecimal prefix ("0", "-00", "$0", "0x0").
bool SpellsIntZero(std::u16string_view text);
bool SpellsIntZero(std::string_view text);

}  // namespace dimline::detail
