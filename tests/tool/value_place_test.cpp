#include "tool/value_place.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "drawing_support.h"
#include "io/number_read.h"
#include "test_support.h"
#include "tool/generation.h"
#include "tool/option_controls.h"
#include "util/encoding.h"
#include "util/regional.h"

namespace dimline {
namespace {

// The two settings of the worked cases. M: scale 1, text 3 wide without spacing, line arrows
// 3 mm at 15 degrees at both ends. A: scale 100, text 2.5 wide, "●" at both ends.
struct Marks {
  double s;
  double W, G;  // the text style's character width and spacing
  int32_t mark;
};
constexpr Marks kM{1, 3, 0, 0};
constexpr Marks kA{100, 2.5, 0, 7};
constexpr Marks kA50{50, 2.5, 0.5, 7};
// The host's style No10 (10 wide, spacing 1) at 1:100 with line arrows.
constexpr Marks kNo10{100, 10, 1, 0};

// A line arrow's room, 3 cos 15 degrees.
const double kArrow = 3 * std::cos(15.0 / 180 * kPi);

// A dimension of the length `len` in drawing units: horizontal from D1 = (0, 50) to D2 = (len,
// 50) on a vertical selected line, or, on a horizontal one, vertical from (50, 0) up to (50, len).
std::unique_ptr<TJGdata> Drawing(const Marks& setup, double len, bool isLineHorizontal) {
  auto JG = std::make_unique<TJGdata>();
  JG->CurLGrp = 0;
  JG->LGrpScale[0] = setup.s;
  JG->Mojisyu[1] = TJwwMojisyu{setup.W, setup.W, setup.G, 1};
  JG->EntLineN = 1;
  JG->EntLine.resize(1000);
  TJwwEntLine& L = JG->EntLine[0];
  L.att.Attr = 4;
  if (isLineHorizontal) {
    L.x2 = 100;
    JG->IPoints[2] = TJwwIndPoint{true, 0, len, 0};
    JG->IPoints[3] = TJwwIndPoint{true, 50, len / 2, 0};
  } else {
    L.y2 = 100;
    JG->IPoints[2] = TJwwIndPoint{true, len, 0, 0};
    JG->IPoints[3] = TJwwIndPoint{true, len / 2, 50, 0};
  }
  JG->EntN = 1;
  JG->EntNo.resize(1000);
  JG->EntNo[0] = TJwwEntNo{1, 0};
  JG->S_Init();
  return JG;
}

OptionControls Controls(const Marks& setup, int32_t valuePlace, bool isFullWidth = false) {
  OptionControls c;
  c.textKind = 1;
  c.precision = 0;
  c.startMark = setup.mark;
  c.endMark = setup.mark;
  c.fullWidth = isFullWidth;
  c.valuePlace = valuePlace;
  return c;  // TextGap 0.5, ReverseOverhang 2, MarkScale 1
}

DimensionPlan Plan(const TJGdata& JG, const OptionControls& controls) {
  std::variant<DimensionPlan, Refusal> planned = PlanDimension(JG, TakeDimOptions(controls));
  EXPECT_TRUE(std::holds_alternative<DimensionPlan>(planned));
  return std::holds_alternative<DimensionPlan>(planned) ? std::get<DimensionPlan>(planned)
                                                        : DimensionPlan{};
}

test::Lines Answer(const Marks& setup, double len, bool isLineHorizontal,
                   const OptionControls& controls) {
  auto JG = Drawing(setup, len, isLineHorizontal);
  test::RecordingView view;
  EXPECT_EQ(GenerateAnswer(*JG, controls, view), std::nullopt);
  return test::SentLines(*JG);
}

// The numbers of a command line of numbers only.
std::vector<double> Numbers(std::u16string_view line) {
  std::vector<double> numbers;
  for (size_t i = 0; i <= line.size();) {
    size_t j = line.find(u' ', i);
    if (j == std::u16string_view::npos) j = line.size();
    numbers.push_back(StrToFloatZero(line.substr(i, j - i)));
    i = j + 1;
  }
  return numbers;
}

double Length(const LineSegment& l) { return std::hypot(l.x2 - l.x1, l.y2 - l.y1); }

// What a row draws: the answer of ValuePlace 0 byte for byte, the marks reversed to make room
// for the value in the middle, or the value beyond an end.
enum class Expect { AsCentred, Reversed, Outside };

// The worked cases, ValuePlace 1 unless the row says 2. Outside: the value's middle lies `centre`
// beyond its end along the dimension line, the line under it reaches `reach`, and the other end
// keeps an overhang of `otherOverhang` (0: none).
TEST(ValuePlace, WorkedCases) {
  SetUserSeparators(NumberSeparators{u'.', u','});
  const struct {
    const char* name;
    Marks setup;
    double len;
    std::u16string text;
    Expect expect;
    int32_t choice = 1;
    bool isFullWidth = false;
    bool isLineHorizontal = false;
    double centre = 0, reach = 0, otherOverhang = 0;
    bool isReversed = false;
  } cases[] = {
      {.name = "1: M, 20 fits", .setup = kM, .len = 20, .text = u"20", .expect = Expect::AsCentred},
      {.name = "2: M, 9 fits", .setup = kM, .len = 9, .text = u"9", .expect = Expect::AsCentred},
      {.name = "3: M, 8 fits once the arrows turn",
       .setup = kM,
       .len = 8,
       .text = u"8",
       .expect = Expect::Reversed},
      {.name = "4: M, 4 reversed as before",
       .setup = kM,
       .len = 4,
       .text = u"4",
       .expect = Expect::AsCentred},
      {.name = "5: M, 2.5 a tie",
       .setup = kM,
       .len = 2.5,
       .text = u"3",
       .expect = Expect::AsCentred},
      {.name = "6: M, 2 beyond D2",
       .setup = kM,
       .len = 2,
       .text = u"2",
       .expect = Expect::Outside,
       .centre = 0.5 + kArrow + 0.75,
       .reach = 0.5 + kArrow + 1.5,
       .otherOverhang = 2,
       .isReversed = true},
      {.name = "7: M, 2 beyond D1",
       .setup = kM,
       .len = 2,
       .text = u"2",
       .expect = Expect::Outside,
       .choice = 2,
       .centre = 0.5 + kArrow + 0.75,
       .reach = 0.5 + kArrow + 1.5,
       .otherOverhang = 2,
       .isReversed = true},
      {.name = "8: A, 910 fits",
       .setup = kA,
       .len = 910,
       .text = u"910",
       .expect = Expect::AsCentred},
      {.name = "9: A, 455 beyond D2 clear of the whole dot",
       .setup = kA,
       .len = 455,
       .text = u"455",
       .expect = Expect::Outside,
       .centre = 362.5,
       .reach = 550},
      {.name = "10: A, full-width 910 beyond D2",
       .setup = kA,
       .len = 910,
       .text = u"９１０",
       .expect = Expect::Outside,
       .isFullWidth = true,
       .centre = 550,
       .reach = 925},
      {.name = "11: A at 1:50, 455 fits",
       .setup = kA50,
       .len = 455,
       .text = u"455",
       .expect = Expect::AsCentred},
      {.name = "12: case 6 on a horizontal line",
       .setup = kM,
       .len = 2,
       .text = u"2",
       .expect = Expect::Outside,
       .isLineHorizontal = true,
       .centre = 0.5 + kArrow + 0.75,
       .reach = 0.5 + kArrow + 1.5,
       .otherOverhang = 2,
       .isReversed = true},
      {.name = "13: No10 at 1:100, 1500 beyond D2, arrows that fit stay inside",
       .setup = kNo10,
       .len = 1500,
       .text = u"1500",
       .expect = Expect::Outside,
       .centre = 1150,
       .reach = 2250},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const double s = row.setup.s;
    const double tol = 1e-9 * s;
    auto JG = Drawing(row.setup, row.len, row.isLineHorizontal);
    const OptionControls centred = Controls(row.setup, 0, row.isFullWidth);
    const OptionControls chosen = Controls(row.setup, row.choice, row.isFullWidth);
    const DimensionPlan p0 = Plan(*JG, centred);
    const DimensionPlan p = Plan(*JG, chosen);
    ASSERT_EQ(p0.segments.size(), 1u);
    ASSERT_EQ(p.segments.size(), 1u);
    const SegmentPlan& d0 = p0.segments[0];
    const SegmentPlan& d = p.segments[0];
    ASSERT_NEAR(d.len, row.len, tol);
    EXPECT_EQ(Utf16ToUtf8(d.text), Utf16ToUtf8(row.text));

    if (row.expect == Expect::AsCentred) {
      EXPECT_FALSE(d.placement.isOutside);
      EXPECT_EQ(Answer(row.setup, row.len, row.isLineHorizontal, chosen),
                Answer(row.setup, row.len, row.isLineHorizontal, centred));
      continue;
    }
    if (row.expect == Expect::Reversed) {
      EXPECT_FALSE(d0.marks.isReversed);
      EXPECT_TRUE(d.marks.isReversed);
      EXPECT_FALSE(d.placement.isOutside);
      EXPECT_EQ(d.T.x, d0.T.x);
      EXPECT_EQ(d.T.y, d0.T.y);
      for (const EndMarkPlan* m : {&d.marks.start, &d.marks.end}) {
        ASSERT_TRUE(m->overhang.has_value());
        EXPECT_NEAR(Length(*m->overhang), 2 * s, tol);
      }
      EXPECT_NEAR(std::fmod(d.marks.end.a - d0.marks.end.a + 360, 360), 180, 1e-9);
      continue;
    }

    // Beyond D2 along u for 1, beyond D1 against it for 2.
    ASSERT_TRUE(d.placement.isOutside);
    const bool isAtD2 = row.choice == 1;
    EXPECT_EQ(d.placement.isAtD2, isAtD2);
    EXPECT_EQ(d.marks.isReversed, row.isReversed);
    const double ux = (d.D2.x - d.D1.x) / d.len;
    const double uy = (d.D2.y - d.D1.y) / d.len;
    const PlanePoint P = isAtD2 ? d.D2 : d.D1;
    const double sign = isAtD2 ? 1 : -1;
    EXPECT_NEAR(d.placement.centre.x, P.x + sign * row.centre * ux, tol);
    EXPECT_NEAR(d.placement.centre.y, P.y + sign * row.centre * uy, tol);
    // The text keeps its direction and its start's offset from its middle.
    EXPECT_EQ(p.alpha, p0.alpha);
    const double midX = (d.D1.x + d.D2.x) / 2;
    const double midY = (d.D1.y + d.D2.y) / 2;
    EXPECT_NEAR(d.T.x - d.placement.centre.x, d0.T.x - midX, tol);
    EXPECT_NEAR(d.T.y - d.placement.centre.y, d0.T.y - midY, tol);
    // The line under the value, in place of the overhang at its end.
    const EndMarkPlan& at = isAtD2 ? d.marks.end : d.marks.start;
    const EndMarkPlan& other = isAtD2 ? d.marks.start : d.marks.end;
    ASSERT_TRUE(at.overhang.has_value());
    EXPECT_NEAR(at.overhang->x1, P.x, tol);
    EXPECT_NEAR(at.overhang->y1, P.y, tol);
    EXPECT_NEAR(at.overhang->x2, P.x + sign * row.reach * ux, tol);
    EXPECT_NEAR(at.overhang->y2, P.y + sign * row.reach * uy, tol);
    ASSERT_EQ(other.overhang.has_value(), row.otherOverhang > 0);
    if (other.overhang) {
      EXPECT_NEAR(Length(*other.overhang), row.otherOverhang * s, tol);
    }
  }
}

// The value of case 12 stands past D2 above the vertical dimension line and reads upward.
TEST(ValuePlace, OnAVerticalDimensionTheValueReadsUpwardPastItsEnd) {
  auto JG = Drawing(kM, 2, true);
  const DimensionPlan p = Plan(*JG, Controls(kM, 1));
  ASSERT_EQ(p.segments.size(), 1u);
  const SegmentPlan& d = p.segments[0];
  ASSERT_TRUE(d.placement.isOutside);
  EXPECT_NEAR(d.D1.x, 50, 1e-9);
  EXPECT_NEAR(d.D1.y, 0, 1e-9);
  EXPECT_NEAR(d.D2.y, 2, 1e-9);
  EXPECT_NEAR(p.alpha, 90, 1e-9);
  EXPECT_NEAR(p.dirX, 0, 1e-9);
  EXPECT_NEAR(p.dirY, 10, 1e-9);
  // Its start: the middle half its width (1.5 / 2) back along the text, TextGap to its left.
  EXPECT_NEAR(d.placement.centre.y, 2 + 0.5 + kArrow + 0.75, 1e-9);
  EXPECT_NEAR(d.T.x, 50 - 0.5, 1e-9);
  EXPECT_NEAR(d.T.y, d.placement.centre.y - 0.75, 1e-9);
}

// The commands of case 6: the overhang at D1, then the arrow; the line under the value in place
// of D2's overhang, then D2's arrow; with the dimension object, the same lines beside it.
TEST(ValuePlace, TheLineUnderTheValueIsSentInPlaceOfTheOverhang) {
  SetUserSeparators(NumberSeparators{u'.', u','});
  for (bool isObject : {false, true}) {
    SCOPED_TRACE(isObject ? "dimension object" : "line and text");
    OptionControls centred = Controls(kM, 0);
    centred.dimObject = isObject;
    OptionControls chosen = centred;
    chosen.valuePlace = 1;
    const test::Lines before = Answer(kM, 2, false, centred);
    const test::Lines after = Answer(kM, 2, false, chosen);
    ASSERT_EQ(before.size(), after.size());
    // The marks are the last twelve lines: at each end the overhang and two strokes, each after
    // its attribute line.
    const size_t marks = after.size() - 12;
    std::vector<size_t> differing;
    for (size_t i = 0; i < after.size(); ++i) {
      if (before[i] != after[i]) differing.push_back(i);
    }
    // Only the value's start and D2's overhang change.
    ASSERT_EQ(differing.size(), 2u);
    EXPECT_LT(differing[0], marks);
    EXPECT_TRUE(after[differing[0]].starts_with(u"cs ")) << Utf16ToUtf8(after[differing[0]]);
    EXPECT_EQ(differing[1], marks + 7);
    EXPECT_EQ(after[marks + 6], u"z3");
    const std::vector<double> line = Numbers(after[marks + 7]);
    const std::vector<double> expected{2, 50, 2 + 0.5 + kArrow + 1.5, 50};
    ASSERT_EQ(line.size(), expected.size());
    for (size_t k = 0; k < line.size(); ++k) EXPECT_NEAR(line[k], expected[k], 1e-9) << k;
  }
}

// A value beyond an end clears the mark there: a mark that points outward from the end (a line
// arrow, the triangles, the angle bracket) leaves the end free, a symbol centred on the end is
// cleared by its whole room, and a reversed pointing mark by its length.
TEST(ValuePlace, AnOutsideValueClearsTheMarkAtItsEnd) {
  const double kStroke = 1.25 * std::sqrt(2.0);
  const struct {
    const char* name;
    int32_t mark;
    double clearance;          // from D2 to where the value begins, TextGap not counted
    double reversedClearance;  // the same once the marks do not fit
  } cases[] = {
      {"line arrow", 0, 0, kArrow},
      {"△", 1, 0, 7.5},
      {"□", 2, 1.25, 1.25},
      {"Ｏ", 3, 1.25, 1.25},
      {"○", 4, 1.25, 1.25},
      {"■", 5, 1.25, 1.25},
      {"▲", 6, 0, 7.5},
      {"●", 7, 1.25, 1.25},
      {"～", 8, kStroke, kStroke},
      {"＞", 9, 0, 7.5},
      {"／", 10, kStroke, kStroke},
      {"△ (11)", 11, 0, 7.5},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    DimOptions o;
    o.StartMark = row.mark;
    o.EndMark = row.mark;
    o.MarkScale = 1;
    o.ArrowLen = 3;
    o.ArrowAngle = 15;
    o.TextGap = 0.5;
    o.ValuePlace = 1;
    const double w = 40;  // wider than any dimension below
    for (double len : {16.0, 1.0}) {
      SCOPED_TRACE(len);
      const ValuePlacement placement = PlaceValue({0, 0}, {len, 0}, len, 1, o, w);
      ASSERT_TRUE(placement.isOutside);
      ASSERT_TRUE(placement.isAtD2);
      const double clearance = placement.isReversed ? row.reversedClearance : row.clearance;
      EXPECT_NEAR(placement.centre.x - w / 2 - 0.5 - len, clearance, 1e-12);
    }
  }
}

// Beside a value that goes outside, the marks turn exactly when they do not fit between the
// extension lines by themselves.
TEST(ValuePlace, ReversalOfMarksBesideAnOutsideValue) {
  const struct {
    const char* name;
    int32_t start, end;
    double len;
    bool isReversed;
  } cases[] = {
      {"dots that fit stay", 7, 7, 3, false},
      {"dots that do not fit stay reversed", 7, 7, 2, true},
      {"an arrow and a dot that fit stay", 0, 7, 5, false},
      {"an arrow and a dot that do not fit stay reversed", 0, 7, 3.5, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    DimOptions o;
    o.StartMark = row.start;
    o.EndMark = row.end;
    o.MarkScale = 1;
    o.ArrowLen = 3;
    o.ArrowAngle = 15;
    o.TextGap = 0.5;
    o.ValuePlace = 2;
    const ValuePlacement placement = PlaceValue({0, 0}, {row.len, 0}, row.len, 1, o, 3);
    EXPECT_TRUE(placement.isOutside);
    EXPECT_FALSE(placement.isAtD2);
    EXPECT_EQ(placement.isReversed, row.isReversed);
  }
}

}  // namespace
}  // namespace dimline
