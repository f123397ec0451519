#include <cmath>

#include "util/trig.h"

namespace dimline {

// The C library here reduces arguments exactly and rounds to within an ulp.
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }

}  // namespace dimline
