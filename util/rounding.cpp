#include "util/rounding.h"

#include <cmath>

namespace dimline {

// Extended precision keeps the representation error of the double out of the decision: with the
// addend 0.9 a remainder below a tenth of the last decimal is dropped, not rounded up.
double RoundDigits(int digits, int mode, double x) {
  long double m = 1;
  if (digits >= 1 && digits <= 14) {
    for (int i = 0; i < digits; ++i) m *= 10;
  }
  const long double a = std::fabs(static_cast<long double>(x)) * m;
  long double r;
  if (mode == 0) {
    r = std::trunc(a);
  } else if (mode == 1) {
    r = std::trunc(a + 0.9L);
  } else {
    r = std::trunc(a + 0.5L);
  }
  long double q = r / m;
  if (x < 0) q = -q;
  return static_cast<double>(q);
}

}  // namespace dimline
