/*
 * Pins how one line of the exchange text is cut into tokens, where the cutting ends, which units
 * are dropped, and the ceiling of 400 tokens. Each test drives a single TempLineTokens object
 * through Split and then reads it back by index and Count(). The table tests reuse that object
 * from case to case, so a Split also has to replace what the line before it left.
 */
#include "host/jg_tokens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dimline {
namespace {

// Copies each token into a string of its own, so the result compares as a whole. It stops at
// Count(), which takes in the empty token a trailing blank opens: "ci 1 2 3 " gives five entries.
std::vector<std::u16string> TokensOf(const TempLineTokens& tokens) {
  std::vector<std::u16string> out;
  for (int i = 0; i < tokens.Count(); ++i) out.emplace_back(tokens[i]);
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
      {u"ch 1 2 3 4 \"text  with \"quote\" ", {u"ch", u"1", u"2", u"3", u"4",
                                               u"text  with \"quote\" "}},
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
  for (const auto& c : cases) {
    // Narrowing cuts each UTF-16 unit to one char, so a Japanese line gives a garbled label;
    // nothing is compared with it.
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    tokens.Split(c.line);
    EXPECT_EQ(TokensOf(tokens), c.expected);
    EXPECT_EQ(tokens.Count(), static_cast<int>(c.expected.size()));
  }
}

TEST(TempLineTokensTest, TokensBeyondCountAreEmpty) {
  TempLineTokens tokens;
  tokens.Split(u"a b");
  // Index 2 is just past this line's tokens, 399 is the last slot a full line can use, and 400 and
  // -1 lie outside the slots; all must read as empty text.
  EXPECT_EQ(tokens[2], u"");
  EXPECT_EQ(tokens[399], u"");
  EXPECT_EQ(tokens[400], u"");
  EXPECT_EQ(tokens[-1], u"");
}

// Gives "t0 t1 t2" for a count of 3, so a token's text tells its own index.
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
      {399, false, 399, u"t398"},
      {399, true, 400, u""},
      {400, false, 400, u"t399"},
      {400, true, 400, u"t399"},
      {401, false, 400, u"t399"},
      {1000000, false, 400, u"t399"},
  };
  TempLineTokens tokens;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const std::u16string line = NumberedTokens(c.count, c.trailingBlank);
    tokens.Split(line);
    EXPECT_EQ(tokens.Count(), c.expectedCount);
    // With 399 tokens a trailing blank still opens an empty 400th; with 400 there is no room for
    // it, so the last stays "t399".
    EXPECT_EQ(tokens[c.expectedCount - 1], c.expectedLast);
    EXPECT_EQ(tokens[0], u"t0");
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
  // Two tokens here lose a unit from their middle, so "ab" and "cd" are not plain slices of the
  // line, and both must be intact at the same time.
  std::u16string second = u"a\u0001b c\u0002d e";
  tokens.Split(second);
  EXPECT_EQ(TokensOf(tokens), (std::vector<std::u16string>{u"ab", u"cd", u"e"}));
}

}  // namespace
}  // namespace dimline
