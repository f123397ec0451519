/*
 * Exercises CheckOptions, which returns the first failing control with its message, or nothing
 * when the options pass, and TakeDimOptions, which converts the controls to DimOptions. The table
 * tests take default controls, select text style 0 to make them valid, change one control and look
 * at the result. A text that is no number counts as 0, and that rule decides several expected
 * results, because some fields accept 0 and others do not.
 */
#include "tool/option_checks.h"

#include <gtest/gtest.h>

#include "tool/dim_options.h"
#include "tool/option_controls.h"
#include "util/encoding.h"

namespace dimline {
namespace {

// Choosing a text style is enough to make the defaults pass, so the other checked controls start
// out valid. Later tests set textKind to 0 first for this reason; otherwise TextKind would fail
// too and hide a failure in a later row.
TEST(CheckOptions, InitialControlsFailOnlyForTheMissingTextStyle) {
  OptionControls controls;
  std::optional<CheckFailure> failure = CheckOptions(controls);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->control, OptionControl::TextKind);
  EXPECT_EQ(failure->message, u"寸法値の文字種類を指定して下さい");

  controls.textKind = 0;
  EXPECT_FALSE(CheckOptions(controls));
}

// Each row breaks one control of otherwise valid options; the message and the focus are those
// of that control's row.
TEST(CheckOptions, EachControlReportsItsOwnMessage) {
  struct Case {
    const char* name;
    void (*breakIt)(OptionControls&);
    OptionControl control;
    std::u16string_view message;
  } cases[] = {
      {"start mark", [](OptionControls& c) { c.startMark = -1; }, OptionControl::StartMark,
       u"始点側の端点・矢印を指定して下さい"},
      {"end mark", [](OptionControls& c) { c.endMark = -1; }, OptionControl::EndMark,
       u"終点側の端点・矢印を指定して下さい"},
      {"mark scale", [](OptionControls& c) { c.markScale = u"0"; }, OptionControl::MarkScale,
       u"端点（点マーカ）の倍率を指定して下さい"},
      {"arrow length", [](OptionControls& c) { c.arrowLen = u"1000.5"; }, OptionControl::ArrowLen,
       u"矢印の長さを入力して下さい"},
      {"arrow angle", [](OptionControls& c) { c.arrowAngle = u"180"; }, OptionControl::ArrowAngle,
       u"矢印の角度を入力して下さい"},
      {"text style", [](OptionControls& c) { c.textKind = -1; }, OptionControl::TextKind,
       u"寸法値の文字種類を指定して下さい"},
      {"precision", [](OptionControls& c) { c.precision = -1; }, OptionControl::Precision,
       u"寸法値の精度を指定して下さい"},
      {"rounding", [](OptionControls& c) { c.rounding = -1; }, OptionControl::Rounding,
       u"寸法値の丸め方法を指定して下さい"},
      {"zero show", [](OptionControls& c) { c.zeroShow = -1; }, OptionControl::ZeroShow,
       u"寸法値の小数点以下０表示を無しか有りか指定して下さい"},
      {"unit", [](OptionControls& c) { c.unitKind = -1; }, OptionControl::UnitKind,
       u"寸法値の単位をmmか\uff4dか指定して下さい"},
      {"point gap", [](OptionControls& c) { c.pointGap = u"-0.1"; }, OptionControl::PointGap,
       u"計測点と寸法補助線の距離\u3000を入力して下さい"},
      {"overshoot", [](OptionControls& c) { c.overshoot = u"-0.1"; }, OptionControl::Overshoot,
       u"寸法補助線のはみ出し距離\u3000を入力して下さい"},
      {"reverse overhang", [](OptionControls& c) { c.reverseOverhang = u"-0.1"; },
       OptionControl::ReverseOverhang, u"逆矢印の寸法はみだし距離\u3000を入力して下さい"},
      {"value place", [](OptionControls& c) { c.valuePlace = 3; }, OptionControl::ValuePlace,
       u"寸法値の位置を指定して下さい"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // New controls for each row keep one row's damage out of the next, so the reported failure
    // comes from the control this row breaks.
    OptionControls controls;
    controls.textKind = 0;
    row.breakIt(controls);
    std::optional<CheckFailure> failure = CheckOptions(controls);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->control, row.control);
    EXPECT_EQ(Utf16ToUtf8(failure->message), Utf16ToUtf8(row.message));
  }
}

TEST(CheckOptions, UnitMessageMixesHalfWidthMmAndFullWidthM) {
  OptionControls controls;
  controls.textKind = 0;
  controls.unitKind = -1;
  std::optional<CheckFailure> failure = CheckOptions(controls);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, u"寸法値の単位をmmか\uff4dか指定して下さい");
}

// The limits of the numeric fields, field by field.
TEST(CheckOptions, NumericFieldLimits) {
  // The rows bracket each limit: arrowLen must be above 0 and at most 1000, arrowAngle above 0 and
  // below 180, markScale above 0, while pointGap, overshoot and reverseOverhang may be 0 but not
  // negative. The text "12 " reads as 0, so it fails for arrowLen and passes for pointGap. textGap
  // accepts even -5.
  struct Case {
    std::u16string OptionControls::*field;
    std::u16string_view text;
    bool passes;
  } cases[] = {
      {&OptionControls::arrowLen, u"1000", true},
      {&OptionControls::arrowLen, u"1000.5", false},
      {&OptionControls::arrowLen, u"0", false},
      {&OptionControls::arrowLen, u"abc", false},
      {&OptionControls::arrowLen, u"12 ", false},  // a trailing blank: no number, so 0
      {&OptionControls::arrowAngle, u"179.9", true},
      {&OptionControls::arrowAngle, u"180", false},
      {&OptionControls::arrowAngle, u"0", false},
      {&OptionControls::markScale, u"0.001", true},
      {&OptionControls::markScale, u"0", false},
      {&OptionControls::markScale, u"-1", false},
      {&OptionControls::pointGap, u"0", true},
      {&OptionControls::pointGap, u"-0.1", false},
      {&OptionControls::pointGap, u"word", true},
      {&OptionControls::pointGap, u"12 ", true},
      {&OptionControls::overshoot, u"0", true},
      {&OptionControls::overshoot, u"-0.1", false},
      {&OptionControls::reverseOverhang, u"word", true},
      {&OptionControls::reverseOverhang, u"-0.1", false},
      {&OptionControls::textGap, u"-5", true},
      {&OptionControls::textGap, u"word", true},
      {&OptionControls::prefix, u"  ", true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(row.text));
    OptionControls controls;
    controls.textKind = 0;
    controls.*row.field = std::u16string(row.text);
    EXPECT_EQ(!CheckOptions(controls).has_value(), row.passes);
  }
}

// The fields are broken from the last row to the first, so reporting MarkScale shows that the
// order of the checks decides, not the order of assignment.
TEST(CheckOptions, TwoFailingFieldsReportTheEarlierRow) {
  OptionControls controls;
  controls.textKind = 0;
  controls.reverseOverhang = u"-1";  // row 13
  controls.arrowAngle = u"0";        // row 5
  controls.markScale = u"0";         // row 3
  std::optional<CheckFailure> failure = CheckOptions(controls);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->control, OptionControl::MarkScale);
}

// The style list has eleven items, so 11 is one past its last index and is reported just like -1.
TEST(CheckOptions, AnIndexBeyondTheListCountsAsNoSelection) {
  OptionControls controls;
  controls.textKind = 11;
  std::optional<CheckFailure> failure = CheckOptions(controls);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->control, OptionControl::TextKind);
  controls.textKind = 10;
  controls.startMark = 12;
  failure = CheckOptions(controls);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->control, OptionControl::StartMark);
}

// The conversion does not check limits: arrowLen "x" becomes 0, a value CheckOptions would reject,
// so the check has to come first. The blank after 12 makes textGap 0, while the blank in front of
// the prefix is kept. ArrowAngle, PointGap, Precision and Rounding show what untouched controls
// yield.
TEST(TakeDimOptions, NumericFieldsThroughStrToFloatZeroAndTextsAsTyped) {
  OptionControls controls;
  controls.textKind = 4;
  controls.markScale = u"1.5";
  controls.arrowLen = u"x";
  controls.textGap = u"12 ";
  controls.prefix = u" R=";
  controls.dimObject = true;
  const DimOptions o = TakeDimOptions(controls);
  EXPECT_EQ(o.TextKind, 4);
  EXPECT_EQ(o.MarkScale, 1.5);
  EXPECT_EQ(o.ArrowLen, 0);
  EXPECT_EQ(o.TextGap, 0);
  EXPECT_EQ(o.ArrowAngle, 15);
  EXPECT_EQ(o.PointGap, 2);
  EXPECT_EQ(o.Prefix, u" R=");
  EXPECT_TRUE(o.DimObject);
  EXPECT_EQ(o.Precision, 3);
  EXPECT_EQ(o.Rounding, 2);
}

}  // namespace
}  // namespace dimline
