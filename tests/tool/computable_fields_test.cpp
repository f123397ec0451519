#include "tool/computable_fields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "option_sets.h"
#include "test_support.h"
#include "tool/option_controls.h"
#include "tool/pending_answer.h"
#include "util/encoding.h"

namespace dimline {
namespace {

using test::HostFile;

// A selection at 1:100, where a gap of 1e308 mm on paper overflows in drawing coordinates.
const std::string kAtOneToHundred =
    HostFile({u"hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0",
              u"hp2 50 0", u"hp3 25 120", u"z3", u"0 0 0 100"});
const std::string kScalesOfZero = HostFile({u"hs 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", u"lg0",
                                            u"hp2 50 0", u"hp3 25 120", u"z3", u"0 0 0 100"});
const std::string kNoAttribute =
    HostFile({u"hs 100", u"lg0", u"hp2 50 0", u"hp3 25 120", u"0 0 0 100"});

const std::u16string kNotFinite = u"座標を計算出来ませんので作図出来ません";

// The options of `sets` with text style No3.
OptionControls ControlsOf(const test::Sets& sets) {
  OptionControls controls;
  controls.textKind = 3;
  return test::ControlsOf(sets, controls);
}

// OK in the dialog names the first field whose value alone makes the numbers uncomputable, in
// the order of the checks; none when no one field mends it, nothing when another refusal comes
// first or the numbers can be computed. The panel shows the same message.
TEST(FindUncomputable, NamesTheFieldThatMakesTheDrawingImpossible) {
  const struct {
    const char* name;
    const std::string& host;
    std::vector<std::u16string> sets;
    bool isUncomputable;
    std::optional<OptionControl> field;
    std::u16string message;
  } cases[] = {
      {"computable", kAtOneToHundred, {}, false, std::nullopt, u""},
      {"a text gap of 1e308",
       kAtOneToHundred,
       {u"TextGap=1e308"},
       true,
       OptionControl::TextGap,
       kNotFinite + u"\n寸法値と水平線との距離の値を見直して下さい"},
      {"a negative text gap of 1e308",
       kAtOneToHundred,
       {u"TextGap=-1e308"},
       true,
       OptionControl::TextGap,
       kNotFinite + u"\n寸法値と水平線との距離の値を見直して下さい"},
      {"a point gap of 1e308",
       kAtOneToHundred,
       {u"PointGap=1e308"},
       true,
       OptionControl::PointGap,
       kNotFinite + u"\n計測点と寸法補助線の距離の値を見直して下さい"},
      {"an overshoot of 1e308",
       kAtOneToHundred,
       {u"Overshoot=1e308"},
       true,
       OptionControl::Overshoot,
       kNotFinite + u"\n寸法補助線のはみ出し距離の値を見直して下さい"},
      {"two fields, neither mends it alone",
       kAtOneToHundred,
       {u"PointGap=1e308", u"TextGap=1e308"},
       true,
       std::nullopt,
       kNotFinite},
      {"scales of 0: no field mends it", kScalesOfZero, {}, true, std::nullopt, kNotFinite},
      {"no dimension attribute refuses first",
       kNoAttribute,
       {u"TextGap=1e308"},
       false,
       std::nullopt,
       u""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    TJGdata JG;
    ASSERT_TRUE(JG.OpenTempText(row.host));
    JG.S_Init();
    const OptionControls controls = ControlsOf(row.sets);
    EXPECT_EQ(IsRefusedAsNotFinite(JG, controls), row.isUncomputable);
    const std::optional<UncomputableOptions> found = FindUncomputable(JG, controls);
    ASSERT_EQ(found.has_value(), row.isUncomputable);
    if (found) {
      EXPECT_EQ(found->field, row.field);
      EXPECT_EQ(Utf16ToUtf8(found->message), Utf16ToUtf8(row.message));
    }
    const PendingAnswer answer = AnswerOkWouldWrite(JG, true, controls);
    if (row.isUncomputable) {
      EXPECT_EQ(Utf16ToUtf8(answer.message), Utf16ToUtf8(row.message));
      EXPECT_FALSE(answer.bytes.has_value());
    }
  }
}

}  // namespace
}  // namespace dimline
