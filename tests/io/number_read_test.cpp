#include "io/number_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "test_support.h"
#include "util/regional.h"

namespace dimline {
namespace {

TEST(StrToIntZeroTest, ReadsOnlyTextsThatMatchTheWholeGrammar) {
  struct {
    std::u16string_view text;
    int32_t expected;
  } cases[] = {
      {u"", 0},
      {u"12", 12},
      {u"  12", 12},
      {u"12 ", 0},
      {u"\t12", 0},
      {u"1 2", 0},
      {u"-7", -7},
      {u"+7", 7},
      {u"  -7", -7},
      {u"- 7", 0},
      {u"+-7", 0},
      {u"-", 0},
      {u"+", 0},
      {u" ", 0},
      {u"007", 7},
      {u"0", 0},
      {u"-0", 0},
      {u"1.5", 0},
      {u"word", 0},
      {u"１２", 0},
      {u"2147483647", 2147483647},
      {u"2147483648", 0},
      {u"+2147483648", 0},
      {u"-2147483648", INT32_MIN},
      {u"-2147483649", 0},
      {u"99999999999999999999", 0},
      {u"$1F", 31},
      {u"$1f", 31},
      {u"x1F", 31},
      {u"X1F", 31},
      {u"0x10", 16},
      {u"0X10", 16},
      {u"-0x10", -16},
      {u"-$1", -1},
      {u"$FFFFFFFF", -1},
      {u"$80000000", INT32_MIN},
      {u"$7FFFFFFF", INT32_MAX},
      {u"-$FFFFFFFF", 1},
      {u"$000000001", 1},
      {u"$100000000", 0},
      {u"$", 0},
      {u"0x", 0},
      {u"0x1G", 0},
      {u"00x10", 0},
      {u"0$10", 0},
      {u"$ 1", 0},
      {u"1e3", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(StrToIntZero(c.text), c.expected);
  }
}

TEST(StrToFloatZeroTest, ReadsOnlyTextsThatMatchTheWholeGrammar) {
  struct {
    std::u16string_view text;
    double expected;
  } cases[] = {
      {u"", 0},
      {u" 2.5", 2.5},
      {u"  +2.5", 2.5},
      {u"2.5 ", 0},
      {u"\t2.5", 0},
      {u"2,5", 0},
      {u"1e3", 1000},
      {u"1E-2", 0.01},
      {u"1e+3", 1000},
      {u".5", 0.5},
      {u"5.", 5},
      {u"-.5", -0.5},
      {u"1E", 0},
      {u"1.5e", 0},
      {u"1.5e+", 0},
      {u"-0.25", -0.25},
      {u".", 0},
      {u"-.", 0},
      {u"e5", 0},
      {u".e5", 0},
      {u"+-1", 0},
      {u"inf", 0},
      {u"nan", 0},
      {u"0x10", 0},
      {u"1e400", 0},
      {u"-1e400", 0},
      {u"1e-400", 0},
      {u"0.1", 0.1},
      {u"123456789012345678901234567890", 1.2345678901234568e29},
      {u"2.2250738585072014E-308", 2.2250738585072014e-308},
      {u"１", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(StrToFloatZero(c.text), c.expected);
  }
}

// ReadReal says whether the text spells a number at all: a spelling of zero is one, a text that
// reads as 0 only because it spells none is not.
TEST(ReadRealTest, TellsAZeroFromNoNumber) {
  struct {
    std::u16string_view text;
    std::optional<double> expected;
  } cases[] = {
      {u"0", 0.0},
      {u"-0.00", -0.0},
      {u"0e5", 0.0},
      {u" +.0", 0.0},
      {u"2.5", 2.5},
      {u"", std::nullopt},
      {u" ", std::nullopt},
      {u"-", std::nullopt},
      {u"abc", std::nullopt},
      {u"０", std::nullopt},
      {u"1e400", std::nullopt},
      {u"1e-400", std::nullopt},
      {u"2.5 ", std::nullopt},
      {u"0x0", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(ReadReal(c.text), c.expected);
    EXPECT_EQ(StrToFloatZero(c.text), c.expected.value_or(0));
  }
}

TEST(StrToFloatZeroTest, IgnoresTheRegionalDecimalSeparator) {
  SetUserSeparators(NumberSeparators{u',', u'.'});
  EXPECT_EQ(StrToFloatZero(u"2,5"), 0);
  EXPECT_EQ(StrToFloatZero(u"2.5"), 2.5);
  SetUserSeparators(NumberSeparators{u'.', u','});
}

// TokenRealTest: every token must read as `expected`, by default as StrToFloatZero reads it, bit
// for bit (the sign of a zero included), as UTF-16 and, when every unit is below 0x100, as bytes
// of the same values. Each form is copied into a heap block of exactly its size, so that a read
// outside the token shows under the address sanitizer.
void ExpectTokenReal(std::u16string_view token, double expected) {
  const auto shown = [token]() { return std::string(token.begin(), token.end()); };
  const auto wide = std::make_unique<char16_t[]>(token.size());
  std::copy(token.begin(), token.end(), wide.get());
  const double fromUnits = TokenReal(std::u16string_view(wide.get(), token.size()));
  EXPECT_EQ(std::bit_cast<uint64_t>(fromUnits), std::bit_cast<uint64_t>(expected))
      << "UTF-16 \"" << shown() << "\": " << test::HexBits(fromUnits) << " for "
      << test::HexBits(expected);
  if (std::any_of(token.begin(), token.end(), [](char16_t u) { return u > 0xFF; })) return;
  const auto bytes = std::make_unique<char[]>(token.size());
  std::transform(token.begin(), token.end(), bytes.get(),
                 [](char16_t u) { return static_cast<char>(u); });
  const double fromBytes = TokenReal(std::string_view(bytes.get(), token.size()));
  EXPECT_EQ(std::bit_cast<uint64_t>(fromBytes), std::bit_cast<uint64_t>(expected))
      << "bytes \"" << shown() << "\": " << test::HexBits(fromBytes) << " for "
      << test::HexBits(expected);
}

void ExpectTokenReal(std::u16string_view token) { ExpectTokenReal(token, StrToFloatZero(token)); }

// A token of up to 25 units drawn from `units`.
std::u16string RandomToken(test::SeededRandom& random, std::u16string_view units) {
  std::u16string token;
  const uint32_t length = random.Next() % 26;
  for (uint32_t k = 0; k < length; ++k) token += units[random.Next() % units.size()];
  return token;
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
  for (std::u16string_view token : cases) ExpectTokenReal(token);
}

TEST(TokenRealTest, GivesTheValueOfStrToFloatZeroForRandomDecimals) {
  test::SeededRandom random(12345);
  auto next = [&random]() { return random.Next(); };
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
    ExpectTokenReal(token);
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
  for (std::u16string_view token : cases) ExpectTokenReal(token);
}

TEST(TokenRealTest, GivesTheValueOfStrToFloatZeroForRandomTokens) {
  test::SeededRandom random(54321);
  static constexpr std::u16string_view kUnits = u"0123456789012345678901234567890123456789.-e+/: ";
  for (int i = 0; i < 200000; ++i) ExpectTokenReal(RandomToken(random, kUnits));
}

TEST(TokenRealTest, ReadsEdgeTokensAsStrToFloatZero) {
  struct {
    std::u16string_view token;
    double expected;
  } cases[] = {
      {u"", 0},
      {u"-", 0},
      {u".", 0},
      {u"-.", 0},
      {u"..", 0},
      {u"-0", -0.0},
      {u"-0.0", -0.0},
      {u"0.", 0},
      {u".0", 0},
      {u"-.5", -0.5},
      {u"5.", 5},
      {u"-5.", -5},
      {u".5", 0.5},
      {u"-15876.5", -15876.5},
      {u"15876.5", 15876.5},
      {u"-29065.7931047361", -29065.7931047361},
      {u"29065.7931047361", 29065.7931047361},
      {u"00000000000000000001", 1},
      {u"0000000000000001", 1},
      {u"-0000000000000001", -1},
      {u"1234567890123456789", 1234567890123456789.0},
      {u"12345678901234567890", 12345678901234567890.0},
      {u"123456789012345678901", 123456789012345678901.0},
      {u"-1234567890123456789", -1234567890123456789.0},
      {u"9007199254740992", 9007199254740992.0},  // 2^53
      {u"9007199254740993", 9007199254740992.0},  // 2^53 + 1, a tie to even
      {u"9007199254740995", 9007199254740996.0},  // a tie to even upwards
      {u"9999999999999999", 1e16},
      {u"-9999999999999999", -1e16},
      {u"999999999999999.9", 999999999999999.9},
      {u"9007199254740993.5", 9007199254740994.0},  // just above the tie
      {u"0.0000000000000000000001", 1e-22},         // 22 fraction digits
      {u"0.00000000000000000000001", 1e-23},        // 23
      {u"1.0000000000000000000001", 1.0000000000000000000001},
      {u"0.1234567890123456789012", 0.1234567890123456789012},
      {u"0.12345678901234567890123", 0.12345678901234567890123},
      {u".123456789012345", 0.123456789012345},
      {u"-.123456789012345", -0.123456789012345},
      {u"123456789012345.", 123456789012345.0},
      {u"1.5 ", 0},
      {u" 1.5", 1.5},
      {u"+1.5", 1.5},
      {u"1.5x", 0},
      {u"1.5e2", 150},
      {u"1.5E", 0},
      {u"1.2.3", 0},
      {u"12345678.9012345.", 0},
      {u".12345678901234.5", 0},
      {u"--1", 0},
      {u"-+1", 0},
      {u"1-", 0},
      {u"1\u00B1", 0},
      {u"1\u3031", 0},   // a wide unit whose low byte is a digit
      {u"1\u012E5", 0},  // ... whose low byte is a stop
      {u"\uFF11", 0},
      {u"\u0130", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.token.begin(), c.token.end()));
    ExpectTokenReal(c.token, c.expected);
    ExpectTokenReal(c.token);
  }
}

// One unit of a token of sixteen units after the sign replaced, in every position, by a unit that
// is not a digit, or by a stop.
TEST(TokenRealTest, ReadsANonDigitInEveryPositionAsStrToFloatZero) {
  const std::u16string_view bases[] = {u"1234567890123456", u"-1234567890123456",
                                       u"29065.7931047361", u"-29065.7931047361",
                                       u"123456789012345",  u"-1234567"};
  const char16_t units[] = {u'.',  u'-',    u'+',    u' ',    u'e',      u'/',      u':',
                            u'\0', u'\x1E', u'\xAE', u'\xB1', u'\u3031', u'\u012E', u'\uFF0E'};
  for (std::u16string_view base : bases) {
    for (size_t at = 0; at < base.size(); ++at) {
      for (char16_t unit : units) {
        std::u16string token(base);
        token[at] = unit;
        SCOPED_TRACE(testing::Message() << "position " << at << ", unit " << int{unit});
        ExpectTokenReal(token);
      }
    }
  }
}

// Plain decimals of every length up to 24 units, with and without a sign, read as from_chars reads
// them; and tokens mixing digits with units around them read as StrToFloatZero.
TEST(TokenRealTest, ReadsRandomTokensAsFromChars) {
  test::SeededRandom random(77);
  const auto next = [&random](uint32_t bound) {
    return static_cast<uint32_t>(random.Next()) % bound;
  };
  for (int i = 0; i < 200000; ++i) {
    std::string token;
    if (next(2) == 0) token += '-';
    const uint32_t length = 1 + next(24);
    const uint32_t stopAt = next(length + 4);  // no stop when beyond the digits
    const bool padded = next(4) == 0;          // leading or trailing zeros
    for (uint32_t k = 0; k < length; ++k) {
      if (k == stopAt) {
        token += '.';
      } else {
        token += static_cast<char>('0' + (padded && (k < 4 || k + 4 > length) ? 0 : next(10)));
      }
    }
    const std::u16string wide(token.begin(), token.end());
    if (token.find_first_of("0123456789") == std::string::npos) {
      ExpectTokenReal(wide, 0);
      continue;
    }
    double expected = 0;
    const auto res = std::from_chars(token.data(), token.data() + token.size(), expected);
    ASSERT_TRUE(res.ec == std::errc() && res.ptr == token.data() + token.size()) << token;
    ExpectTokenReal(wide, expected);
  }
  static constexpr std::u16string_view kUnits =
      u"01234567890123456789012345678901234567890123456789..-+e /:\u00AE\u3031";
  for (int i = 0; i < 200000; ++i) ExpectTokenReal(RandomToken(random, kUnits));
}

}  // namespace
}  // namespace dimline
