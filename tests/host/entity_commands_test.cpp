/*
 * Pins the exact lines that the S_ commands of TJGdata send for each entity, and the inputs for
 * which they send nothing. A command checks its numbers first, then formats them into one or more
 * lines, which SentLines reads back for comparison in order. Coordinates closer than 1e-10 count
 * as equal, and numbers that are not finite suppress the whole command. Polylines alone keep state
 * between calls: S_PLineSet collects segments, S_PLine sends them and S_PLineReset drops them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "drawing_support.h"
#include "host/jg_data.h"

namespace dimline {
namespace {

using test::Lines;
using test::SentLines;

struct EntityCase {
  const char* name;
  // May call several commands; their lines accumulate in the same object, so one row can mix
  // accepted and rejected inputs.
  std::function<void(TJGdata&)> calls;
  // The complete output in order. An empty list means that nothing may be sent, and a rejected
  // call is shown by the absence of its line.
  Lines expected;
};

void RunCases(const std::vector<EntityCase>& cases) {
  for (const EntityCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    // Adds no line to the result, as the rows that expect an empty list show.
    d.S_Init();
    c.calls(d);
    EXPECT_EQ(SentLines(d), c.expected);
  }
}

TEST(EntityCommands, LinesPointsMarkersCirclesArcs) {
  // Numbers are written without needless digits: 1e-5 becomes 1E-5, 1e15 becomes 1E15 and -0.0
  // becomes 0. A line is dropped only when its ends are less than 1e-10 apart in both x and y, so
  // a difference of exactly 1e-10 still goes out.
  RunCases({
      {"line", [](TJGdata& d) { d.S_Line(0, 0, 100, 50); }, {u"0 0 100 50"}},
      {"line numbers in the general format",
       [](TJGdata& d) { d.S_Line(0.1, 1e-5, 1e15, -0.0); },
       {u"0.1 1E-5 1E15 0"}},
      {"line with equal ends", [](TJGdata& d) { d.S_Line(3, 4, 3, 4); }, {}},
      {"line with ends 5e-11 apart", [](TJGdata& d) { d.S_Line(0, 0, 5e-11, 5e-11); }, {}},
      {"line with ends 2e-10 apart in x",
       [](TJGdata& d) { d.S_Line(0, 0, 2e-10, 0); },
       {u"0 0 2E-10 0"}},
      {"line with ends 1e-10 apart in y, the tolerance being strict",
       [](TJGdata& d) { d.S_Line(0, 0, 0, 1e-10); },
       {u"0 0 0 1E-10"}},
      {"point", [](TJGdata& d) { d.S_Ten(1.5, -2); }, {u"pt 1.5 -2"}},
      {"marker", [](TJGdata& d) { d.S_Mark(10, 20, 0, 45, 3); }, {u"pt 10 20 1 45 3"}},
      {"marker with a code beyond 11",
       [](TJGdata& d) { d.S_Mark(0, 0, 0, 0, 12); },
       {u"pt 0 0 1 0 -3"}},
      {"marker codes at the limits",
       [](TJGdata& d) {
         // Codes from -7 to 11 are kept, and -8 becomes -3 just as 12 does in the row above.
         d.S_Mark(0, 0, 2, 0, -7);
         // A size of 1e-10 counts as zero and is sent as 1, whereas the negative size -0.5 in the
         // next call is sent unchanged.
         d.S_Mark(0, 0, 1e-10, 0, 11);
         d.S_Mark(0, 0, -0.5, 0, -8);
       },
       {u"pt 0 0 2 0 -7", u"pt 0 0 1 0 11", u"pt 0 0 -0.5 0 -3"}},
      {"circle", [](TJGdata& d) { d.S_Circle(0, 0, 5); }, {u"ci 0 0 5"}},
      {"circles with radius 5e-11, 0, -1 and 2e-10",
       [](TJGdata& d) {
         // A radius has to be greater than 1e-10, so of the four calls only the one with 2e-10
         // leaves a line.
         d.S_Circle(0, 0, 5e-11);
         d.S_Circle(0, 0, 0);
         d.S_Circle(0, 0, -1);
         d.S_Circle(0, 0, 2e-10);
       },
       {u"ci 0 0 2E-10"}},
      {"arcs with flattening 0, -1e-11 and -1",
       [](TJGdata& d) {
         // A flattening of 0, or one as small as -1e-11, suppresses the arc here, while A_Arc
         // stores a flattening of 0 as 1. The third call shows that a negative flattening of real
         // size is sent.
         d.S_Arc(1, 2, 3, 10, 90, 0, 0);
         d.S_Arc(1, 2, 3, 10, 90, -1e-11, 0);
         d.S_Arc(1, 2, 3, 10, 90, -1, 30);
       },
       {u"ci 1 2 3 10 90 -1 30"}},
      {"arc with no radius", [](TJGdata& d) { d.S_Arc(1, 2, 1e-10, 10, 90, 1, 0); }, {}},
  });
}

// Every real argument of every entity command, in turn not a number or infinite, sends nothing;
// the same command with finite values sends its entity.
TEST(EntityCommands, NonFiniteNumbersSendNothing) {
  using Reals = std::vector<double>;
  const struct {
    const char* name;
    // The real arguments in call order, chosen so that the command accepts them. The loop below
    // replaces them one at a time, so their number also sets how many calls are tried.
    Reals valid;
    // Spreads the list over the command's parameters. Integer codes and texts are fixed in the
    // lambda, as they cannot be NaN or infinite.
    std::function<void(TJGdata&, const Reals&)> send;
  } cases[] = {
      {"line", {0, 0, 1, 1}, [](TJGdata& d, const Reals& v) { d.S_Line(v[0], v[1], v[2], v[3]); }},
      {"point", {0, 0}, [](TJGdata& d, const Reals& v) { d.S_Ten(v[0], v[1]); }},
      {"marker",
       {0, 0, 1, 45},
       [](TJGdata& d, const Reals& v) { d.S_Mark(v[0], v[1], v[2], v[3], 1); }},
      {"circle", {0, 0, 5}, [](TJGdata& d, const Reals& v) { d.S_Circle(v[0], v[1], v[2]); }},
      {"arc",
       {0, 0, 5, 0, 90, 1, 0},
       [](TJGdata& d, const Reals& v) { d.S_Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6]); }},
      {"text",
       {0, 0, 1, 0},
       [](TJGdata& d, const Reals& v) { d.S_Text(0, v[0], v[1], v[2], v[3], u"A"); }},
      {"dimension",
       {0, 0, 3, 4, 0, 1, 1, 0},
       [](TJGdata& d, const Reals& v) {
         // The empty text makes the command measure the line too, so a bad end point meets the
         // length calculation as well as the line.
         d.S_Dim(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], u"");
       }},
      {"two-point solid",
       {0, 0, 1, 1},
       [](TJGdata& d, const Reals& v) { d.S_Solid2(v[0], v[1], v[2], v[3]); }},
      {"three-point solid",
       {0, 0, 1, 0, 0, 1},
       [](TJGdata& d, const Reals& v) { d.S_Solid3(v[0], v[1], v[2], v[3], v[4], v[5]); }},
      {"four-point solid",
       {0, 0, 1, 0, 1, 1, 0, 1},
       [](TJGdata& d, const Reals& v) {
         d.S_Solid4(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
       }},
      {"sc solid",
       {0, 0, 5, 1, 0, 0, 360},
       [](TJGdata& d, const Reals& v) { d.S_SolidC(v[0], v[1], v[2], v[3], v[4], v[5], v[6], 0); }},
      {"se solid",
       {0, 0, 5, 1, 0, 0, 360},
       [](TJGdata& d, const Reals& v) { d.S_SolidD(v[0], v[1], v[2], v[3], v[4], v[5], v[6], 0); }},
      {"so solid",
       {0, 0, 5, 1, 0, 0, 360, 4},
       [](TJGdata& d, const Reals& v) {
         // The inner radius 4 lies below the outer radius 5, as a ring requires; otherwise the
         // valid call would send nothing either.
         d.S_SolidO(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
       }},
      {"sg solid",
       {0, 0, 5, 1, 0, 0, 360, 4},
       [](TJGdata& d, const Reals& v) {
         d.S_SolidG(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
       }},
  };
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata valid;
    // The control call: it proves that the row's values and codes are acceptable, so that an empty
    // result below can be put down to the one replaced argument.
    c.send(valid, c.valid);
    EXPECT_GT(valid.SentLineN(), 0);
    for (size_t k = 0; k < c.valid.size(); ++k) {
      // All three are needed, because a NaN fails every ordered comparison while an infinity
      // passes a test for a minimum size. A line with four arguments is thus tried 12 times.
      for (double bad : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(testing::Message() << "argument " << k << " " << bad);
        // Copied anew for each attempt, so exactly one argument is bad and a check on another
        // argument cannot hide a lacking one.
        Reals v = c.valid;
        v[k] = bad;
        TJGdata d;
        c.send(d, v);
        // Compares the lines rather than their count, so a failure prints what was sent.
        EXPECT_EQ(SentLines(d), Lines{});
      }
    }
  }
}

// A dimension whose blank text would be a length too large for a double sends nothing, and so do
// a free text style and an area that are not finite.
TEST(EntityCommands, NonFiniteLengthsAndHeaderValuesSendNothing) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  // From -1e308 to 1e308 the length is 2e308, more than a double holds, although both ends are
  // finite. With the text L no length is needed, and the same dimension goes out.
  RunCases({
      {"a dimension measured past the largest double",
       [](TJGdata& d) { d.S_Dim(-1e308, 0, 1e308, 0, 0, 0, 1, 0, u""); },
       {}},
      {"the same dimension with a text of its own",
       [](TJGdata& d) { d.S_Dim(-1e308, 0, 1e308, 0, 0, 0, 1, 0, u"L"); },
       {u"msg", u"-1E308 0 1E308 0", u"cs 0 0 1 0 \"L"}},
      {"a free style of a height that is not a number",
       [kNaN](TJGdata& d) { d.S_Mjs(0, 3, kNaN, 0, 2, 0); },
       {}},
      {"an area that is not finite",
       [kNaN](TJGdata& d) {
         // S_Area takes its corners from the fields of the object, so the bad value is planted
         // there before the call.
         d.AreaX2 = kNaN;
         d.S_Area();
       },
       {}},
  });
}

TEST(EntityCommands, Texts) {
  // The content follows a single opening quote and runs to the end of the line, so quotes inside
  // it are neither escaped nor closed. Content of ordinary, ideographic or tab blanks alone sends
  // nothing.
  RunCases({
      {"kind 0", [](TJGdata& d) { d.S_Text(0, 10, 20, 10, 0, u"ABC"); }, {u"ch 10 20 10 0 \"ABC"}},
      {"every kind keyword",
       [](TJGdata& d) {
         // Kinds 1 to 9 each have a keyword of their own, in the order of the expected lines; 2 is
         // cs, the one that dimensions also use.
         for (int32_t no = 1; no <= 9; ++no) d.S_Text(no, 0, 0, 1, 0, u"x");
       },
       {u"cv 0 0 1 0 \"x", u"cs 0 0 1 0 \"x", u"cr 0 0 1 0 \"x", u"co 0 0 1 0 \"x",
        u"cp 0 0 1 0 \"x", u"ct 0 0 1 0 \"x", u"ck 0 0 1 0 \"x", u"cz 0 0 1 0 \"x",
        u"c2 0 0 1 0 \"x"}},
      {"kinds 10 and -1 are ch",
       [](TJGdata& d) {
         // A kind outside 0 to 9 is not refused: the text is sent with the keyword of kind 0.
         d.S_Text(10, 0, 0, 1, 0, u"a");
         d.S_Text(-1, 0, 0, 1, 0, u"b");
       },
       {u"ch 0 0 1 0 \"a", u"ch 0 0 1 0 \"b"}},
      {"no direction", [](TJGdata& d) { d.S_Text(0, 0, 0, 0, 0, u"x"); }, {}},
      {"direction of 1e-10 counts as none",
       [](TJGdata& d) { d.S_Text(0, 0, 0, 1e-10, -1e-10, u"x"); },
       {}},
      {"direction (0, 2e-10)",
       [](TJGdata& d) { d.S_Text(0, 0, 0, 0, 2e-10, u"x"); },
       {u"ch 0 0 0 2E-10 \"x"}},
      {"blank content", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u" \u3000\t"); }, {}},
      {"content kept as passed, blanks and quotes included",
       [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u" A \"q\"  寸法 "); },
       {u"ch 0 0 1 0 \" A \"q\"  寸法 "}},
  });
}

TEST(EntityCommands, Dimensions) {
  // A dimension goes out as three lines: msg, the measured line and a cs text. If the line or the
  // text direction is degenerate none of them may appear, as a partial group would be read as
  // separate entities.
  RunCases({
      {"blank content becomes the length",
       [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 1, 1, 10, 0, u""); },
       {u"msg", u"0 0 3 4", u"cs 1 1 10 0 \"5"}},
      {"the length rounded to a multiple of 1e-10",
       [](TJGdata& d) { d.S_Dim(0, 0, 1, 1, 0, 0, 1, 1, u" \u3000"); },
       {u"msg", u"0 0 1 1", u"cs 0 0 1 1 \"1.4142135624"}},
      {"lengths rounded up and down at the tenth decimal",
       [](TJGdata& d) {
         // The text is rounded to ten decimals, so 2.00000000006 reads 2.0000000001 and
         // 2.00000000004 reads 2. The coordinates of the line keep their full value.
         d.S_Dim(0, 0, 2.00000000006, 0, 0, 0, 1, 0, u"");
         d.S_Dim(0, 0, 2.00000000004, 0, 0, 0, 1, 0, u"");
       },
       {u"msg", u"0 0 2.00000000006 0", u"cs 0 0 1 0 \"2.0000000001", u"msg",
        u"0 0 2.00000000004 0", u"cs 0 0 1 0 \"2"}},
      {"content written instead of the length",
       [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 0, 0, 1, 0, u"1,000"); },
       {u"msg", u"0 0 3 4", u"cs 0 0 1 0 \"1,000"}},
      {"no line", [](TJGdata& d) { d.S_Dim(1, 1, 1 + 5e-11, 1, 0, 0, 1, 0, u"5"); }, {}},
      {"no text direction", [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 0, 0, 0, 1e-11, u"5"); }, {}},
  });
}

TEST(EntityCommands, Solids) {
  // With four points, the result depends on which two coincide: neighbours, P4 and P1 included,
  // merge and leave a triangle, while opposite corners leave nothing. A triangle that still has
  // two equal points is dropped as well.
  RunCases({
      {"two points", [](TJGdata& d) { d.S_Solid2(0, 0, 1, 2); }, {u"sl 0 0 1 2"}},
      {"two coinciding points", [](TJGdata& d) { d.S_Solid2(0, 0, 5e-11, 0); }, {}},
      {"three points", [](TJGdata& d) { d.S_Solid3(0, 0, 1, 0, 0, 1); }, {u"sl 0 0 1 0 0 1"}},
      {"three points, any two coinciding",
       [](TJGdata& d) {
         // The three calls cover the pairs P1 P2, P2 P3 and P1 P3 in turn.
         d.S_Solid3(0, 0, 0, 0, 0, 1);
         d.S_Solid3(0, 0, 1, 0, 1, 0);
         d.S_Solid3(0, 0, 1, 0, 0, 0);
       },
       {}},
      {"four points",
       [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1); },
       {u"sl 0 0 1 0 1 1 0 1"}},
      {"P2 = P1 gives P1 P3 P4",
       [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 1, 1, 0, 1); },
       {u"sl 0 0 1 1 0 1"}},
      {"P3 = P1 gives nothing", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 0, 0, 0, 1); }, {}},
      {"P4 = P1 gives P1 P2 P3",
       [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 0, 0); },
       {u"sl 0 0 1 0 1 1"}},
      {"P3 = P2 gives P1 P2 P4",
       [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 0, 0, 1); },
       {u"sl 0 0 1 0 0 1"}},
      {"P4 = P2 gives nothing", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }, {}},
      {"P4 = P3 gives P1 P2 P3",
       [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 1, 1); },
       {u"sl 0 0 1 0 1 1"}},
      {"a quadrilateral folding to two points",
       [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 1, 1, 1, 1); },
       {}},
      {"sc codes",
       [](TJGdata& d) {
         // The codes -1, 0, 5 and 100 are sent; 1, -2 and 6 are dropped and not replaced by a
         // default, unlike the codes of markers.
         for (int32_t cod : {-1, 0, 5, 100, 1, -2, 6}) d.S_SolidC(1, 2, 3, 1, 0, 0, 360, cod);
       },
       {u"sc 1 2 3 1 0 0 360 -1", u"sc 1 2 3 1 0 0 360 0", u"sc 1 2 3 1 0 0 360 5",
        u"sc 1 2 3 1 0 0 360 100"}},
      {"sc without radius or flattening",
       [](TJGdata& d) {
         d.S_SolidC(1, 2, 1e-10, 1, 0, 0, 360, 0);
         // The flattening is judged by its magnitude, so -1e-10 counts as zero.
         d.S_SolidC(1, 2, 3, -1e-10, 0, 0, 360, 0);
       },
       {}},
      {"se codes",
       [](TJGdata& d) {
         // An se solid accepts a smaller set of codes than sc: 0 and 100 pass, while 5 and -1 send
         // nothing.
         for (int32_t cod : {0, 100, 5, -1}) d.S_SolidD(1, 2, 3, 0.5, 30, 10, 80, cod);
       },
       {u"se 1 2 3 0.5 30 10 80 0", u"se 1 2 3 0.5 30 10 80 100"}},
      {"so inner radii",
       [](TJGdata& d) {
         // The inner radius must exceed 1e-10 and stay more than 1e-10 below the outer 5. Thus 5 -
         // 1e-10 is dropped together with 5, 0 and 1e-10, and just 4 and 4.9 go out.
         for (double ri : {5.0, 0.0, 4.0, 1e-10, 5 - 1e-10, 4.9}) {
           d.S_SolidO(0, 0, 5, 1, 0, 0, 360, ri);
         }
       },
       {u"so 0 0 5 1 0 0 360 4", u"so 0 0 5 1 0 0 360 4.9"}},
      // An inner radius that is not a number does not lie below the outer one: the appends drop
      // such a ring, and the commands must agree.
      {"so inner radius not a number",
       [](TJGdata& d) {
         d.S_SolidO(0, 0, 5, 1, 0, 0, 360, std::numeric_limits<double>::quiet_NaN());
         d.S_SolidG(0, 0, 5, 1, 0, 0, 360, std::numeric_limits<double>::quiet_NaN());
       },
       {}},
      {"sg as so",
       [](TJGdata& d) {
         // The first call fails on an inner radius equal to the outer and the second on a
         // flattening of 0, so the single expected line belongs to the third.
         d.S_SolidG(0, 0, 5, 1, 0, 0, 360, 5);
         d.S_SolidG(0, 0, 5, 0, 0, 0, 360, 4);
         d.S_SolidG(0, 0, 5, 2, 15, 0, 90, 4);
       },
       {u"sg 0 0 5 2 15 0 90 4"}},
  });
}

TEST(EntityCommands, PolylineCollectionAndBrackets) {
  RunCases({
      {"two segments",
       [](TJGdata& d) {
         d.S_PLineSet(0, 0, 1, 0);
         d.S_PLineSet(1, 0, 1, 1);
         d.S_PLine();
         // Sending does not empty the collection, so a second call repeats the whole polyline,
         // brackets included.
         d.S_PLine();
       },
       {u"pl", u"0 0 1 0", u"1 0 1 1", u"#", u"pl", u"0 0 1 0", u"1 0 1 1", u"#"}},
      {"one segment goes out as a line",
       [](TJGdata& d) {
         // A lone segment needs no brackets and goes out as an ordinary line.
         d.S_PLineSet(0, 0, 1, 0);
         d.S_PLine();
       },
       {u"0 0 1 0"}},
      {"degenerate segments leave only the brackets",
       [](TJGdata& d) {
         // The choice of brackets goes by the number of collected segments, here two, before the
         // degenerate ones are dropped; hence an empty pair.
         d.S_PLineSet(0, 0, 0, 0);
         d.S_PLineSet(1, 1, 1, 1);
         d.S_PLine();
       },
       {u"pl", u"#"}},
      {"reset",
       [](TJGdata& d) {
         d.S_PLineSet(0, 0, 1, 0);
         d.S_PLineSet(1, 0, 1, 1);
         d.S_PLineReset();
         d.S_PLine();
       },
       {}},
      {"brackets on every call",
       [](TJGdata& d) {
         // The bracket calls do not track whether a polyline is open: a second start sends pl
         // again, and pairing them is left to the caller.
         d.S_PLineStart();
         d.S_PLineStart();
         d.S_PLineEnd();
       },
       {u"pl", u"pl", u"#"}},
  });
}

TEST(EntityCommands, CollectedPolylineGrowsOneSegmentAtATime) {
  TJGdata d;
  // A degenerate segment is collected and counted too; it is discarded only when the polyline is
  // sent.
  d.S_PLineSet(0, 0, 0, 0);
  d.S_PLineSet(1, 2, 3, 4);
  ASSERT_EQ(d.t_PLineN, 2);
  // The array holds exactly the counted segments, without spare elements, and the two must stay
  // equal.
  ASSERT_EQ(d.t_PLine.size(), 2u);
  EXPECT_EQ(d.t_PLine[1].x1, 1);
  EXPECT_EQ(d.t_PLine[1].y2, 4);
  d.S_PLine();
  EXPECT_EQ(d.t_PLineN, 2) << "sending leaves the collection as it is";
  d.S_PLineReset();
  EXPECT_EQ(d.t_PLineN, 0);
  EXPECT_TRUE(d.t_PLine.empty());
}

TEST(EntityCommands, SendNoAttributeLines) {
  TJGdata d;
  d.S_Init();
  d.S_Line(0, 0, 1, 1);
  d.S_Text(2, 0, 0, 1, 0, u"A");
  d.S_Solid2(0, 0, 1, 1);
  // Entity commands send the entity alone. The flags checked next keep their initial true, so a
  // text or solid does not mark any attribute as already sent.
  EXPECT_EQ(SentLines(d), (Lines{u"0 0 1 1", u"cs 0 0 1 0 \"A", u"sl 0 0 1 1"}));
  EXPECT_TRUE(d.w_FlgCol && d.w_FlgMjs && d.w_FlgLGrp) << "the record is not touched";
}

}  // namespace
}  // namespace dimline
