// Numbers in the regional fixed formats shown on the drawing, with the user's decimal and
// thousands separators, and the small digit-string helpers that the number writer shares.
#pragma once

#include <string>
#include <string_view>

namespace dimline {

// Fixed notation with exactly `decimals` decimals (0..18; above 18 taken as 2), ties away from
// zero judged on 18 significant digits, no sign on a negative that rounds to zero.
std::u16string FormatFixed(int decimals, double value);
// As FormatFixed, with the regional thousands separator between groups of three digits.
std::u16string FormatGrouped(int decimals, double value);

// Drops trailing zeros of the fraction (and a bare decimal separator); keeps an "E" exponent.
std::u16string TrimZeros(std::u16string_view text);

// Adds one unit in the last place of a digit string; returns true when a new leading 1 was
// needed (999 -> 1000).
bool IncrementDigits(std::string& digits);
// The text of a value that is not finite ("NAN", "INF", "-INF"); empty for a finite one.
std::u16string_view NonFiniteText(double value);

}  // namespace dimline
