#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "drawing_support.h"
#include "host/entity_rules.h"
#include "host/jg_data.h"
#include "io/number_read.h"
#include "io/number_write.h"
#include "test_support.h"

namespace dimline {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kLargest = std::numeric_limits<double>::max();

// Each entity command that drops its entity names it, with its kind and why, and sends nothing.
TEST(NotSent, EachDroppedEntityIsListedWithItsKindAndReason) {
  const struct {
    const char* name;
    std::function<void(TJGdata&)> command;
    int32_t yn;
    NotSentReason reason;
  } cases[] = {
      {"line of one point", [](TJGdata& d) { d.S_Line(1, 1, 1, 1); }, kEntLine,
       NotSentReason::Degenerate},
      {"line with a NaN", [](TJGdata& d) { d.S_Line(0, 0, kNaN, 1); }, kEntLine,
       NotSentReason::NotANumber},
      {"line as long as the largest double", [](TJGdata& d) { d.S_Line(0, 0, kLargest, 0); },
       kEntLine, NotSentReason::NotANumber},
      {"point at infinity", [](TJGdata& d) { d.S_Ten(kInf, 0); }, kEntPnt,
       NotSentReason::NotANumber},
      {"marker of a NaN size", [](TJGdata& d) { d.S_Mark(0, 0, kNaN, 0, 1); }, kEntMark,
       NotSentReason::NotANumber},
      {"circle of an infinite radius", [](TJGdata& d) { d.S_Circle(0, 0, kInf); }, kEntCirc,
       NotSentReason::NotANumber},
      {"circle of radius 0", [](TJGdata& d) { d.S_Circle(0, 0, 0); }, kEntCirc,
       NotSentReason::Degenerate},
      {"flat arc", [](TJGdata& d) { d.S_Arc(0, 0, 5, 0, 90, 0, 0); }, kEntArc,
       NotSentReason::Degenerate},
      {"blank text", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u"  "); }, kEntText,
       NotSentReason::Degenerate},
      {"dimension of one point", [](TJGdata& d) { d.S_Dim(2, 2, 2, 2, 0, 0, 1, 0, u"5"); }, kEntDim,
       NotSentReason::Degenerate},
      {"folded quadrilateral", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 0, 0, 1, 1); }, kEntSld4,
       NotSentReason::Degenerate},
      {"quadrilateral with a NaN", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 0, kNaN); },
       kEntSld4, NotSentReason::NotANumber},
      {"\"sc\" solid of code 1", [](TJGdata& d) { d.S_SolidC(0, 0, 5, 1, 0, 0, 360, 1); }, kEntSldC,
       NotSentReason::SolidCode},
      {"\"se\" solid of code 5", [](TJGdata& d) { d.S_SolidD(0, 0, 5, 1, 0, 0, 360, 5); }, kEntSldE,
       NotSentReason::SolidCode},
      {"ring wider inside than out", [](TJGdata& d) { d.S_SolidO(0, 0, 5, 1, 0, 0, 360, 6); },
       kEntSldO, NotSentReason::Degenerate},
      {"free text style of a NaN size", [](TJGdata& d) { d.S_Mjs(0, kNaN, 3, 0, 2, 0); }, 0,
       NotSentReason::NotANumber},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    d.S_Init();
    c.command(d);
    EXPECT_EQ(d.SentLineN(), 0);
    ASSERT_EQ(d.NotSentN(), 1);
    const TJwwNotSent entry = d.NotSent(0);
    EXPECT_EQ(entry.yn, c.yn);
    EXPECT_EQ(entry.reason, c.reason);
    EXPECT_EQ(entry.no, -1) << "called directly, it names no record";
    EXPECT_EQ(entry.place, -1);
  }
}

// A value just below the magnitude whose written form overflows is sent and reads back as
// written; from that magnitude on the entity is dropped, since the host would read 0.
TEST(NotSent, AValueThatWouldNotReadBackIsDroppedAndItsNeighbourSent) {
  const double edge = entity_rules::kUnreadableMagnitude;
  const double below = std::nextafter(edge, 0.0);
  EXPECT_EQ(StrToFloatZero(FloatToText(edge)), 0) << "the edge's written form overflows";
  EXPECT_NE(StrToFloatZero(FloatToText(below)), 0) << "the value below it reads back";

  TJGdata d;
  d.S_Init();
  d.S_Line(0, 0, below, 0);
  d.S_Line(0, 0, -edge, 0);
  d.S_Circle(0, 0, kLargest);
  EXPECT_EQ(test::SentLines(d), (test::Lines{u"0 0 " + FloatToText(below) + u" 0"}));
  ASSERT_EQ(d.NotSentN(), 2);
  EXPECT_EQ(d.NotSent(1).yn, kEntCirc);
  EXPECT_EQ(d.NotSent(1).reason, NotSentReason::NotANumber);
}

// A re-send lists what it could not send by its kind, its index in its kind's array and its place
// in the selection; its return counts the same entities, and S_Init starts the list afresh.
TEST(NotSent, AReSendNamesEachEntityByItsPlaceInTheSelection) {
  TJGdata d;
  ASSERT_TRUE(d.OpenTempText(test::HostFile({
      u"0 0 10 0",                    // place 0
      u"BL 5 5 \"door\"",             // 1: a block
      u"ci 0 0 5",                    // 2: its radius made infinite below
      u"sc 0 0 5 1 0 0 360 1",        // 3: a code "sc" refuses
      u"pl", u"0 0 1 1", u"1 1 1 1",  // 4, 5: the second line has one point
      u"#", u"ch 0 0 1 0 \"text\"",   // 6: its style's width made NaN below
  })));
  ASSERT_EQ(d.EntN, 7);
  d.EntCirc[0].cr = kInf;
  d.EntText[0].cn = 0;
  d.EntText[0].mw = kNaN;
  d.S_Init();
  d.S_Line(3, 3, 3, 3);

  const int32_t left = d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);

  const struct {
    int32_t yn, no, place;
    NotSentReason reason;
  } expected[] = {
      {kEntLine, -1, -1, NotSentReason::Degenerate},  // the direct S_Line
      {kEntBlk, 0, 1, NotSentReason::Block},          //
      {kEntCirc, 0, 2, NotSentReason::NotANumber},    //
      {kEntSldC, 0, 3, NotSentReason::SolidCode},     //
      {0, 0, 6, NotSentReason::NotANumber},           // the text's style; the text goes out
      {kEntLine, 2, 5, NotSentReason::Degenerate},    // grouped lines come last
  };
  ASSERT_EQ(d.NotSentN(), static_cast<int32_t>(std::size(expected)));
  for (int32_t i = 0; i < d.NotSentN(); ++i) {
    SCOPED_TRACE(i);
    const TJwwNotSent entry = d.NotSent(i);
    EXPECT_EQ(entry.yn, expected[i].yn);
    EXPECT_EQ(entry.no, expected[i].no);
    EXPECT_EQ(entry.place, expected[i].place);
    EXPECT_EQ(entry.reason, expected[i].reason);
  }
  EXPECT_EQ(left, 4) << "the block, the circle, the solid and the grouped line";

  // A single re-send names its record, and no place.
  d.S_EntCircle(0, -1, -1, -1, -1, -1);
  EXPECT_EQ(d.NotSent(d.NotSentN() - 1).no, 0);
  EXPECT_EQ(d.NotSent(d.NotSentN() - 1).place, -1);
  EXPECT_EQ(d.NotSent(d.NotSentN()).yn, 0) << "past the end: an empty entry";

  d.S_Init();
  EXPECT_EQ(d.NotSentN(), 0);
}

}  // namespace
}  // namespace dimline
