#include "tool/pending_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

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

// Until a text style is chosen the host's current style stands in: the panel draws what OK
// would write with it, and the check's words come first below the picture; a field that fails
// a later check, or a file that could not be read, still shows what OK would say first.
TEST(AnswerOkWouldWrite, TheHostsStyleStandsInUntilAStyleIsChosen) {
  const std::string host =
      test::HostFile({u"hs 1", u"lg0", u"hp2 50 0", u"hp3 25 120", u"z3", u"0 0 0 100"});
  const std::u16string kChooseAStyle = u"寸法値の文字種類を指定して下さい";
  TJGdata JG;
  ASSERT_TRUE(JG.OpenTempText(host));
  JG.S_Init();
  OptionControls none;
  none.pointGap = u"x";
  OptionControls current = none;
  current.textKind = 0;
  const PendingAnswer standIn = AnswerOkWouldWrite(JG, true, none);
  const PendingAnswer chosen = AnswerOkWouldWrite(JG, true, current);
  ASSERT_TRUE(standIn.bytes.has_value());
  EXPECT_EQ(standIn.bytes, chosen.bytes);
  EXPECT_TRUE(standIn.message.empty());
  std::vector<std::u16string> notes = chosen.notes;
  notes.insert(notes.begin(), kChooseAStyle);
  EXPECT_EQ(standIn.notes, notes);
  EXPECT_EQ(standIn.extensionLines, chosen.extensionLines);

  OptionControls laterFails = none;
  laterFails.precision = 9;
  EXPECT_EQ(AnswerOkWouldWrite(JG, true, laterFails).message, kChooseAStyle);
  EXPECT_FALSE(AnswerOkWouldWrite(JG, true, laterFails).bytes.has_value());
  TJGdata unread;
  EXPECT_EQ(AnswerOkWouldWrite(unread, false, none).message, kChooseAStyle);
}

}  // namespace
}  // namespace dimline
