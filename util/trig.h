// Sine and cosine of doubles with the same results on every platform the tool is built for.
// Drawing coordinates are written with 15 digits, so a tiny result such as cos of a quarter turn
// must come out alike everywhere, not only a large one.
#pragma once

namespace dimline {

double Sin(double x);
double Cos(double x);

}  // namespace dimline
