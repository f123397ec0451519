#include "tool/end_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing_support.h"
#include "tool/value_place.h"
#include "util/geometry.h"

namespace dimline {
namespace {

constexpr double kTol = 1e-9;

DimOptions Marks(int32_t start, int32_t end) {
  DimOptions o;
  o.StartMark = start;
  o.EndMark = end;
  o.MarkScale = 1;
  o.ArrowLen = 3;
  o.ArrowAngle = 15;
  o.ReverseOverhang = 2;
  return o;
}

// The marks as the generation plans them for a value in the middle: reversed exactly when they
// do not fit between D1 and D2.
EndMarksPlan PlanEndMarks(PlanePoint D1, PlanePoint D2, double s, const DimOptions& o) {
  const double len = PointDistance(D1.x, D1.y, D2.x, D2.y);
  DimOptions centred = o;
  centred.ValuePlace = kValueCentred;
  const bool isReversed = PlaceValue(D1, D2, len, s, centred, 0).isReversed;
  return dimline::PlanEndMarks(D1, D2, s, o, isReversed);
}

TEST(EndMarks, FitDecidesReversal) {
  struct {
    const char* name;
    int32_t start, end;
    double MarkScale;
    double s;
    double len;
    bool isReversed;
  } cases[] = {
      {"arrows fit at 5.8", 0, 0, 1, 1, 5.8, false},
      {"arrows reversed at 5.79", 0, 0, 1, 1, 5.79, true},
      {"triangles fit at 15 exactly", 1, 11, 1, 1, 15, false},
      {"triangles reversed below 15", 1, 6, 1, 1, 14.99, true},
      {"triangles scaled 2 reversed below 30", 1, 1, 2, 1, 29.99, true},
      {"triangles scaled 2 fit at 30", 9, 1, 2, 1, 30, false},
      {"layer scale multiplies the sizes", 1, 1, 1, 100, 1499, true},
      {"layer scale 100 fits at 1500", 1, 1, 1, 100, 1500, false},
      {"arrow and dot", 0, 7, 1, 1, 3 * std::cos(15.0 / 180 * kPi) + 1.25 + 0.001, false},
      {"arrow and dot reversed", 0, 7, 1, 1, 3 * std::cos(15.0 / 180 * kPi) + 1.25 - 0.001, true},
      {"tilde counts 1.25 root 2", 8, 10, 1, 1, 2 * 1.25 * std::sqrt(2.0) - 0.001, true},
      {"squares", 2, 5, 1, 1, 2.5, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    DimOptions o = Marks(row.start, row.end);
    o.MarkScale = row.MarkScale;
    // A slanted dimension line of the given length.
    const PlanePoint D1{10, 20};
    const PlanePoint D2{10 + row.len * 0.6, 20 + row.len * 0.8};
    const EndMarksPlan plan = PlanEndMarks(D1, D2, row.s, o);
    EXPECT_EQ(plan.isReversed, row.isReversed);
  }
}

TEST(EndMarks, SizesPerMark) {
  const double arrow = 3 * std::cos(15.0 / 180 * kPi);
  const double expected[12] = {arrow,
                               7.5,
                               1.25,
                               1.25,
                               1.25,
                               1.25,
                               7.5,
                               1.25,
                               1.25 * std::sqrt(2.0),
                               7.5,
                               1.25 * std::sqrt(2.0),
                               7.5};
  for (int32_t mark = 0; mark < 12; ++mark) {
    SCOPED_TRACE(mark);
    DimOptions o = Marks(mark, mark);
    o.MarkScale = 2;
    const EndMarksPlan plan = PlanEndMarks({0, 0}, {1000, 0}, 10, o);
    const double markerFactor = mark == 0 ? 1 : 2;
    EXPECT_NEAR(plan.startSize, expected[mark] * markerFactor * 10, kTol);
    EXPECT_NEAR(plan.endSize, plan.startSize, kTol);
  }
}

// The arrow's tip is its end; inside, the strokes open towards the middle of the dimension
// line, reversed they open away from it.
TEST(EndMarks, ArrowStrokesOpenTowardsOrAwayFromTheMiddle) {
  const double angle = 20 / 180.0 * kPi;  // direction of the dimension line
  const PlanePoint D1{100, 50};
  for (double len : {100.0, 4.0}) {
    SCOPED_TRACE(len);
    const PlanePoint D2{D1.x + len * std::cos(angle), D1.y + len * std::sin(angle)};
    const double s = 2;
    const EndMarksPlan plan = PlanEndMarks(D1, D2, s, Marks(0, 0));
    const bool isReversed = len < 2 * 3 * std::cos(15.0 / 180 * kPi) * s;
    ASSERT_EQ(plan.isReversed, isReversed);
    const PlanePoint mid{(D1.x + D2.x) / 2, (D1.y + D2.y) / 2};
    for (const EndMarkPlan* mark : {&plan.start, &plan.end}) {
      ASSERT_TRUE(mark->isArrow);
      const PlanePoint tip = mark == &plan.start ? D1 : D2;
      // The unit vector from the tip towards the middle.
      const double ux = (mid.x - tip.x) / (len / 2);
      const double uy = (mid.y - tip.y) / (len / 2);
      const double inward = isReversed ? -1 : 1;
      for (const LineSegment& stroke : mark->arrowLines) {
        EXPECT_NEAR(stroke.x1, tip.x, kTol);
        EXPECT_NEAR(stroke.y1, tip.y, kTol);
        const double dx = stroke.x2 - tip.x;
        const double dy = stroke.y2 - tip.y;
        EXPECT_NEAR(std::hypot(dx, dy), 3 * s, kTol);
        // Along the dimension line: ArrowLen * s * cos(ArrowAngle), on the chosen side.
        EXPECT_NEAR(dx * ux + dy * uy, inward * 3 * s * std::cos(15.0 / 180 * kPi), 1e-9);
      }
      // The two strokes lie on either side of the dimension line.
      const LineSegment& a = mark->arrowLines[0];
      const LineSegment& b = mark->arrowLines[1];
      const double sideA = (a.x2 - tip.x) * -uy + (a.y2 - tip.y) * ux;
      const double sideB = (b.x2 - tip.x) * -uy + (b.y2 - tip.y) * ux;
      EXPECT_NEAR(sideA, -sideB, 1e-9);
      EXPECT_NEAR(std::fabs(sideA), 3 * s * std::sin(15.0 / 180 * kPi), 1e-9);
    }
  }
}

TEST(EndMarks, ReversedMarksRunTheDimensionLineOnByTheOverhang) {
  const PlanePoint D1{0, 0};
  const PlanePoint D2{0, 8};  // upward; 7.5 + 1.25 do not fit
  DimOptions o = Marks(1, 7);
  o.ReverseOverhang = 4;  // already multiplied by s
  const EndMarksPlan plan = PlanEndMarks(D1, D2, 1, o);
  ASSERT_TRUE(plan.isReversed);
  ASSERT_TRUE(plan.start.overhang);
  ASSERT_TRUE(plan.end.overhang);
  EXPECT_NEAR(plan.start.overhang->x2, 0, kTol);
  EXPECT_NEAR(plan.start.overhang->y2, -4, kTol);
  EXPECT_NEAR(plan.end.overhang->x2, 0, kTol);
  EXPECT_NEAR(plan.end.overhang->y2, 12, kTol);
  // Reversed markers point inward: the start mark's angle is that of D2 - D1.
  EXPECT_NEAR(plan.start.a, 90, 1e-9);
  EXPECT_NEAR(plan.end.a, 270, 1e-9);
  EXPECT_EQ(plan.start.markerCode, 1);
  EXPECT_EQ(plan.end.markerCode, 7);

  o.ReverseOverhang = 0;
  const EndMarksPlan bare = PlanEndMarks(D1, D2, 1, o);
  EXPECT_TRUE(bare.isReversed);
  EXPECT_FALSE(bare.start.overhang);
  EXPECT_FALSE(bare.end.overhang);

  o.ReverseOverhang = 4;
  const EndMarksPlan inside = PlanEndMarks(D1, {0, 100}, 1, o);
  EXPECT_FALSE(inside.isReversed);
  EXPECT_FALSE(inside.start.overhang);
  EXPECT_NEAR(inside.start.a, 270, 1e-9);  // outward through D1
  EXPECT_NEAR(inside.end.a, 90, 1e-9);
}

TEST(EndMarks, SendsStartCompletelyBeforeEnd) {
  TJGdata JG;
  JG.S_Init();
  DimOptions o = Marks(2, 0);
  o.MarkScale = 0.5;
  o.ArrowLen = 5;
  o.ArrowAngle = 90;  // strokes square to the line: exact end points
  o.ReverseOverhang = 3;
  // Length 0.5 < 1.25 * 0.5 + 5 * cos 90: reversed.
  const EndMarksPlan plan = PlanEndMarks({0, 0}, {0.5, 0}, 1, o);
  ASSERT_TRUE(plan.isReversed);
  SendEndMarks(JG, plan);
  const std::vector<std::u16string> lines = test::SentLines(JG);
  ASSERT_EQ(lines.size(), 10u);
  // The angles carry the rounding of the degree factor, so only the fixed parts are compared.
  auto startsWith = [](const std::u16string& line, std::u16string_view head) {
    return line.compare(0, head.size(), head) == 0;
  };
  for (size_t i : {0u, 2u, 4u, 6u, 8u}) EXPECT_EQ(lines[i], u"z3") << i;
  EXPECT_TRUE(startsWith(lines[1], u"0 0 -3 "));      // overhang beyond D1
  EXPECT_TRUE(startsWith(lines[3], u"pt 0 0 0.5 "));  // the square at D1
  EXPECT_EQ(lines[3].back(), u'2');
  EXPECT_TRUE(startsWith(lines[5], u"0.5 0 3.5 "));  // overhang beyond D2
  EXPECT_TRUE(startsWith(lines[7], u"0.5 0 "));      // the arrow's strokes from D2
  EXPECT_TRUE(startsWith(lines[9], u"0.5 0 "));
  // The end arrow's strokes stand square to the line at D2, 5 long, up and down.
  EXPECT_NEAR(plan.end.arrowLines[0].x2, 0.5, 1e-9);
  EXPECT_NEAR(std::fabs(plan.end.arrowLines[0].y2), 5, 1e-9);
  EXPECT_NEAR(plan.end.arrowLines[0].y2, -plan.end.arrowLines[1].y2, 1e-9);
}

}  // namespace
}  // namespace dimline
