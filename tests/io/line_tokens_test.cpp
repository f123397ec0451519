#include "io/line_tokens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "io/number_read.h"
#include "io/text_lines.h"
#include "special_places.h"
#include "test_support.h"
#include "util/text.h"

namespace dimline {
namespace {

template <class Char>
std::vector<std::u16string> TokensOf(const BasicTempLineTokens<Char>& tokens) {
  std::vector<std::u16string> out;
  for (int i = 0; i < tokens.Count(); ++i) {
    std::u16string token;
    for (Char c : tokens[i]) token += UnitOf(c);
    out.push_back(token);
  }
  return out;
}

TEST(TempLineTokensTest, SplitsByTheRulesOfTheExchangeFile) {
  struct {
    std::u16string line;
    std::vector<std::u16string> expected;
  } cases[] = {
      {u"ci 1 2 3", {u"ci", u"1", u"2", u"3"}},
      // A blank after the last token opens an empty token that counts.
      {u"ci 1 2 3 ", {u"ci", u"1", u"2", u"3", u""}},
      {u"ci 1 2 3\t\t ", {u"ci", u"1", u"2", u"3", u""}},
      {u"   lead  \t spaces", {u"lead", u"spaces"}},
      {u"a\tb", {u"a", u"b"}},
      {u"", {u""}},
      {u"    ", {u""}},
      {u"\"", {u""}},
      // A double quote ends the splitting and is dropped; later quotes and blanks stay.
      {u"ch 1 2 3 4 \"text  with \"quote\" ",
       {u"ch", u"1", u"2", u"3", u"4", u"text  with \"quote\" "}},
      {u"cn\"$<ＭＳ 明朝>", {u"cn$<ＭＳ 明朝>"}},
      {u"cn$<ＭＳ 明朝>", {u"cn$<ＭＳ", u"明朝>"}},
      // An equals sign is kept and ends the splitting.
      {u"file=C:\\my dir\\a b.jww", {u"file=C:\\my dir\\a b.jww"}},
      {u"a b=c \"d", {u"a", u"b=c \"d"}},
      {u"=", {u"="}},
      // Control units are dropped everywhere, a tab too once the splitting has ended.
      {u"x \"a\tb c", {u"x", u"ab c"}},
      {std::u16string(u"a\u0001b c\u001f", 6), {u"ab", u"c"}},
      {std::u16string(u"a\0b", 3), {u"ab"}},
      {u"\r\n", {u""}},
      {u"𠮷野 家", {u"𠮷野", u"家"}},
      {u"ｶﾀｶﾅ ａｂ", {u"ｶﾀｶﾅ", u"ａｂ"}},
  };
  TempLineTokens tokens;
  TempByteLineTokens byteTokens;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    tokens.Split(c.line);
    EXPECT_EQ(TokensOf(tokens), c.expected);
    EXPECT_EQ(tokens.Count(), static_cast<int>(c.expected.size()));
    // A line of units below 0x80 splits the same as its bytes.
    if (std::all_of(c.line.begin(), c.line.end(), [](char16_t u) { return u < 0x80; })) {
      const std::string bytes(c.line.begin(), c.line.end());
      byteTokens.Split(bytes);
      EXPECT_EQ(TokensOf(byteTokens), c.expected);
    }
  }
}

// Long runs of a byte line are looked at eight bytes at a time: any unit below 0x80 at any place
// of a run splits it as the same unit of a UTF-16 line does.
TEST(TempLineTokensTest, ByteLinesSplitAsTheirUnitsWhereverARunEnds) {
  TempLineTokens tokens;
  TempByteLineTokens byteTokens;
  for (int unit = 0; unit < 0x80; ++unit) {
    for (size_t at = 0; at < 20; ++at) {
      std::string bytes = "-12345678.9012345678 x";
      bytes[1 + at] = static_cast<char>(unit);
      SCOPED_TRACE("unit " + std::to_string(unit) + " at " + std::to_string(1 + at));
      const std::u16string line(bytes.begin(), bytes.end());
      tokens.Split(line);
      byteTokens.Split(bytes);
      EXPECT_EQ(TokensOf(byteTokens), TokensOf(tokens));
    }
  }
}

// The tokens of a line split one unit at a time by the rules of the exchange file.
std::vector<std::u16string> PlainTokens(std::u16string_view line) {
  std::vector<std::u16string> tokens(1);
  bool splitting = true;
  for (char16_t c : line) {
    const bool blank = c == u' ' || c == u'\t';
    if (splitting && blank) {
      if (tokens.back().empty()) continue;
      if (tokens.size() == static_cast<size_t>(kMaxTempTokens)) break;
      tokens.emplace_back();
    } else if (c < 0x20) {
      continue;
    } else if (splitting && c == u'"') {
      splitting = false;
    } else {
      splitting = splitting && c != u'=';
      tokens.back() += c;
    }
  }
  return tokens;
}

// Lines are looked at many units at a time: every unit that separates, stops, is dropped or is
// plain only as a whole UTF-16 unit, at every place of lines of up to 40 units, alone, beside
// another or with one at the end, splits as one unit at a time does, in UTF-16 and as bytes.
// The filler of the lines changes with their length.
TEST(TempLineTokensTest, SplitsAsAPlainSplitWhereverASpecialUnitLies) {
  const char16_t specials[] = {u' ',   u'\t',  u'"',   u'=',   0x00,   0x01,  0x0A,
                               0x1F,   u'!',   0x7F,   0x80,   0xA0,   0xBD,  0xFF,
                               0x0120, 0x0922, 0x093D, 0x2020, 0x8020, u'あ', 0xFFFF};
  const char16_t seconds[] = {u' ', u'\t', u'"', u'=', 0x01, 0xA0, u'x'};
  const std::u16string_view fills[] = {u"-12.5 3e4\t x7  8 y", u"0123456789", u"   "};
  TempLineTokens tokens;
  TempByteLineTokens byteTokens;
  const auto fillFor = [&fills](size_t len) { return fills[len % std::size(fills)]; };
  test::ForEachSpecialPlace(
      fillFor, specials, seconds, [&](const std::u16string& line, const test::SpecialPlace& at) {
        const std::vector<std::u16string> expected = PlainTokens(line);
        tokens.Split(line);
        bool same = TokensOf(tokens) == expected;
        if (std::all_of(line.begin(), line.end(), [](char16_t u) { return u <= 0xFF; })) {
          std::string bytes;
          for (char16_t u : line) bytes += static_cast<char>(u);
          byteTokens.Split(bytes);
          same = same && TokensOf(byteTokens) == expected;
        }
        if (!same) {
          const std::u16string_view fill = fillFor(at.len);
          ADD_FAILURE() << "length " << at.len << ", " << int(at.a) << " at " << at.p << ", "
                        << int(at.b) << " at " << at.q << " in "
                        << testing::PrintToString(std::string(fill.begin(), fill.end()));
        }
        return same;
      });
}

TEST(TempLineTokensTest, TokensBeyondCountAreEmpty) {
  TempLineTokens tokens;
  tokens.Split(u"a b");
  EXPECT_EQ(tokens[2], u"");
  EXPECT_EQ(tokens[399], u"");
  EXPECT_EQ(tokens[400], u"");
  EXPECT_EQ(tokens[-1], u"");
}

std::u16string NumberedTokens(int count, bool trailingBlank) {
  std::u16string line;
  for (int i = 0; i < count; ++i) {
    if (i > 0) line += u' ';
    line += u't';
    for (char ch : std::to_string(i)) line += static_cast<char16_t>(ch);
  }
  if (trailingBlank) line += u' ';
  return line;
}

TEST(TempLineTokensTest, KeepsAtMostFourHundredTokens) {
  struct {
    int count;
    bool trailingBlank;
    int expectedCount;
    std::u16string expectedLast;
  } cases[] = {
      {399, false, 399, u"t398"}, {399, true, 400, u""},      {400, false, 400, u"t399"},
      {400, true, 400, u"t399"},  {401, false, 400, u"t399"}, {1000000, false, 400, u"t399"},
  };
  TempLineTokens tokens;
  TempByteLineTokens byteTokens;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const std::u16string line = NumberedTokens(c.count, c.trailingBlank);
    tokens.Split(line);
    EXPECT_EQ(tokens.Count(), c.expectedCount);
    EXPECT_EQ(tokens[c.expectedCount - 1], c.expectedLast);
    EXPECT_EQ(tokens[0], u"t0");
    const std::string bytes(line.begin(), line.end());
    byteTokens.Split(bytes);
    EXPECT_EQ(byteTokens.Count(), c.expectedCount);
    EXPECT_EQ(std::string(byteTokens[c.expectedCount - 1]),
              std::string(c.expectedLast.begin(), c.expectedLast.end()));
  }
}

TEST(TempLineTokensTest, QuoteAfterFourHundredTokensStaysIgnored) {
  TempLineTokens tokens;
  const std::u16string line = NumberedTokens(400, true) + u"\"tail text";
  tokens.Split(line);
  EXPECT_EQ(tokens.Count(), 400);
  EXPECT_EQ(tokens[399], u"t399");
}

// A token copied around a dropped unit must not be overwritten by the next line's tokens.
TEST(TempLineTokensTest, CopiedTokensSurviveUntilTheNextSplit) {
  TempLineTokens tokens;
  std::u16string first = u"cn\"$<ＭＳ 明朝>";
  tokens.Split(first);
  EXPECT_EQ(tokens[0], u"cn$<ＭＳ 明朝>");
  std::u16string second = u"a\u0001b c\u0002d e";
  tokens.Split(second);
  EXPECT_EQ(TokensOf(tokens), (std::vector<std::u16string>{u"ab", u"cd", u"e"}));
}

}  // namespace
}  // namespace dimline
