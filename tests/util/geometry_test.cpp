#include "util/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "util/color.h"
#include "util/trig.h"

namespace dimline {
namespace {

double FromBits(uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// Near a multiple of a quarter turn the result is tiny and every digit of it must still be right,
// on Windows as well, where the runtime's own sine keeps only seven digits there.
TEST(TrigTest, SineAndCosineAreExactToTheLastBitNearQuarterTurns) {
  const double quarter = 90 * (3.14159265358979 / 180);
  struct {
    double x;
    uint64_t sinBits, cosBits;
  } cases[] = {
      {quarter, 0x3ff0000000000000, 0x3cdd1a62633145c0},
      {-quarter, 0xbff0000000000000, 0x3cdd1a62633145c0},
      {180 * (3.14159265358979 / 180), 0x3ced1a62633145c0, 0xbff0000000000000},
      {270 * (3.14159265358979 / 180), 0xbff0000000000000, 0xbcf4d3c9ca64f450},
      {360 * (3.14159265358979 / 180), 0xbcfd1a62633145c0, 0x3ff0000000000000},
      {30 * (3.14159265358979 / 180), 0x3fdffffffffffff8, 0x3febb67ae8584cad},
      {45 * (3.14159265358979 / 180), 0x3fe6a09e667f3bc7, 0x3fe6a09e667f3bd2},
      {0.1, 0x3fb98eaecb8bcb2c, 0x3fefd712f9a817c1},
      {1e6, 0xbfd6664b2568d867, 0x3fedf9df9906d32c},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(Sin(c.x), FromBits(c.sinBits));
    EXPECT_EQ(Cos(c.x), FromBits(c.cosBits));
  }
  EXPECT_EQ(Sin(0), 0);
  EXPECT_TRUE(std::signbit(Sin(-0.0)));
  EXPECT_EQ(Cos(0), 1);
}

TEST(VectorAngleTest, RadiansSnapToZeroAndStayBelowAFullTurn) {
  EXPECT_EQ(VectorAngleRad(0, 0), 0);
  EXPECT_EQ(VectorAngleRad(1e-15, -1e-15), 0);
  EXPECT_EQ(VectorAngleRad(1, -1e-12), 0);
  EXPECT_EQ(VectorAngleRad(1, 0), 0);
  const double justBelow = VectorAngleRad(1, -1e-9);
  EXPECT_EQ(justBelow, -1e-9 + 6.28318530717958);
  EXPECT_LT(justBelow, 6.28318530717958);
  EXPECT_EQ(VectorAngleRad(0, 1), std::atan2(1.0, 0.0));
  EXPECT_EQ(VectorAngleRad(-1, -0.0), -std::atan2(0.0, -1.0) + 6.28318530717958);
}

// The degree factor uses pi to 15 digits, so the axes come out slightly off the round values.
TEST(VectorAngleTest, DegreesUseTheFifteenDigitPi) {
  struct {
    double dx, dy;
    double expected;
  } cases[] = {
      {1, 0, 0},
      {0, 1, 90.00000000000009},
      {-1, 0, 180.00000000000017},
      {0, -1, 269.9999999999999},
      {5, 5, 45.00000000000004},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy);
    EXPECT_EQ(VectorAngleDeg(c.dx, c.dy), c.expected);
  }
  EXPECT_LT(VectorAngleDeg(1, -1e-9), 360);
  EXPECT_GT(VectorAngleDeg(0, 1), 90);
  EXPECT_LT(VectorAngleDeg(0, 1), 90.0000000001);
}

TEST(NormalizeDegTest, BringsAnglesIntoOneTurn) {
  struct {
    double a;
    double expected;
  } cases[] = {
      {-90, 270}, {720, 0},   {359.99999999995, 0}, {360, 0},
      {0, 0},     {1e-11, 0}, {-1e-11, 0},          {45, 45},
      {-360, 0},  {400, 40},  {-450, 270},          {1e-9, 1e-9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a);
    EXPECT_EQ(NormalizeDeg(c.a), c.expected);
  }
}

TEST(NormalizeDegTest, EndsForNonFiniteAndFarAwayAngles) {
  EXPECT_EQ(NormalizeDeg(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(NormalizeDeg(-std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(NormalizeDeg(std::numeric_limits<double>::quiet_NaN()), 0);
  const double far = NormalizeDeg(1e300);
  EXPECT_GE(far, 0);
  EXPECT_LT(far, 360);
  EXPECT_EQ(NormalizeDeg(-1e20), NormalizeDeg(std::fmod(-1e20, 360.0)));
}

TEST(RotatePointTest, TurnsCounterClockwiseAboutTheCentre) {
  struct {
    double px, py, cx, cy, angle;
    double ex, ey;
  } cases[] = {
      {1, 0, 0, 0, 90, 0, 1}, {1, 0, 0, 0, -90, 0, -1}, {1, 0, 0, 0, 180, -1, 0},
      {3, 2, 1, 2, 90, 1, 4}, {3, 2, 1, 2, 0, 3, 2},    {2, 2, 1, 1, 45, 1, 1 + std::sqrt(2.0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << " " << c.py << " " << c.angle);
    double x = 99;
    double y = 99;
    RotatePoint(c.px, c.py, c.cx, c.cy, c.angle, x, y);
    EXPECT_NEAR(x, c.ex, 1e-12);
    EXPECT_NEAR(y, c.ey, 1e-12);
  }
  // The 15-digit pi leaves a trace: a quarter turn of (1, 0) does not land exactly on x = 0.
  double x = 0;
  double y = 0;
  RotatePoint(1, 0, 0, 0, 90, x, y);
  EXPECT_EQ(x, std::cos(90 * (3.14159265358979 / 180)));
  EXPECT_NE(x, std::cos(90 * (3.14159265358979323846 / 180)));
}

TEST(RotatePointTest, AcceptsTheInputsAsOutputs) {
  double x = 1;
  double y = 0;
  RotatePoint(x, y, 0, 0, 90, x, y);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
}

TEST(PointDistanceTest, SquareRootOfTheSquares) {
  EXPECT_EQ(PointDistance(0, 0, 3, 4), 5);
  EXPECT_EQ(PointDistance(1, 1, 1, 1), 0);
  EXPECT_EQ(PointDistance(-1, -1, 2, 3), 5);
  EXPECT_EQ(PointDistance(0, 0, 1, 1), std::sqrt(2.0));
}

TEST(EstimateTextWidthTest, HalfWidthCountsHalf) {
  struct {
    std::u16string_view text;
    double charWidth, spacing;
    double expected;
  } cases[] = {
      {u"12.5", 3, 0, 6},       {u"１２", 3, 1, 8},
      {u"A", 3, 1, 2},          {u"寸", 3, 1, 4},
      {u"", 3, 1, 0},           {u"ｶﾞ", 2, 0, 2},
      {u"\U0001F600", 3, 1, 4}, {u"\U0001F600a", 3, 1, 6},
      {u"\xD83D", 3, 1, 4},     {u"\xDE00\xD83D", 3, 1, 8},
      {u"\t", 3, 1, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text.size() << " units");
    EXPECT_EQ(EstimateTextWidth(c.text, c.charWidth, c.spacing), c.expected);
  }
}

TEST(NearlyEqualTest, ToleranceIsInclusive) {
  EXPECT_TRUE(NearlyEqual(1, 1));
  EXPECT_TRUE(NearlyEqual(0, 1e-10));
  EXPECT_TRUE(NearlyEqual(-1e-10, 0));
  EXPECT_FALSE(NearlyEqual(0, 1.1e-10));
  EXPECT_FALSE(NearlyEqual(1, 1.000001));
}

TEST(ExchangeRealsTest, SwapsBitForBit) {
  double a = -0.0;
  double b = 2.5;
  ExchangeReals(a, b);
  EXPECT_EQ(a, 2.5);
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(std::signbit(b));
}

TEST(PackRGBTest, PacksWithoutMasking) {
  EXPECT_EQ(PackRGB(0, 192, 192), 12632064);
  EXPECT_EQ(PackRGB(255, 255, 255), 16777215);
  EXPECT_EQ(PackRGB(1, 0, 0), 1);
  EXPECT_EQ(PackRGB(0, 0, 1), 65536);
}

}  // namespace
}  // namespace dimline
