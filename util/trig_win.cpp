#include <cmath>

#include "util/trig.h"

namespace dimline {
namespace {

// The Windows runtime's sin and cos use the x87 instructions, whose built-in reduction by a
// 66-bit pi leaves only seven correct digits in results near a multiple of a quarter turn
// (cos of 90 degrees). The argument is reduced here in extended precision with pi/2 split into
// three parts (32 + 32 + 64 bits, so k·part stays exact), and the instructions only see
// |r| <= pi/4, where they are accurate.
constexpr long double kHalfPi1 = 0xc90fdaa2p-31L;
constexpr long double kHalfPi2 = 0x85a308d3p-65L;
constexpr long double kHalfPi3 = 0x98cc51701b839a25p-132L;
constexpr double kTwoOverPi = 0.63661977236758134308;
// Beyond this k·kHalfPi1 is no longer exact; such angles never come from a drawing.
constexpr double kMaxQuarterTurns = 1073741824.0;

struct Reduced {
  long double r;
  int quadrant;
};

bool Reduce(double x, Reduced& out) {
  const double k = std::nearbyint(x * kTwoOverPi);
  if (!(std::fabs(k) < kMaxQuarterTurns)) return false;
  const long double kl = k;
  out.r = ((static_cast<long double>(x) - kl * kHalfPi1) - kl * kHalfPi2) - kl * kHalfPi3;
  out.quadrant = static_cast<int>(static_cast<long long>(k) & 3);
  return true;
}

}  // namespace

double Sin(double x) {
  if (x == 0) return x;  // keeps the sign of zero
  Reduced red;
  if (!Reduce(x, red)) return std::sin(x);
  switch (red.quadrant) {
    case 0:
      return static_cast<double>(std::sin(red.r));
    case 1:
      return static_cast<double>(std::cos(red.r));
    case 2:
      return static_cast<double>(-std::sin(red.r));
    default:
      return static_cast<double>(-std::cos(red.r));
  }
}

double Cos(double x) {
  Reduced red;
  if (!Reduce(x, red)) return std::cos(x);
  switch (red.quadrant) {
    case 0:
      return static_cast<double>(std::cos(red.r));
    case 1:
      return static_cast<double>(-std::sin(red.r));
    case 2:
      return static_cast<double>(-std::cos(red.r));
    default:
      return static_cast<double>(std::sin(red.r));
  }
}

}  // namespace dimline
