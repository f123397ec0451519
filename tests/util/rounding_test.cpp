#include "util/rounding.h"

#include <gtest/gtest.h>

namespace dimline {
namespace {

TEST(RoundDigitsTest, ThreeModesSymmetricAboutZero) {
  struct {
    int digits;
    int mode;
    double x;
    double expected;
  } cases[] = {
      {1, 1, 12.31, 12.4},    {1, 1, 12.305, 12.3},   {2, 1, 0.1 + 0.2, 0.3},
      {1, 1, -12.31, -12.4},  {0, 2, 2.5, 3},         {1, 2, -2.25, -2.3},
      {0, 0, -2.7, -2},       {0, 0, 2.7, 2},         {15, 2, 3.7, 4},
      {-1, 2, 3.5, 4},        {14, 0, 1.5, 1.5},      {3, 0, 1.23456, 1.234},
      {3, 2, 1.23456, 1.235}, {3, 1, 1.23411, 1.235}, {3, 1, 1.2341, 1.234},
      {3, 1, 1.23409, 1.234}, {0, 7, 2.5, 3},         {2, 2, 1.005, 1},
      {0, 1, 0.1, 1},         {0, 1, 0.09, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.digits << " " << c.mode << " " << c.x);
    EXPECT_EQ(RoundDigits(c.digits, c.mode, c.x), c.expected);
  }
}

TEST(RoundDigitsTest, ZeroStaysZeroInEveryMode) {
  for (int mode = 0; mode <= 2; ++mode) {
    for (int digits : {-1, 0, 1, 8, 14, 15}) {
      SCOPED_TRACE(testing::Message() << mode << " " << digits);
      EXPECT_EQ(RoundDigits(digits, mode, 0), 0);
    }
  }
}

// As a double, 1.15 · 10 rounds to exactly 11.5 and would round half up to 1.2; in extended
// precision the product keeps the representation error (11.4999...) and gives 1.1.
TEST(RoundDigitsTest, WorksInExtendedPrecision) {
  EXPECT_EQ(RoundDigits(1, 2, 1.15), 1.1);
  EXPECT_EQ(RoundDigits(1, 2, -1.15), -1.1);
}

}  // namespace
}  // namespace dimline
