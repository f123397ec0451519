/*
 * Checks the planning and the sending of a dimension against results worked out here by other
 * means. Scenes are turned into in-memory drawings, PlanDimension runs on them, and its plan is
 * compared with plane geometry that a separate routine computes from the same scene. The later
 * tests run RunGaibuProc as a whole and compare the messages shown, the command lines sent and the
 * file left on disk. Command lines are compared through small parsers that let numbers differ by
 * rounding but hold the other words to exact equality.
 */
#include "tool/generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing_support.h"
#include "host/jg_internals.h"
#include "io/number_read.h"
#include "test_support.h"
#include "tool/option_controls.h"
#include "util/encoding.h"
#include "util/regional.h"

namespace dimline {
namespace {

// Serves both as a point and as a displacement. Expect works on these alone, so its results do not
// pass through the planning code they are compared with.
struct Vec {
  double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Length(Vec a) { return std::hypot(a.x, a.y); }

// A selected line in its own layer group, the two indicated points, and the scales.
struct Scene {
  const char* name;
  // Unlike A and B, the indicated points Q2 and Q3 are in the units of the current layer group;
  // Expect converts only the line.
  Vec A, B;  // the line's stored ends, in its own group's units
  Vec Q2, Q3;
  double lineScale = 1;  // scale of the line's layer group (group 3)
  double curScale = 1;   // scale of the current layer group (group 0)
};

// The default attr of 4 is the dimension attribute: the refusal cases below show that 0, and 1, 2,
// 8 and 16 together, are turned away. The line goes into group 0 when both scales are equal and
// into group 3 otherwise, so a scene with two scales also exercises the conversion between groups.
std::unique_ptr<TJGdata> MakeDrawing(const Scene& scene, int32_t attr = 4) {
  auto JG = std::make_unique<TJGdata>();
  JG->CurLGrp = 0;
  JG->LGrpScale[0] = scene.curScale;
  JG->LGrpScale[3] = scene.lineScale;
  JG->CurMjs = 0;  // a free style: 2 wide, spacing 0
  // EntLineN holds the number of lines in use, while the vector behind it is larger. The resize
  // must come before the reference L is taken, since it may move the elements.
  JG->EntLineN = 1;
  JG->EntLine.resize(1000);
  TJwwEntLine& L = JG->EntLine[0];
  L.att.LGrp = scene.lineScale == scene.curScale ? 0 : 3;
  L.att.Attr = attr;
  L.x1 = scene.A.x;
  L.y1 = scene.A.y;
  L.x2 = scene.B.x;
  L.y2 = scene.B.y;
  JG->EntN = 1;
  JG->EntNo.resize(1000);
  JG->EntNo[0] = TJwwEntNo{1, 0};
  JG->IPoints[2].x = scene.Q2.x;
  JG->IPoints[2].y = scene.Q2.y;
  JG->IPoints[3].x = scene.Q3.x;
  JG->IPoints[3].y = scene.Q3.y;
  JG->S_Init();
  return JG;
}

// Apart from the text kind these are the defaults of OptionControls. The numbers written out in
// the tests rest on them, so changing a default changes the expected results here.
DimOptions Options() {
  OptionControls controls;
  controls.textKind = 0;
  return TakeDimOptions(controls);  // Overshoot 2, PointGap 2, TextGap 0.5, 3 decimals
}

// What the dimension must look like, from plane geometry alone.
struct Expected {
  // D1, D2, len and the second line are in the current group's units; newA and newB are in the
  // units of the line's own group, because that is how the line is stored.
  Vec D1, D2;
  double len;
  Vec newA, newB;  // the stored ends after lengthening
  // When false, secondStart and secondEnd stay zero and must not be compared.
  bool hasSecond;
  Vec secondStart, secondEnd;
  double alpha;  // degrees
};

// D1 is the foot of Q3 on the line, and D2 is Q2 slid parallel to the line until it is level with
// Q3. For a line from (0, 0) to (0, 100), Q2 (50, 0) and Q3 (25, 120), u is (0, 1), D1 is (0,
// 120), D2 is (50, 120) and len is 50. The line must not have zero length, since u divides by it.
Expected Expect(const Scene& sc, const DimOptions& o) {
  Expected e;
  // Converts the line's stored units to current ones: a stored end at 50 in a group of scale 50
  // lies at 100 when the current scale is 100.
  const double k = sc.curScale / sc.lineScale;
  const double s = sc.curScale;
  const Vec A = k * sc.A;
  const Vec B = k * sc.B;
  const double L = Length(B - A);
  const Vec u = (1 / L) * (B - A);
  e.D1 = A + Dot(sc.Q3 - A, u) * u;
  e.D2 = sc.Q2 + Dot(sc.Q3 - sc.Q2, u) * u;
  e.len = Length(e.D2 - e.D1);

  // The line grows to reach Overshoot past the dimension line when that lies beyond an end.
  const double t = Dot(e.D1 - A, u);
  // Paper distances are multiplied by the current scale, since everything up to here is in current
  // units.
  const double ov = o.Overshoot * s;
  e.newA = sc.A;
  e.newB = sc.B;
  // With t = 120, ov = 2 and L = 100 the end moves to 122. The factor 1 / k takes it back to
  // stored units: in the scene with scales 50 and 100, t + ov is 6200 and the stored end becomes
  // 3100.
  if (t + ov > L) e.newB = (1 / k) * (A + (t + ov) * u);
  // With t = -30 and ov = 2 the start moves to -32. The test against L / 2 leaves the start alone
  // when the dimension line crosses the far half of a line shorter than the overshoot.
  if (t - ov < 0 && t < L / 2) e.newA = (1 / k) * (A + (t - ov) * u);

  const Vec toDim = e.D2 - sc.Q2;
  const double gap = o.PointGap * s;
  // What is left after the gap must be positive, with a margin for rounding. This also guards the
  // division by the length of toDim below, which is 0 when Q2 lies on the dimension line.
  e.hasSecond = Length(toDim) - gap > 1e-10;
  if (e.hasSecond) {
    // w points from the measured point towards the dimension line, so gap and overshoot follow it
    // to either side. With Q2 (50, 0) and the dimension line at y = -30 the second line runs from
    // -2 to -32.
    const Vec w = (1 / Length(toDim)) * toDim;
    e.secondStart = sc.Q2 + gap * w;
    e.secondEnd = e.D2 + ov * w;
  }

  // The text runs along the dimension line, never right to left or upside down.
  double beta = std::atan2(u.x, -u.y) * 180 / kPi;  // direction of (-u.y, u.x)... as a line
  // Folds the direction into 0 to 180, so both ways of storing the line give the same angle: an
  // upward vertical line gives 180 before this step and 0 after it.
  beta = std::fmod(beta + 360, 180);
  // Angles past the vertical are turned by half a circle, so 135 becomes 315. The small margin
  // keeps a 90 that rounding pushed slightly up from flipping to 270.
  if (beta > 90 + 1e-9) beta += 180;
  e.alpha = beta;
  return e;
}

// The difference of two directions in degrees, whichever turn they are given in.
double AngleGap(double a, double b) {
  // Directions of 359.9 and 0 differ by 359.9 as numbers but by 0.1 as angles, hence the smaller
  // of d and 360 - d.
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360 - d);
}

// The numbers of a command line (its keyword, if any, dropped).
std::vector<double> Numbers(std::u16string_view line) {
  // A word counts as a number when it begins with a digit or a minus sign, so keywords such as cs
  // and quoted text such as "50 are passed over, as are empty words.
  std::vector<double> numbers;
  size_t i = 0;
  while (i < line.size()) {
    size_t j = line.find(u' ', i);
    if (j == std::u16string_view::npos) j = line.size();
    const std::u16string_view token = line.substr(i, j - i);
    if (!token.empty() && (token[0] == u'-' || (token[0] >= u'0' && token[0] <= u'9'))) {
      numbers.push_back(StrToFloatZero(token));
    }
    i = j + 1;
  }
  return numbers;
}

void ExpectNumbers(std::u16string_view line, std::vector<double> expected) {
  SCOPED_TRACE(Utf16ToUtf8(line));
  const std::vector<double> numbers = Numbers(line);
  // A fatal failure leaves only this helper, not the test that called it; it keeps the loop below
  // from indexing past the shorter list.
  ASSERT_EQ(numbers.size(), expected.size());
  for (size_t i = 0; i < numbers.size(); ++i) EXPECT_NEAR(numbers[i], expected[i], 1e-9) << i;
}

// The words of a command line.
std::vector<std::u16string_view> Words(std::u16string_view line) {
  // Empty words are kept, which is why the loop runs up to and including line.size(): a doubled or
  // trailing space gives an extra word and shows up as a difference. The views point into the
  // caller's string, which must outlive them.
  std::vector<std::u16string_view> words;
  for (size_t i = 0; i <= line.size();) {
    size_t j = line.find(u' ', i);
    if (j == std::u16string_view::npos) j = line.size();
    words.push_back(line.substr(i, j - i));
    i = j + 1;
  }
  return words;
}

// Looks at the first character alone. Words such as cn0, lg0 or "50 are therefore not numbers and
// get compared as exact text.
bool IsNumberWord(std::u16string_view word) {
  return !word.empty() && (word[0] == u'-' || (word[0] >= u'0' && word[0] <= u'9'));
}

// Compares the whole list of commands sent: word by word, numbers within 1e-9 (the geometry
// leaves traces like 1e-13 where an exact 0 is meant), everything else exactly.
void ExpectCommands(const std::vector<std::u16string>& sent,
                    const std::vector<std::u16string_view>& expected) {
  // Running to the longer list makes a missing command and a surplus one both fail, since the
  // placeholder (none) takes the place of the absent line.
  const size_t count = std::max(sent.size(), expected.size());
  for (size_t i = 0; i < count; ++i) {
    const std::u16string_view got = i < sent.size() ? std::u16string_view(sent[i]) : u"(none)";
    const std::u16string_view want = i < expected.size() ? expected[i] : u"(none)";
    SCOPED_TRACE("command " + std::to_string(i) + ": " + Utf16ToUtf8(got));
    const std::vector<std::u16string_view> gotWords = Words(got);
    const std::vector<std::u16string_view> wantWords = Words(want);
    if (gotWords.size() != wantWords.size()) {
      ADD_FAILURE() << "expected " << Utf16ToUtf8(want);
      // Goes on to the next command instead of stopping, so one run reports the other differences
      // too.
      continue;
    }
    for (size_t k = 0; k < gotWords.size(); ++k) {
      // Both words must be numeric for the tolerant comparison; a number facing a keyword falls
      // through to the text comparison and fails there.
      if (IsNumberWord(gotWords[k]) && IsNumberWord(wantWords[k])) {
        EXPECT_NEAR(StrToFloatZero(gotWords[k]), StrToFloatZero(wantWords[k]), 1e-9) << k;
      } else {
        EXPECT_EQ(Utf16ToUtf8(gotWords[k]), Utf16ToUtf8(wantWords[k])) << k;
      }
    }
  }
}

void ExpectPoint(double x, double y, Vec p, double tol, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(x, p.x, tol);
  EXPECT_NEAR(y, p.y, tol);
}

// Points and lines are given as stored; scenes without scales use 1 for both groups. The cases put
// the dimension line beyond either end and across the line, and the measured point on either side
// of it.
const Scene kScenes[] = {
    {"vertical, dimension above", {0, 0}, {0, 100}, {50, 0}, {25, 120}},
    {"vertical, dimension on the line", {0, 0}, {0, 100}, {50, 0}, {25, 50}},
    {"vertical, dimension below", {0, 0}, {0, 100}, {50, 0}, {25, -30}},
    {"vertical, measured on the left", {0, 0}, {0, 100}, {-80, 10}, {-5, 130}},
    {"horizontal", {0, 0}, {200, 0}, {10, 60}, {250, 30}},
    {"horizontal, measured below", {0, 0}, {200, 0}, {10, -60}, {-40, -20}},
    {"45 degrees", {0, 0}, {100, 100}, {100, 0}, {150, 120}},
    {"45 degrees beyond the start", {0, 0}, {100, 100}, {-40, 20}, {-50, -60}},
    {"30 degrees", {10, 20}, {10 + 200 * 0.86602540378443865, 20 + 100}, {300, -100}, {250, 200}},
    {"160 degrees",
     {500, 300},
     {500 - 300 * 0.93969262078590838, 300 + 300 * 0.34202014332566873},
     {600, 600},
     {200, 480}},
    {"line in a group of scale 50, current 100", {0, 0}, {0, 50}, {3000, 0}, {1500, 6000}, 50, 100},
    {"line in a group of scale 200, current 20, slanted",
     {10, 5},
     {40, 45},
     {0, 300},
     {-200, 900},
     200,
     20},
};

TEST(PlanDimension, MatchesThePlaneGeometryWhicheverWayTheLineIsStored) {
  // Fixes the separators used in the value text, so that the result does not depend on settings in
  // force before the test.
  SetUserSeparators(NumberSeparators{u'.', u','});
  for (const Scene& base : kScenes) {
    for (bool swapped : {false, true}) {
      Scene sc = base;
      // The expectation is computed after the swap, so newA and newB follow the stored order. The
      // plan has to lengthen the right end without exchanging the two.
      if (swapped) std::swap(sc.A, sc.B);
      SCOPED_TRACE(std::string(sc.name) + (swapped ? " (stored end first)" : ""));
      const DimOptions o = Options();
      const Expected e = Expect(sc, o);
      // Rounding errors grow with the coordinates, so the tolerance follows the scale: 1.1e-8 at
      // scale 1 and about 1e-6 at scale 100.
      const double tol = 1e-9 * (1 + sc.curScale * 10);
      auto JG = MakeDrawing(sc);
      auto planned = PlanDimension(*JG, o);
      // PlanDimension gives either a plan or a Refusal; std::get on the wrong one would throw, so
      // the kind is asserted first.
      ASSERT_TRUE(std::holds_alternative<DimensionPlan>(planned));
      const DimensionPlan& p = std::get<DimensionPlan>(planned);
      ASSERT_EQ(p.segments.size(), 1u);
      const SegmentPlan& d = p.segments[0];
      EXPECT_GE(p.theta, 0);
      EXPECT_LT(p.theta, 180);
      ExpectPoint(d.D1.x, d.D1.y, e.D1, tol, "D1");
      ExpectPoint(d.D2.x, d.D2.y, e.D2, tol, "D2");
      EXPECT_NEAR(d.len, e.len, tol);
      ExpectPoint(p.stored.x1, p.stored.y1, e.newA, tol, "first stored end");
      ExpectPoint(p.stored.x2, p.stored.y2, e.newB, tol, "second stored end");
      // Has to be an ASSERT: if the plan lacked a second line that was expected, the comparisons
      // below would dereference an empty optional.
      ASSERT_EQ(d.secondLine.has_value(), e.hasSecond);
      if (e.hasSecond) {
        ExpectPoint(d.secondLine->x1, d.secondLine->y1, e.secondStart, tol, "second start");
        ExpectPoint(d.secondLine->x2, d.secondLine->y2, e.secondEnd, tol, "second end");
      }

      // Text: centred on the middle, TextGap * s off the line, along alpha.
      EXPECT_NEAR(AngleGap(p.alpha, e.alpha), 0, 1e-7);
      // v runs along the text and n points to its upper side, a quarter turn anticlockwise from v.
      const double a = e.alpha / 180 * kPi;
      const Vec v{std::cos(a), std::sin(a)};
      const Vec n{-std::sin(a), std::cos(a)};
      // The value text is half-width; each character counts half the width of the free style.
      const double width = static_cast<double>(d.text.size()) * (2.0 / 2 + 0.0 / 2);
      EXPECT_EQ(d.textWidth, width);
      const Vec mid = 0.5 * (e.D1 + e.D2);
      // The text starts half its width before the middle and 0.5, the default TextGap, above the
      // line. For "50" at scale 1 the width is 2, so a middle of (25, 120) gives a start of (24,
      // 120.5).
      const Vec T = mid - (width * sc.curScale / 2) * v + (0.5 * sc.curScale) * n;
      ExpectPoint(d.T.x, d.T.y, T, tol, "text start");
      EXPECT_NEAR(p.dirX, 10 * v.x, 1e-12);
      EXPECT_NEAR(p.dirY, 10 * v.y, 1e-12);
      EXPECT_EQ(p.style, (TextStyle{0, 2, 2, 0, 1}));
    }
  }
}

// The worked example: a line from (0, 0) to (0, 100), measured point (50, 0), scale 1.
TEST(PlanDimension, WorkedExamples) {
  struct {
    Vec Q3;
    Vec newA, newB;
    Vec secondStart, secondEnd;
  } cases[] = {
      {{25, 120}, {0, 0}, {0, 122}, {50, 2}, {50, 122}},
      {{25, 50}, {0, 0}, {0, 100}, {50, 2}, {50, 52}},
      {{25, -30}, {0, -32}, {0, 100}, {50, -2}, {50, -32}},
  };
  // The three dimension lines lie past the far end, across the line and before its start. In the
  // middle case 50 + 2 stays below 100 and 50 - 2 above 0, so neither stored end moves.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Q3.y);
    auto JG = MakeDrawing(Scene{"", {0, 0}, {0, 100}, {50, 0}, row.Q3});
    auto planned = PlanDimension(*JG, Options());
    ASSERT_TRUE(std::holds_alternative<DimensionPlan>(planned));
    const DimensionPlan& p = std::get<DimensionPlan>(planned);
    ASSERT_EQ(p.segments.size(), 1u);
    const SegmentPlan& d = p.segments[0];
    ExpectPoint(d.D2.x, d.D2.y, {50, row.Q3.y}, 1e-9, "D2");
    EXPECT_NEAR(d.len, 50, 1e-9);
    EXPECT_EQ(d.text, u"50");
    ExpectPoint(p.stored.x1, p.stored.y1, row.newA, 1e-9, "first end");
    ExpectPoint(p.stored.x2, p.stored.y2, row.newB, 1e-9, "second end");
    ASSERT_TRUE(d.secondLine);
    ExpectPoint(d.secondLine->x1, d.secondLine->y1, row.secondStart, 1e-9, "second start");
    ExpectPoint(d.secondLine->x2, d.secondLine->y2, row.secondEnd, 1e-9, "second end");
    EXPECT_NEAR(AngleGap(p.alpha, 0), 0, 1e-9);
  }
}

// The text runs square to the selected line, along the dimension line, and storing the line the
// other way round must not change its angle.
TEST(PlanDimension, TextDirections) {
  struct {
    const char* name;
    Vec A, B;
    double alpha;
  } cases[] = {
      {"vertical line, text at 0", {0, 0}, {0, 100}, 0},
      {"vertical line stored downward", {0, 100}, {0, 0}, 0},
      {"horizontal line, text upward", {0, 0}, {100, 0}, 90},
      {"horizontal line stored leftward", {100, 0}, {0, 0}, 90},
      {"rising at 45 degrees, text at 315", {0, 0}, {100, 100}, 315},
      {"falling at 45 degrees, text at 45", {0, 100}, {100, 0}, 45},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The measured point (300, 50) lies off all the lines in the table, so no case is refused for
    // a length of zero.
    auto JG = MakeDrawing(Scene{"", row.A, row.B, {300, 50}, {-100, 400}});
    auto planned = PlanDimension(*JG, Options());
    ASSERT_TRUE(std::holds_alternative<DimensionPlan>(planned));
    EXPECT_NEAR(AngleGap(std::get<DimensionPlan>(planned).alpha, row.alpha), 0, 1e-9);
  }
}

TEST(PlanDimension, GapsAreMultipliedByTheCurrentScale) {
  DimOptions o = Options();
  o.ReverseOverhang = 3;
  // Both groups have scale 100, so the coordinates need no conversion and only the paper distances
  // are multiplied.
  auto JG = MakeDrawing(Scene{"", {0, 0}, {0, 10}, {5, 0}, {2, 20}, 100, 100});
  auto planned = PlanDimension(*JG, o);
  ASSERT_TRUE(std::holds_alternative<DimensionPlan>(planned));
  const DimensionPlan& p = std::get<DimensionPlan>(planned);
  ASSERT_EQ(p.segments.size(), 1u);
  const SegmentPlan& d = p.segments[0];
  EXPECT_EQ(p.options.PointGap, 200);
  EXPECT_EQ(p.options.Overshoot, 200);
  EXPECT_EQ(p.options.ReverseOverhang, 300);
  EXPECT_EQ(p.options.ArrowLen, 3);  // the marks scale it themselves
  // Both arrows (2 * 3 * cos 15 * 100 = 579.6) do not fit a dimension of 5.
  EXPECT_TRUE(d.marks.isReversed);
}

TEST(PlanDimension, NoSecondExtensionLineWithinThePointGap) {
  // The measured point lies 1 from the dimension line; the gap is 2.
  auto JG = MakeDrawing(Scene{"", {0, 0}, {0, 100}, {50, 119}, {25, 120}});
  auto planned = PlanDimension(*JG, Options());
  ASSERT_TRUE(std::holds_alternative<DimensionPlan>(planned));
  // The remainder is 1 - 2 = -1, so no line is drawn, rather than one running backwards.
  EXPECT_FALSE(std::get<DimensionPlan>(planned).segments.at(0).secondLine);
}

// The third case breaks two rules at once, with no attribute and a length of zero, and so fixes
// the order of the checks. A measured point on the line's extension counts as zero length as well,
// because the distance is taken from the infinite line.
TEST(PlanDimension, Refusals) {
  struct {
    const char* name;
    Scene scene;
    int32_t attr;
    Refusal refusal;
  } cases[] = {
      {"no dimension attribute",
       {"", {0, 0}, {0, 100}, {50, 0}, {25, 120}},
       0,
       Refusal::NoDimensionAttribute},
      {"other attributes only",
       {"", {0, 0}, {0, 100}, {50, 0}, {25, 120}},
       1 | 2 | 8 | 16,
       Refusal::NoDimensionAttribute},
      {"attribute checked before the length",
       {"", {0, 0}, {0, 100}, {0, 50}, {25, 120}},
       0,
       Refusal::NoDimensionAttribute},
      {"measured point on the line",
       {"", {0, 0}, {0, 100}, {0, 50}, {25, 120}},
       4,
       Refusal::ZeroLength},
      {"measured point on the line's extension",
       {"", {0, 0}, {0, 100}, {0, 500}, {25, 120}},
       4,
       Refusal::ZeroLength},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    auto JG = MakeDrawing(row.scene, row.attr);
    auto planned = PlanDimension(*JG, Options());
    ASSERT_TRUE(std::holds_alternative<Refusal>(planned));
    EXPECT_EQ(std::get<Refusal>(planned), row.refusal);
  }
  // A drawing without any line has its own refusal, which comes ahead of the attribute check.
  TJGdata empty;
  auto planned = PlanDimension(empty, Options());
  ASSERT_TRUE(std::holds_alternative<Refusal>(planned));
  EXPECT_EQ(std::get<Refusal>(planned), Refusal::NoLine);
}

// The length of 0.0001 is not zero and so is not refused; only its text, at 3 decimals, comes out
// as 0.
TEST(PlanDimension, ALengthRoundingToZeroIsDrawnAsZero) {
  auto JG = MakeDrawing(Scene{"", {0, 0}, {0, 100}, {0.0001, 0}, {25, 120}});
  auto planned = PlanDimension(*JG, Options());
  ASSERT_TRUE(std::holds_alternative<DimensionPlan>(planned));
  EXPECT_EQ(std::get<DimensionPlan>(planned).segments.at(0).text, u"0");
}

TEST(RefusalMessage, Texts) {
  EXPECT_EQ(RefusalMessage(Refusal::NoLine), u"寸法補助線が選択されていませんので作図出来ません");
  EXPECT_EQ(
      RefusalMessage(Refusal::NoDimensionAttribute),
      u"指定した線分に寸法属性がありません（寸法補助線ではない可能性が高い）ので作図出来ません");
  EXPECT_EQ(RefusalMessage(Refusal::ZeroLength), u"寸法が「0」になりますので作図出来ません");
}

using test::RecordingView;

// The file holds known bytes beforehand, so the test can tell an untouched file from a rewritten
// one. The empty status list shows that the refusal comes before the first progress message.
TEST(RunGaibuProc, RefusalShowsItsMessageAndSendsAndWritesNothing) {
  test::ScratchDir dir;
  const std::u16string path = dir.Path(u"JWC_TEMP.TXT");
  test::WriteBytes(path, "host\r\n");
  auto JG = MakeDrawing(Scene{"", {0, 0}, {0, 100}, {50, 0}, {25, 120}}, 0);
  // A copy, not a reference, so that it keeps the value from before the run. The end at y2 is the
  // one that would have moved from 100 to 122.
  const TJwwEntLine before = JG->EntLine[0];
  RecordingView view;
  OptionControls controls;
  controls.textKind = 0;
  EXPECT_EQ(RunGaibuProc(*JG, controls, path, view), GenerationOutcome::Refused);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0], RefusalMessage(Refusal::NoDimensionAttribute));
  EXPECT_TRUE(view.statuses.empty());
  EXPECT_EQ(JG->SentLineN(), 0);
  EXPECT_EQ(test::ReadBytes(path), "host\r\n");
  EXPECT_EQ(JG->EntLine[0].y2, before.y2);
}

TEST(RunGaibuProc, SendsTheCommandsInOrderAndSavesTheFile) {
  SetUserSeparators(NumberSeparators{u'.', u','});
  test::ScratchDir dir;
  const std::u16string path = dir.Path(u"JWC_TEMP.TXT");
  // A vertical line stored downward, so that exact coordinates come out.
  auto JG = MakeDrawing(Scene{"", {0, 100}, {0, 0}, {50, 0}, {25, 120}});
  // The current layer, colour and line type differ from those of the selected line, so the
  // expected list shows which set each command belongs to: the line goes out with ly7, lc6 and
  // lt1, and the dimension with ly2, lc5 and lt3.
  JG->CurLay = 2;
  JG->CurCol = 5;
  JG->CurLtp = 3;
  JG->CurFont = u"<ＭＳ 明朝>";
  JG->EntLine[0].att.Lay = 7;
  JG->EntLine[0].att.Col = 6;
  RecordingView view;
  OptionControls controls;
  controls.textKind = 0;
  // Both marks fit easily in a dimension of 50, so they are not reversed and their angles point
  // outward: 180 at the start and 0 at the end.
  controls.startMark = 7;  // a dot at D1 (1.25 wide)
  controls.endMark = 3;
  EXPECT_EQ(RunGaibuProc(*JG, controls, path, view), GenerationOutcome::Written);
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(view.statuses, (std::vector<std::u16string>{u"処理中です", u"ファイル生成中です"}));
  // The end nearer the dimension line moved from (0, 100) to (0, 122).
  EXPECT_NEAR(JG->EntLine[0].x1, 0, 1e-9);
  // The moved end is computed and gets a tolerance; the other end must keep its exact stored
  // value.
  EXPECT_NEAR(JG->EntLine[0].y1, 122, 1e-9);
  EXPECT_EQ(JG->EntLine[0].y2, 0);

  // Everything sent, in order: the re-sent line in its own attributes, the current pen, then
  // each entity of the dimension after the attribute line that marks it as one.
  const std::vector<std::u16string_view> expected = {
      u"hd",
      u"lg0",
      u"ly7",
      u"lc6",
      u"lt1",
      u"z3",
      u"0 122 0 0",  // the selected line, its nearer end moved
      u"ly2",
      u"lc5",
      u"pn5",
      u"lt3",
      u"cn\"$<ＭＳ 明朝>",
      u"z3",
      u"50 2 50 122",  // the second extension line
      u"z3",
      u"0 120 50 120",  // the dimension line
      u"cn0 2 2 0 1",
      u"cc0",
      u"z3",
      u"cs 24 120.5 10 0 \"50",  // the value, centred above the line
      u"z3",
      u"pt 0 120 1 180 7",  // the dot at the start
      u"z3",
      u"pt 50 120 1 0 3",  // the marker at the end
  };
  ExpectCommands(test::SentLines(*JG), expected);
  EXPECT_EQ(test::ReadBytes(path).substr(0, 4), "hd\r\n");
}

// With dimObject set, the dimension line and its value follow a msg line as one unit, instead of
// being two entities that each have a z3 line before them.
TEST(RunGaibuProc, DimensionObjectCarriesLineAndText) {
  SetUserSeparators(NumberSeparators{u'.', u','});
  test::ScratchDir dir;
  auto JG = MakeDrawing(Scene{"", {0, 100}, {0, 0}, {50, 0}, {25, 120}});
  RecordingView view;
  OptionControls controls;
  controls.textKind = 0;
  controls.dimObject = true;
  controls.prefix = u"W=";
  EXPECT_EQ(RunGaibuProc(*JG, controls, dir.Path(u"JWC_TEMP.TXT"), view),
            GenerationOutcome::Written);
  const std::vector<std::u16string> lines = test::SentLines(*JG);
  size_t msg = 0;
  while (msg < lines.size() && lines[msg] != u"msg") ++msg;
  // Fails both when msg was not found, as msg then equals the number of lines, and when fewer than
  // two lines follow it.
  ASSERT_LT(msg + 2, lines.size());
  EXPECT_EQ(lines[msg - 1], u"cn0 2 2 0 1");
  ExpectNumbers(lines[msg + 1], {0, 120, 50, 120});
  EXPECT_EQ(lines[msg + 2].substr(0, 3), u"cs ");
  // The last six characters are the space, the opening quote, the prefix W= and the value 50.
  EXPECT_EQ(lines[msg + 2].substr(lines[msg + 2].size() - 6), u" \"W=50");
  // No separate dimension line or text with its own attribute line before the object.
  EXPECT_NE(lines[msg - 2], u"z3");
}

// The drawing is read from host lines here, since the grouping comes from the pl and # lines
// around the two segments. The z3 line gives them the dimension attribute, without which the run
// would be refused.
TEST(RunGaibuProc, ASelectedLineOfAPolylineIsSentInsideItsGroup) {
  auto JG = std::make_unique<TJGdata>();
  for (std::u16string_view line :
       {u"lg0", u"ly0", u"lc1", u"lt1", u"cn1", u"hp2 50 0", u"hp3 25 120", u"pl", u"z3",
        u"0 0 0 100", u"0 100 10 100", u"#"}) {
    ParseTempLine(*JG, line);
  }
  ASSERT_EQ(JG->EntLineN, 2);
  JG->S_Init();
  RecordingView view;
  OptionControls controls;
  controls.textKind = 0;
  test::ScratchDir dir;
  EXPECT_EQ(RunGaibuProc(*JG, controls, dir.Path(u"JWC_TEMP.TXT"), view),
            GenerationOutcome::Written);
  const std::vector<std::u16string> lines = test::SentLines(*JG);
  size_t pl = 0;
  while (pl < lines.size() && lines[pl] != u"pl") ++pl;
  ASSERT_LT(pl + 2, lines.size());
  EXPECT_EQ(lines[pl + 1], u"z3");
  // Only the head is compared: the start (0, 0) stays in place while the other end is lengthened
  // towards the dimension line at y = 120.
  EXPECT_EQ(lines[pl + 2].substr(0, 4), u"0 0 ");
  // The next entity is a line of the same group, so the group is left open; nothing else of
  // the selection is sent.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), u"#"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), u"0 100 10 100"), 0);
}

}  // namespace
}  // namespace dimline
