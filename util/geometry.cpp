#include "util/geometry.h"

#include <cmath>

#include "util/text.h"
#include "util/trig.h"

namespace dimline {
namespace {

// The host's data were computed with pi to 15 digits; using the full value would move results in
// their last digits (a vector straight up gives 90.00000000000009 degrees, not 90).
constexpr double kPi15 = 3.14159265358979;
constexpr double kFullTurn15 = 6.28318530717958;
// Below this in both components a vector has no direction.
constexpr double kNoDirection = 1e-14;
// Far beyond one turn the stepwise reduction would take too long or never end.
constexpr double kStepwiseLimit = 3.6e6;

}  // namespace

void RotatePoint(double px, double py, double cx, double cy, double angle, double& x, double& y) {
  const double t = angle * (kPi15 / 180);
  const double c = Cos(t);
  const double s = Sin(t);
  const double rx = cx + c * (px - cx) - s * (py - cy);
  const double ry = cy + s * (px - cx) + c * (py - cy);
  x = rx;
  y = ry;
}

double VectorAngleRad(double dx, double dy) {
  if (std::fabs(dx) < kNoDirection && std::fabs(dy) < kNoDirection) return 0;
  double r = std::atan2(dy, dx);
  if (NearlyEqual(r, 0)) return 0;
  if (r < 0) return r + kFullTurn15;
  return r;
}

double VectorAngleDeg(double dx, double dy) { return VectorAngleRad(dx, dy) / (kPi15 / 180); }

// Callers pass angles at most a turn or so outside 0..360; non-finite angles give 0 and angles
// very far away are first reduced exactly with fmod so the loops always end.
double NormalizeDeg(double a) {
  if (!std::isfinite(a)) return 0;
  if (std::fabs(a) > kStepwiseLimit) a = std::fmod(a, 360.0);
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  if (a <= kEps || std::fabs(a - 360) <= kEps) return 0;
  return a;
}

double PointDistance(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

double EstimateTextWidth(std::u16string_view text, double charWidth, double spacing) {
  double sum = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHalfWidthUnit(c)) {
      sum += charWidth / 2;
      sum += spacing / 2;
      continue;
    }
    sum += charWidth;
    sum += spacing;
    if (SurrogateKindOf(c) == 1 && i + 1 < text.size() && SurrogateKindOf(text[i + 1]) == 2) ++i;
  }
  return sum;
}

bool NearlyEqual(double a, double b) { return std::fabs(a - b) <= kEps; }

void ExchangeReals(double& a, double& b) {
  const double t = a;
  a = b;
  b = t;
}

}  // namespace dimline
