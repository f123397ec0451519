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

namespace dimline {
namespace {

// TokenReal gives StrToFloatZero's value, bit for bit, for the token as UTF-16 and, when it is
// plain ASCII, as its bytes.
void ExpectSameReal(std::u16string_view token) {
  const double general = StrToFloatZero(token);
  EXPECT_EQ(std::bit_cast<uint64_t>(TokenReal(token)), std::bit_cast<uint64_t>(general))
      << std::string(token.begin(), token.end());
  if (std::all_of(token.begin(), token.end(), [](char16_t u) { return u < 0x80; })) {
    const std::string bytes(token.begin(), token.end());
    EXPECT_EQ(std::bit_cast<uint64_t>(TokenReal(bytes)), std::bit_cast<uint64_t>(general)) << bytes;
  }
}

TEST(TokenRealTest, GivesTheValueOfStrToFloatZero) {
  const std::u16string_view cases[] = {
      u"",
      u"0",
      u"-0",
      u"5.",
      u".5",
      u"-.5",
      u".",
      u"-",
      u"+5",
      u"1e3",
      u"1E-2",
      u"2,5",
      u" 2.5",
      u"2.5 ",
      u"0.1",
      u"0.3",
      u"-12345.6789012345",
      u"123456789012345678",
      u"1234567890123456789",
      u"12345678901234567890",
      u"9007199254740993",
      u"9007199254740992",
      u"0.0000000000000000000001",
      u"0.00000000000000000000001",
      u"1.00000000000000000001",
      u"000000000000000000000000001.5",
      u"1.2.3",
      u"--1",
      u"0x10",
      u"$10",
      u"１",
      u"1.7976931348623157e308",
      u"1e400",
      u"4.9e-324",
      u"99999999999999999999.9",
  };
  for (std::u16string_view token : cases) ExpectSameReal(token);
}

TEST(TokenRealTest, GivesTheValueOfStrToFloatZeroForRandomDecimals) {
  uint64_t state = 12345;
  auto next = [&state]() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state >> 33);
  };
  for (int i = 0; i < 200000; ++i) {
    std::u16string token;
    if (next() % 3 == 0) token += u'-';
    const uint32_t intDigits = next() % 12;
    for (uint32_t k = 0; k < intDigits; ++k) token += static_cast<char16_t>(u'0' + next() % 10);
    if (next() % 4 != 0) {
      token += u'.';
      const uint32_t fracDigits = next() % 18;
      for (uint32_t k = 0; k < fracDigits; ++k) token += static_cast<char16_t>(u'0' + next() % 10);
    }
    ExpectSameReal(token);
  }
}

// Tokens near the plain form: long digit runs that cross the word steps, signs, stops, exponents
// and the units just outside the digits.
TEST(TokenRealTest, GivesTheValueOfStrToFloatZeroNearThePlainForm) {
  const std::u16string_view cases[] = {
      u"-12345.6789012345",
      u"12345678.87654321",
      u"0.000000000000000001",
      u"1234567:",
      u"12345678/",
      u"1234567\x80",
      u"123456789012345678901",
      u"12345678.1234567/",
      u"-.x",
      u"1234.5678e1",
      u"00000000.00000001",
  };
  for (std::u16string_view token : cases) ExpectSameReal(token);
}

TEST(TokenRealTest, GivesTheValueOfStrToFloatZeroForRandomTokens) {
  uint64_t state = 54321;
  auto next = [&state]() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state >> 33);
  };
  static constexpr std::string_view kUnits = "0123456789012345678901234567890123456789.-e+/: ";
  for (int i = 0; i < 200000; ++i) {
    std::u16string token;
    const uint32_t length = next() % 26;
    for (uint32_t k = 0; k < length; ++k) token += UnitOf(kUnits[next() % kUnits.size()]);
    ExpectSameReal(token);
  }
}

}  // namespace
}  // namespace dimline
