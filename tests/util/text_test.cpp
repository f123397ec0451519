#include "util/text.h"

#include <gtest/gtest.h>

#include <string>

namespace dimline {
namespace {

TEST(TextSlicingTest, LengthsAndPositionsCountUtf16Units) {
  EXPECT_EQ(TextLen(u""), 0);
  EXPECT_EQ(TextLen(u"abc"), 3);
  EXPECT_EQ(TextLen(u"寸法"), 2);
  EXPECT_EQ(TextLen(u"a\U0001F600"), 3);
  EXPECT_EQ(CharAt(u"abc", 0), u"a");
  EXPECT_EQ(CharAt(u"abc", 2), u"c");
  EXPECT_EQ(CharAt(u"\U0001F600", 1), std::u16string(1, u'\xDE00'));
}

TEST(TextSlicingTest, TailFromAndSubStrClampTheirArguments) {
  struct {
    std::u16string_view text;
    int pos;
    int count;  // -99: TailFrom
    std::u16string_view expected;
  } cases[] = {
      {u"", 0, -99, u""},       {u"abcd", -1, -99, u"abcd"}, {u"abcd", 0, -99, u"abcd"},
      {u"abcd", 2, -99, u"cd"}, {u"abcd", 4, -99, u""},      {u"abcd", 9, -99, u""},
      {u"", 0, 2, u""},         {u"abcd", -1, 2, u"ab"},     {u"abcd", 1, 2, u"bc"},
      {u"abcd", 1, 0, u""},     {u"abcd", 1, -1, u""},       {u"abcd", 2, 10, u"cd"},
      {u"abcd", 4, 1, u""},     {u"abcd", 7, 1, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::string(c.text.begin(), c.text.end()) << " " << c.pos << " " << c.count);
    if (c.count == -99) {
      EXPECT_EQ(TailFrom(c.text, c.pos), c.expected);
    } else {
      EXPECT_EQ(SubStr(c.text, c.pos, c.count), c.expected);
    }
  }
}

TEST(TextSlicingTest, FindStrTakesTheNeedleFirst) {
  struct {
    std::u16string_view needle;
    std::u16string_view haystack;
    int expected;
  } cases[] = {
      {u"E", u"1.5E3", 3}, {u"", u"abc", -1},     {u"a", u"", -1},
      {u"", u"", -1},      {u"b", u"abcb", 1},    {u"cb", u"abcb", 2},
      {u"x", u"abc", -1},  {u"abcd", u"abc", -1}, {u"法", u"寸法", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.needle.begin(), c.needle.end()));
    EXPECT_EQ(FindStr(c.needle, c.haystack), c.expected);
  }
}

TEST(StripBlanksTest, DropsSpacesIdeographicSpacesAndControls) {
  EXPECT_EQ(StripBlanks(u" 12\u30005\t"), u"125");
  EXPECT_EQ(StripBlanks(u" \u3000\t\r\n\x01"), u"");
  EXPECT_EQ(StripBlanks(u""), u"");
  EXPECT_EQ(StripBlanks(u"寸 法\x7F"), u"寸法\x7F");
}

// The one control-character rule: U+0000 to U+001F and U+007F, not the C1 range above ASCII; the
// finding and the blanking follow it alike.
TEST(ControlCharacterTest, TheSameUnitsAreFoundAndBlanked) {
  const struct {
    char16_t unit;
    bool isControl;
  } cases[] = {
      {0x00, true}, {0x09, true},  {0x1F, true},  {0x20, false},   {0x7E, false},
      {0x7F, true}, {0x80, false}, {0x9F, false}, {0x3000, false}, {0xFFFF, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << int{c.unit});
    const std::u16string text = std::u16string(u"a") + c.unit + u"b";
    EXPECT_EQ(IsControlUnit(c.unit), c.isControl);
    EXPECT_EQ(HasControlCharacter(text), c.isControl);
    std::u16string blanked = text;
    BlankControlCharacters(blanked);
    EXPECT_EQ(blanked, c.isControl ? u"a b" : text);
  }
}

TEST(IsAllBlanksTest, TrueExactlyWhenStripBlanksLeavesNothing) {
  for (std::u16string_view text : {u"", u" ", u" \u3000\t\r\n\x01", u" 1", u"\u3000寸", u"\x7F",
                                   u"!", u"\u3001", u"\x1F\x20\x21"}) {
    SCOPED_TRACE(testing::Message() << "length " << text.size());
    EXPECT_EQ(IsAllBlanks(text), StripBlanks(text).empty());
  }
}

TEST(IsHalfWidthCharTest, PrintableAsciiAndHalfWidthKatakana) {
  struct {
    char16_t unit;
    bool expected;
  } cases[] = {
      {u' ', true},       {u'~', true},      {u'A', true},       {u'\x1F', false},
      {u'\x7F', false},   {u'\xFF61', true}, {u'\xFF9F', true},  {u'\xFF60', false},
      {u'\xFFA0', false}, {u'ア', false},    {u'\x3000', false}, {u'\xD83D', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.unit));
    EXPECT_EQ(IsHalfWidthChar(std::u16string(1, c.unit)), c.expected);
    EXPECT_EQ(IsHalfWidthUnit(c.unit), c.expected);
  }
  EXPECT_FALSE(IsHalfWidthChar(u""));
}

TEST(SurrogateKindTest, ClassifiesTheFirstUnit) {
  const std::u16string face = u"\U0001F600";
  EXPECT_EQ(SurrogateKind(face.substr(0, 1)), 1);
  EXPECT_EQ(SurrogateKind(face.substr(1, 1)), 2);
  EXPECT_EQ(SurrogateKind(u"a"), 0);
  EXPECT_EQ(SurrogateKindOf(u'\xD800'), 1);
  EXPECT_EQ(SurrogateKindOf(u'\xDBFF'), 1);
  EXPECT_EQ(SurrogateKindOf(u'\xDC00'), 2);
  EXPECT_EQ(SurrogateKindOf(u'\xDFFF'), 2);
  EXPECT_EQ(SurrogateKindOf(u'\xE000'), 0);
  EXPECT_EQ(SurrogateKindOf(u'\xD7FF'), 0);
}

TEST(ToFullWidthTest, ConvertsAsciiAndKatakana) {
  struct {
    std::u16string_view text;
    std::u16string_view expected;
  } cases[] = {
      {u"ｶﾞ", u"ガ"},
      {u"ﾊﾟ", u"パ"},
      {u"ｳﾞ", u"ヴ"},
      {u"ﾎﾟ", u"ポ"},
      {u"abｶﾞ", u"ａｂガ"},
      {u"ﾞ", u"゛"},
      {u"ﾟ", u"°"},
      {u"ｱﾞ", u"ア゛"},
      {u"ｱﾞｶ", u"ア゛カ"},
      {u"ﾞｶ", u"゛カ"},
      {u"ｶﾟ", u"カ°"},
      {u"ﾊﾞﾊﾟ", u"バパ"},
      {u"12.5mm", u"１２．５ｍｍ"},
      {u" ", u"\u3000"},
      {u"\\", u"￥"},
      {u"\"", u"\u201D"},
      {u"'", u"\u2019"},
      {u"!~", u"！～"},
      {u"｡｢｣､･ｦｯｰﾝ", u"。「」、・ヲッーン"},
      {u"ｧｨｩｪｫｬｭｮ", u"ァィゥェォャュョ"},
      {u"寸法ＡＢ１", u"寸法ＡＢ１"},
      {u"\t\x7F\U0001F600", u"\t\x7F\U0001F600"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << TextLen(c.text));
    EXPECT_EQ(ToFullWidth(c.text), c.expected);
  }
}

// Every half-width katakana maps to the character at the same position of the full-width list.
TEST(ToFullWidthTest, HalfWidthKatakanaTableIsComplete) {
  const std::u16string_view full =
      u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘ"
      u"ホマミムメモヤユヨラリルレロワン゛°";
  for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_EQ(ToFullWidth(std::u16string(1, c)), std::u16string(1, full[c - 0xFF61]));
  }
}

}  // namespace
}  // namespace dimline
