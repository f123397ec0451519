// Writing numbers as text, independent of the C locale: always a full stop, which the exchange
// and settings files depend on.
#pragma once

#include <cstdint>
#include <string>

namespace dimline {

// "1" for true, "0" for false.
std::u16string BoolToStr01(bool value);

// Decimal digits with a leading minus sign when negative.
std::u16string IntToText(int32_t value);
void AppendInt(std::u16string& out, int32_t value);
// The same text written at `out`, which has room for kMaxIntTextUnits units; returns its end.
constexpr int kMaxIntTextUnits = 11;
char16_t* WriteInt(char16_t* out, int32_t value);
char* WriteInt(char* out, int32_t value);

// General format with at most 15 significant digits, ties away from zero, always a full stop.
std::u16string FloatToText(double value);
void AppendFloat(std::u16string& out, double value);
// The same text written at `out`, which has room for kMaxFloatTextUnits units; returns its end.
constexpr int kMaxFloatTextUnits = 32;
char16_t* WriteFloat(char16_t* out, double value);
char* WriteFloat(char* out, double value);

}  // namespace dimline
