// Rounding a measured value to a count of decimals, in 80-bit extended precision.
#pragma once

namespace dimline {

// mode 0 truncates, 1 rounds up with the addend 0.9, any other value rounds half away from
// zero. digits outside 1..14 round to a whole number.
double RoundDigits(int digits, int mode, double x);

}  // namespace dimline
