// Plane geometry in the host's drawing coordinates: degrees counter-clockwise, y axis up.
// The degree factor uses pi to 15 digits, as the host's data expect; see geometry.cpp.
#pragma once

#include <string_view>

namespace dimline {

// Tolerance for points and values that must count as equal or as zero.
inline constexpr double kEps = 1e-10;

// Pi to the precision of a double. The conversions between degrees and radians below use the
// host's 15-digit value instead; see geometry.cpp.
inline constexpr double kPi = 3.14159265358979323846;

// Degrees to radians and back with kPi, as (angle / 180) * pi, for everything that does not
// reproduce the host's own conversions.
inline double Radians(double degrees) { return degrees / 180 * kPi; }
inline double Degrees(double radians) { return radians * 180 / kPi; }

struct PlanePoint {
  double x = 0, y = 0;
};

struct LineSegment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Turns (px, py) about (cx, cy) by `angle` degrees into (x, y).
void RotatePoint(double px, double py, double cx, double cy, double angle, double& x, double& y);
// Direction of (dx, dy) in radians, 0 <= result < 6.28318530717958.
double VectorAngleRad(double dx, double dy);
// Direction of (dx, dy) in degrees, 0 <= result < 360.
double VectorAngleDeg(double dx, double dy);
// The same direction in 0 <= result < 360, snapping to 0 within 1e-10.
double NormalizeDeg(double a);
double PointDistance(double x1, double y1, double x2, double y2);
// Half-width characters count half `charWidth` and half `spacing`, others whole; surrogate pairs
// count once.
double EstimateTextWidth(std::u16string_view text, double charWidth, double spacing);
// |a - b| <= 1e-10.
bool NearlyEqual(double a, double b);
void ExchangeReals(double& a, double& b);

}  // namespace dimline
