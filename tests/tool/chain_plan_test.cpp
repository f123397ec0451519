#include "tool/chain_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "drawing_support.h"
#include "test_support.h"
#include "tool/generation.h"
#include "tool/option_controls.h"
#include "util/regional.h"

namespace dimline {
namespace {

// Places along the dimension direction are the points' x: the selected line runs up the y axis.
TEST(LayoutChain, KeptPointsNeighboursAndFreeEnds) {
  const struct {
    const char* name;
    std::vector<double> xs;  // point 2, then 4, 5, ...
    // Per kept point: its number, its neighbour's x (0: the selected line), and whether D1 and
    // D2 are ends of the whole chain.
    struct Kept {
      int32_t no;
      double neighbourX;
      bool isD1Free, isD2Free;
    };
    std::vector<Kept> kept;
    int skippedOnLine = 0, skippedRepeated = 0;
  } cases[] = {
      {"a single point", {910}, {{2, 0, true, true}}},
      {"a single point on the line is kept", {0}, {{2, 0, true, true}}},
      {"a row out from the line",
       {910, 1820, 1920, 2830},
       {{2, 0, true, false},
        {4, 910, false, false},
        {5, 1820, false, false},
        {6, 1920, false, true}}},
      {"points in any order", {1820, 910}, {{2, 910, false, true}, {4, 0, true, false}}},
      {"both sides of the line", {-910, 910}, {{2, 0, false, true}, {4, 0, false, true}}},
      {"a repeat and a point on the line skipped",
       {1820, 910, 910, 0},
       {{2, 910, false, true}, {4, 0, true, false}},
       1,
       1},
      {"nothing kept", {0, 0}, {}, 2, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<MeasuredPoint> points;
    int32_t no = 2;
    for (double x : row.xs) {
      points.push_back(MeasuredPoint{no, PlanePoint{x, 0}});
      no = no == 2 ? 4 : no + 1;
    }
    const ChainLayout layout = LayoutChain(points, PlanePoint{0, 0}, 0);
    EXPECT_EQ(layout.skippedOnLine, row.skippedOnLine);
    EXPECT_EQ(layout.skippedRepeated, row.skippedRepeated);
    ASSERT_EQ(layout.segments.size(), row.kept.size());
    for (size_t k = 0; k < row.kept.size(); ++k) {
      SCOPED_TRACE(k);
      const ChainSegment& segment = layout.segments[k];
      EXPECT_EQ(segment.point.no, row.kept[k].no);
      EXPECT_EQ(segment.neighbourX, row.kept[k].neighbourX);
      EXPECT_EQ(segment.neighbour.has_value(), row.kept[k].neighbourX != 0);
      EXPECT_EQ(segment.free.isD1Free, row.kept[k].isD1Free);
      EXPECT_EQ(segment.free.isD2Free, row.kept[k].isD2Free);
    }
  }
}

TEST(LiftRows, EachValueTakesTheLowestRowItFits) {
  const struct {
    const char* name;
    std::vector<LiftedSpan> spans;
    std::vector<int32_t> rows;
  } cases[] = {
      {"one value", {{100, 50}}, {2}},
      {"apart, one row", {{100, 50}, {300, 50}}, {2, 2}},
      {"touching ends share a row", {{100, 50}, {200, 50}}, {2, 2}},
      {"overlapping, a row up", {{100, 50}, {199, 50}}, {2, 3}},
      {"walked by their middles, not their order", {{199, 50}, {100, 50}}, {3, 2}},
      {"a long run cycles",
       {{150, 118.75}, {250, 118.75}, {350, 118.75}, {450, 118.75}, {550, 118.75}, {650, 118.75}},
       {2, 3, 4, 2, 3, 4}},
      {"a wide value keeps its row busy",
       {{0, 300}, {100, 10}, {200, 10}, {400, 10}},
       {2, 3, 3, 2}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(LiftRows(row.spans), row.rows);
  }
}

using Points = std::vector<std::pair<int32_t, PlanePoint>>;
// Four segments along the wall, a narrow one between two others.
const Points kNarrowBetween{{2, {910, 0}}, {4, {1820, 0}}, {5, {1920, 0}}, {6, {2830, 0}}};
// Narrow segments at both ends of the chain and two narrow ones side by side in it.
const Points kNarrowAtTheEnds{{2, {100, 0}},  {4, {1010, 0}}, {5, {1110, 0}},
                              {6, {1210, 0}}, {7, {2120, 0}}, {8, {2220, 0}}};

// The selected line (0, 0)-(0, 3000) at 1:50, the dimension line through (1500, 4000), the
// current style No2 (2.5 wide and high, no spacing), line arrows 3 mm at 15 degrees, TextGap
// 0.5, PointGap 2, Overshoot 2, ReverseOverhang 2, no decimals.
std::unique_ptr<TJGdata> Wall(const Points& points) {
  auto JG = std::make_unique<TJGdata>();
  for (double& scale : JG->LGrpScale) scale = 50;
  JG->CurMjs = 2;
  JG->Mojisyu[2] = TJwwMojisyu{2.5, 2.5, 0, 1};
  JG->EntLineN = 1;
  JG->EntLine.resize(1000);
  TJwwEntLine& L = JG->EntLine[0];
  L.att.Attr = 4;
  L.y2 = 3000;
  JG->EntN = 1;
  JG->EntNo.resize(1000);
  JG->EntNo[0] = TJwwEntNo{1, 0};
  JG->IPoints[3] = TJwwIndPoint{true, 1500, 4000, 0};
  for (const auto& [no, at] : points) {
    JG->IPoints[static_cast<size_t>(no)] = TJwwIndPoint{true, at.x, at.y, 0};
  }
  JG->S_Init();
  return JG;
}

OptionControls WallOptions(int32_t valuePlace) {
  OptionControls c;
  c.textKind = 0;
  c.precision = 0;
  c.valuePlace = valuePlace;
  return c;
}

// A line arrow's room at 1:50, 3 cos 15 degrees times 50, and the value "100" (3 half-width
// characters of 2.5) in drawing units.
const double kArrow50 = 3 * std::cos(15.0 / 180 * kPi) * 50;
constexpr double kHundredWidth = 3 * 1.25 * 50;

enum class At { Middle, Lifted, BeyondD1, BeyondD2 };

// The worked chains along one wall.
TEST(Chain, WorkedCases) {
  SetUserSeparators(NumberSeparators{u'.', u','});
  Points row9{{2, {100, 0}}};
  for (int32_t no = 4; no <= 15; ++no) row9.push_back({no, {100.0 * (no - 2), 0}});
  struct Segment {
    double x1, x2;  // D1 and D2 along the wall
    At at = At::Middle;
    int32_t row = 1;
    bool isReversed = false;
    std::optional<double> Tx = std::nullopt;  // where the value begins, where the case says
  };
  // Cases 3 and 4: the first value beyond the selected line, the last beyond its point, the two
  // narrow ones between lifted onto rows 2 and 3.
  const std::vector<Segment> atTheEnds{
      {0, 100, At::BeyondD1, 1, true, -(kArrow50 + 25 + kHundredWidth)},
      {100, 1010},
      {1010, 1110, At::Lifted, 2, true},
      {1110, 1210, At::Lifted, 3, true},
      {1210, 2120},
      {2120, 2220, At::BeyondD2, 1, true, 2220 + kArrow50 + 25}};
  const struct {
    const char* name;
    Points points;
    int32_t valuePlace;
    std::vector<Segment> segments;  // empty: refused as measuring 0
    int skippedOnLine = 0, skippedRepeated = 0;
  } cases[] = {
      {"1: a narrow segment between two, lifted",
       kNarrowBetween,
       1,
       {{0, 910}, {910, 1820}, {1820, 1920, At::Lifted, 2, true, 1776.25}, {1920, 2830}}},
      {"2: the same centred",
       kNarrowBetween,
       0,
       {{0, 910}, {910, 1820}, {1820, 1920, At::Middle, 1, true, 1776.25}, {1920, 2830}}},
      {"3: beyond the free ends, lifted between", kNarrowAtTheEnds, 2, atTheEnds},
      {"4: the same with the measured point's side", kNarrowAtTheEnds, 1, atTheEnds},
      {"5: both sides of the selected line",
       {{2, {-910, 0}}, {4, {910, 0}}},
       1,
       {{0, -910}, {0, 910}}},
      {"6: a repeat and a point on the line skipped",
       {{2, {1820, 0}}, {4, {910, 0}}, {5, {910, 0}}, {6, {0, -500}}},
       1,
       {{910, 1820}, {0, 910}},
       1,
       1},
      {"7: nothing kept", {{2, {0, 100}}, {4, {0, 200}}}, 1, {}, 2},
      {"8: numbers may skip",
       {{2, {0, 100}}, {4, {455, 0}}, {9, {555, 0}}},
       2,
       {{0, 455, At::Middle, 1, true}, {455, 555, At::BeyondD2, 1, true}},
       1},
      {"9: a long run of narrow segments",
       row9,
       1,
       {{0, 100, At::BeyondD1, 1, true},
        {100, 200, At::Lifted, 2, true},
        {200, 300, At::Lifted, 3, true},
        {300, 400, At::Lifted, 4, true},
        {400, 500, At::Lifted, 2, true},
        {500, 600, At::Lifted, 3, true},
        {600, 700, At::Lifted, 4, true},
        {700, 800, At::Lifted, 2, true},
        {800, 900, At::Lifted, 3, true},
        {900, 1000, At::Lifted, 4, true},
        {1000, 1100, At::Lifted, 2, true},
        {1100, 1200, At::Lifted, 3, true},
        {1200, 1300, At::BeyondD2, 1, true}}},
  };
  constexpr double kTol = 1e-6;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    auto JG = Wall(row.points);
    auto planned = PlanDimension(*JG, TakeDimOptions(WallOptions(row.valuePlace)));
    if (row.segments.empty()) {
      ASSERT_TRUE(std::holds_alternative<Refusal>(planned));
      EXPECT_EQ(std::get<Refusal>(planned), Refusal::ZeroLength);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<DimensionPlan>(planned));
    const DimensionPlan& p = std::get<DimensionPlan>(planned);
    EXPECT_EQ(p.skippedOnLine, row.skippedOnLine);
    EXPECT_EQ(p.skippedRepeated, row.skippedRepeated);
    // The selected line reaches Overshoot (100) past the dimension line, once for the chain.
    EXPECT_NEAR(p.stored.y2, 4100, kTol);
    ASSERT_EQ(p.segments.size(), row.segments.size());
    for (size_t k = 0; k < row.segments.size(); ++k) {
      SCOPED_TRACE(k);
      const Segment& want = row.segments[k];
      const SegmentPlan& got = p.segments[k];
      EXPECT_NEAR(got.D1.x, want.x1, kTol);
      EXPECT_NEAR(got.D2.x, want.x2, kTol);
      EXPECT_NEAR(got.D1.y, 4000, kTol);
      EXPECT_NEAR(got.D2.y, 4000, kTol);
      EXPECT_NEAR(got.len, std::fabs(want.x2 - want.x1), kTol);
      // Neighbours meet at exactly the same point.
      if (got.neighbour) {
        const SegmentPlan& n = p.segments[*got.neighbour];
        EXPECT_EQ(got.D1.x, n.D2.x);
        EXPECT_EQ(got.D1.y, n.D2.y);
      }
      // Each measured point's extension line runs from PointGap off it to Overshoot past the
      // dimension line.
      ASSERT_TRUE(got.secondLine);
      EXPECT_NEAR(got.secondLine->y1, got.point.at.y < 0 ? -600 : 100, kTol);
      EXPECT_NEAR(got.secondLine->y2, 4100, kTol);

      EXPECT_EQ(got.placement.isLifted, want.at == At::Lifted);
      EXPECT_EQ(got.placement.isOutside, want.at == At::BeyondD1 || want.at == At::BeyondD2);
      if (got.placement.isOutside) {
        EXPECT_EQ(got.placement.isAtD2, want.at == At::BeyondD2);
      }
      EXPECT_EQ(got.row, want.row);
      EXPECT_EQ(got.marks.isReversed, want.isReversed);
      // Each row stands a text height and a gap (125 + 25) above the one below.
      EXPECT_NEAR(got.T.y, 4025 + (want.row - 1) * 150, kTol);
      if (want.Tx) {
        EXPECT_NEAR(got.T.x, *want.Tx, kTol);
      }
      if (got.placement.isOutside) {
        // The dimension line runs on under the value, as far as the value reaches.
        const LineSegment& under = got.placement.extension;
        const double sign = got.placement.isAtD2 ? 1 : -1;
        const double end = got.placement.isAtD2 ? got.D2.x : got.D1.x;
        EXPECT_NEAR(under.x2, end + sign * (kArrow50 + 25 + kHundredWidth), kTol);
      }
    }
  }
}

// Every number the host can give, 4 to 99, is a measured point; a number given twice keeps its
// later line, as the reader keeps it.
TEST(Chain, NinetySixFurtherPointsAndARepeatedNumber) {
  std::string host =
      "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nhp2 100 0\r\nhp3 50 5000\r\nhp5 99999 0\r\n";
  for (int no = 4; no <= 99; ++no) {
    host += "hp" + std::to_string(no) + " " + std::to_string(100 * (no - 2)) + " 0\r\n";
  }
  host += "z3\r\n0 0 0 1000\r\n";
  TJGdata JG;
  ASSERT_TRUE(JG.OpenTempText(host));
  JG.S_Init();
  OptionControls controls = WallOptions(1);
  auto planned = PlanDimension(JG, TakeDimOptions(controls));
  ASSERT_TRUE(std::holds_alternative<DimensionPlan>(planned));
  const DimensionPlan& p = std::get<DimensionPlan>(planned);
  ASSERT_EQ(p.segments.size(), 97u);
  EXPECT_EQ(p.segments[2].point.no, 5);
  EXPECT_NEAR(p.segments[2].point.at.x, 300, 1e-9);
  EXPECT_EQ(p.segments.back().point.no, 99);
  EXPECT_NEAR(p.segments.back().D1.x, 9600, 1e-6);
  EXPECT_NEAR(p.segments.back().D2.x, 9700, 1e-6);
}

// Cases 3 and 4 above: the same answer, whichever end the value prefers.
TEST(Chain, AValueGoesBeyondWhicheverEndIsFree) {
  SetUserSeparators(NumberSeparators{u'.', u','});
  test::RecordingView view;
  auto answer = [&view](int32_t valuePlace) {
    auto JG = Wall(kNarrowAtTheEnds);
    EXPECT_EQ(GenerateAnswer(*JG, WallOptions(valuePlace), view), std::nullopt);
    return test::SentLines(*JG);
  };
  const test::Lines lines = answer(1);
  EXPECT_EQ(lines, answer(2));
  // "hd" once, then the selected line once, lengthened.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), u"hd"), 1);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::u16string& line) {
                            return line.starts_with(u"0 0 ") && line.ends_with(u" 4100");
                          }),
            1);
}

}  // namespace
}  // namespace dimline
