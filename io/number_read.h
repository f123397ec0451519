// Reading numbers from text, independent of the C locale: the full stop is the only decimal
// separator.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace dimline {

// The 32-bit integer the whole text spells (decimal, or hex after "$", "x", "X", "0x", "0X"),
// after optional leading spaces and a sign; anything else gives 0. Text given as bytes is read as
// the code points of the same values.
int32_t StrToIntZero(std::u16string_view text);
int32_t StrToIntZero(std::string_view text);

// The real the whole text spells (spaces, sign, digits with optional full stop, optional
// exponent); nothing when it spells none, or a number beyond the range of a double.
std::optional<double> ReadReal(std::u16string_view text);
// ReadReal's value, or 0 when the text spells no number.
double StrToFloatZero(std::u16string_view text);
// The value StrToFloatZero gives for a token of the exchange file, or of its bytes read as the
// code points of the same values; the plain decimals ("-12.5") that fill the file are read
// straight from the units.
double TokenReal(std::u16string_view token);
double TokenReal(std::string_view token);

}  // namespace dimline
