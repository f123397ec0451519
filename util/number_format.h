// Numbers in the regional fixed formats shown on the drawing, with the user's decimal and
// thousands separators, and the digit helpers that the number writer shares: the one reading of
// to_chars' scientific form among them.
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

// The significant digits of a magnitude as to_chars writes them in scientific form ("d.ddde+XX"):
// `precision` digits after the first, or the shortest that read back as the same double when
// `precision` is negative (at most 22 digits in all); magnitude = d.ddd × 10^exp.
struct ScientificDigits {
  char digits[24];
  int count = 0;
  int exp = 0;

  ScientificDigits(double magnitude, int precision);
  std::string_view View() const { return std::string_view(digits, static_cast<size_t>(count)); }
};

// Adds one unit in the last place of a digit string; returns true when a new leading 1 was
// needed (999 -> 1000).
bool IncrementDigits(std::string& digits);
// The text of a value that is not finite ("NAN", "INF", "-INF"); empty for a finite one.
std::u16string_view NonFiniteText(double value);

}  // namespace dimline
