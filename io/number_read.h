// Reading and writing numbers as text, independent of the C locale.
// Reading accepts the full stop only; FloatToText always writes a full stop (the exchange and
// settings files depend on it), while FormatFixed/FormatGrouped/TrimZeros use the user's
// regional separators because their output is shown on the drawing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dimline {

// "1" for true, "0" for false.
std::u16string BoolToStr01(bool value);

// The 32-bit integer the whole text spells (decimal, or hex after "$", "x", "X", "0x", "0X"),
// after optional leading spaces and a sign; anything else gives 0. Text given as bytes is read as
// the code points of the same values.
int32_t StrToIntZero(std::u16string_view text);
int32_t StrToIntZero(std::string_view text);

// Decimal digits with a leading minus sign when negative.
std::u16string IntToText(int32_t value);
void AppendInt(std::u16string& out, int32_t value);
// The same text written at `out`, which has room for kMaxIntTextUnits units; returns its end.
constexpr int kMaxIntTextUnits = 11;
char16_t* WriteInt(char16_t* out, int32_t value);
char* WriteInt(char* out, int32_t value);

// The real the whole text spells (spaces, sign, digits with optional full stop, optional
// exponent); anything else gives 0.
double StrToFloatZero(std::u16string_view text);
// The value StrToFloatZero gives for a token of the exchange file, or of its bytes read as the
// code points of the same values; the plain decimals ("-12.5") that fill the file are read
// straight from the units.
double TokenReal(std::u16string_view token);
double TokenReal(std::string_view token);

// General format with at most 15 significant digits, ties away from zero, always a full stop.
std::u16string FloatToText(double value);
void AppendFloat(std::u16string& out, double value);
// The same text written at `out`, which has room for kMaxFloatTextUnits units; returns its end.
constexpr int kMaxFloatTextUnits = 32;
char16_t* WriteFloat(char16_t* out, double value);
char* WriteFloat(char* out, double value);

// Fixed notation with exactly `decimals` decimals (0..18; above 18 taken as 2), ties away from
// zero judged on 18 significant digits, no sign on a negative that rounds to zero.
std::u16string FormatFixed(int decimals, double value);
// As FormatFixed, with the regional thousands separator between groups of three digits.
std::u16string FormatGrouped(int decimals, double value);

// Drops trailing zeros of the fraction (and a bare decimal separator); keeps an "E" exponent.
std::u16string TrimZeros(std::u16string_view text);

}  // namespace dimline
