#include "tool/pending_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dimline {
namespace {

// A gap field that counts as 0 only because it holds no number is named, with its own label;
// a number, zero among them, is not.
TEST(NotANumberNotes, NameEachGapThatHoldsNoNumber) {
  const std::u16string kTail = u"は数値ではないので 0 として作図します";
  const std::u16string kPointGap = u"計測点と寸法補助線の距離" + kTail;
  const struct {
    const char* name;
    std::u16string text;
    bool isNamed;
  } cases[] = {
      {"a number", u"2", false},
      {"zero", u"0", false},
      {"zero with decimals and a sign", u"-0.00", false},
      {"a decimal without its zero", u".5", false},
      {"letters", u"abc", true},
      {"nothing", u"", true},
      {"blanks", u"  ", true},
      {"full-width digits", u"２", true},
      {"a number with letters after it", u"2mm", true},
      {"a sign alone", u"-", true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    OptionControls controls;
    controls.pointGap = row.text;
    const std::vector<std::u16string> expected =
        row.isNamed ? std::vector<std::u16string>{kPointGap} : std::vector<std::u16string>{};
    EXPECT_EQ(NotANumberNotes(controls), expected);
  }
}

// Each of the four gaps under its own label, in the dialog's order.
TEST(NotANumberNotes, NameTheFourGapsInTheDialogsOrder) {
  OptionControls controls;
  controls.textGap = u"x";
  controls.pointGap = u"";
  controls.overshoot = u"１";
  controls.reverseOverhang = u"?";
  EXPECT_EQ(NotANumberNotes(controls),
            (std::vector<std::u16string>{
                u"寸法値と水平線との距離は数値ではないので 0 として作図します",
                u"計測点と寸法補助線の距離は数値ではないので 0 として作図します",
                u"寸法補助線のはみ出し距離は数値ではないので 0 として作図します",
                u"逆矢印の寸法はみだし距離は数値ではないので 0 として作図します",
            }));
  EXPECT_TRUE(NotANumberNotes(OptionControls{}).empty());
}

}  // namespace
}  // namespace dimline
