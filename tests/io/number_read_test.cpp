#include "io/number_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "io/number_write.h"
#include "test_support.h"
#include "util/number_format.h"
#include "util/regional.h"
#include "util/text.h"

namespace dimline {
namespace {

// Restores the separators of Japanese settings after a test that changes them.
class NumberTextTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUserSeparators(NumberSeparators{u'.', u','}); }
  void TearDown() override { SetUserSeparators(NumberSeparators{u'.', u','}); }
};

TEST(BoolToStr01Test, WritesOneAndZero) {
  EXPECT_EQ(BoolToStr01(true), u"1");
  EXPECT_EQ(BoolToStr01(false), u"0");
}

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

TEST(IntToTextTest, WritesDecimalDigitsWithMinusSign) {
  struct {
    int32_t value;
    std::u16string_view expected;
  } cases[] = {
      {0, u"0"}, {7, u"7"}, {-7, u"-7"}, {INT32_MAX, u"2147483647"}, {INT32_MIN, u"-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IntToText(c.value), c.expected);
  }
  std::u16string out = u"n=";
  AppendInt(out, -12);
  EXPECT_EQ(out, u"n=-12");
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

TEST(StrToFloatZeroTest, IgnoresTheRegionalDecimalSeparator) {
  SetUserSeparators(NumberSeparators{u',', u'.'});
  EXPECT_EQ(StrToFloatZero(u"2,5"), 0);
  EXPECT_EQ(StrToFloatZero(u"2.5"), 2.5);
  SetUserSeparators(NumberSeparators{u'.', u','});
}

// TokenRealTest: every token must read as StrToFloatZero reads it, bit for bit (the sign of a
// zero included), as UTF-16 and, when every unit is below 0x100, as bytes of the same values. Each
// form is copied into a heap block of exactly its size, so that a read outside the token shows
// under the address sanitizer.
std::string HexBits(double value) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::bit_cast<uint64_t>(value), 16);
  return std::string(buf, res.ptr);
}

void ExpectTokenReal(std::u16string_view token, double expected) {
  const std::string shown(token.begin(), token.end());
  const auto wide = std::make_unique<char16_t[]>(token.size());
  std::copy(token.begin(), token.end(), wide.get());
  EXPECT_EQ(HexBits(TokenReal(std::u16string_view(wide.get(), token.size()))), HexBits(expected))
      << "UTF-16 \"" << shown << "\"";
  if (std::any_of(token.begin(), token.end(), [](char16_t u) { return u > 0xFF; })) return;
  const auto bytes = std::make_unique<char[]>(token.size());
  std::transform(token.begin(), token.end(), bytes.get(),
                 [](char16_t u) { return static_cast<char>(u); });
  EXPECT_EQ(HexBits(TokenReal(std::string_view(bytes.get(), token.size()))), HexBits(expected))
      << "bytes \"" << shown << "\"";
}

void ExpectTokenReal(std::u16string_view token) { ExpectTokenReal(token, StrToFloatZero(token)); }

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
  test::SeededRandom random(54321);
  auto next = [&random]() { return random.Next(); };
  static constexpr std::string_view kUnits = "0123456789012345678901234567890123456789.-e+/: ";
  for (int i = 0; i < 200000; ++i) {
    std::u16string token;
    const uint32_t length = next() % 26;
    for (uint32_t k = 0; k < length; ++k) token += UnitOf(kUnits[next() % kUnits.size()]);
    ExpectSameReal(token);
  }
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
  for (int i = 0; i < 200000; ++i) {
    std::u16string token;
    const uint32_t length = next(26);
    for (uint32_t k = 0; k < length; ++k) token += kUnits[next(kUnits.size())];
    ExpectTokenReal(token);
  }
}

TEST(FloatToTextTest, WritesFifteenSignificantDigitsInGeneralFormat) {
  struct {
    double value;
    std::u16string_view expected;
  } cases[] = {
      {0, u"0"},
      {-0.0, u"0"},
      {2.50, u"2.5"},
      {-1.25, u"-1.25"},
      {1.0 / 3, u"0.333333333333333"},
      {2.0 / 3, u"0.666666666666667"},
      {-2.0 / 3, u"-0.666666666666667"},
      {0.1, u"0.1"},
      {0.1 + 0.2, u"0.3"},
      {100, u"100"},
      {1234.5, u"1234.5"},
      {0.0001, u"0.0001"},
      {0.00012345, u"0.00012345"},
      {0.00001, u"1E-5"},
      {0.000015, u"1.5E-5"},
      {-0.000015, u"-1.5E-5"},
      {1e14, u"100000000000000"},
      {123456789012345, u"123456789012345"},
      {1e15, u"1E15"},
      {999999999999999.9, u"1E15"},
      {2.5e20, u"2.5E20"},
      {12345678901234.56, u"12345678901234.6"},
      {1e-300, u"1E-300"},
      {5e-324, u"4.94065645841247E-324"},
      {1.7976931348623157e308, u"1.79769313486232E308"},
      {std::numeric_limits<double>::infinity(), u"INF"},
      {-std::numeric_limits<double>::infinity(), u"-INF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FloatToText(c.value), c.expected);
  }
}

// to_chars rounds exact ties to even; the host rounds them away from zero.
TEST(FloatToTextTest, RoundsExactTiesAwayFromZero) {
  struct {
    double value;
    std::u16string_view expected;
  } cases[] = {
      {562949953421312.5, u"562949953421313"},        {1000000000000005.0, u"1.00000000000001E15"},
      {-1000000000000005.0, u"-1.00000000000001E15"}, {1234567890123445.0, u"1.23456789012345E15"},
      {-562949953421312.5, u"-562949953421313"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FloatToText(c.value), c.expected);
  }
}

// The text of ±d.ddd × 10^exp: without trailing zeros, in fixed notation when 10^-4 <= |v| < 10^15,
// otherwise as d.ddd E exp.
std::string GeneralText(bool negative, std::string digits, int exp) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = negative ? "-" : "";
  const int x = exp + 1;
  const int count = static_cast<int>(digits.size());
  if (x >= -3 && x <= 15) {
    if (x <= 0) {
      out += "0." + std::string(static_cast<size_t>(-x), '0') + digits;
    } else {
      out += digits.substr(0, static_cast<size_t>(std::min(x, count)));
      if (x > count) out += std::string(static_cast<size_t>(x - count), '0');
      if (count > x) out += "." + digits.substr(static_cast<size_t>(x));
    }
  } else {
    out += digits.substr(0, 1);
    if (count > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exp);
  }
  return out;
}

// The rule written out the plain way from to_chars: |v| rounded to 15 significant digits, an
// exact tie (looked at in 800 digits) away from zero, without trailing zeros, in fixed notation
// when 10^-4 <= |v| < 10^15. The one reference of the float writer's tests.
std::string ReferenceFloatText(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (v == 0) return "0";
  const double m = std::fabs(v);
  // to_chars writes "d.ddd...e±x": significant digit k > 0 at buf[k + 1].
  static char buf[840];
  const auto exponentOf = [](const char* last) {
    const char* e = std::find(static_cast<const char*>(buf), last, 'e') + 1;
    int exp = 0;
    std::from_chars(e + (*e == '+' ? 1 : 0), last, exp);
    return exp;
  };
  auto res = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, 20);
  bool tie = std::string_view(buf + 16, 6) == "500000";
  if (tie) {
    res = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, 799);
    tie = std::all_of(buf + 17, buf + 801, [](char c) { return c == '0'; });
  }
  if (!tie) res = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, 14);
  std::string digits = buf[0] + std::string(buf + 2, 14);
  int exp = exponentOf(res.ptr);
  if (tie) {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      ++exp;
    } else {
      ++digits[i - 1];
    }
  }
  return GeneralText(v < 0, digits, exp);
}

// Decimals of up to 17 digits at every scale a drawing uses, the doubles next to them, and the
// powers of ten where the number of digits before the stop changes.
TEST(FloatToTextTest, AgreesWithTheShortestOrFifteenDigitFormOverManyValues) {
  std::mt19937_64 random(20261215);
  std::vector<double> values;
  for (int k = -12; k <= 17; ++k) {
    const double p = std::pow(10.0, k);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300)}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 17);
    uint64_t n = random() % 100000000000000000ULL;
    for (int d = digits; d < 17; ++d) n /= 10;
    const int scale = static_cast<int>(random() % 30) - 10;
    const double v = static_cast<double>(n) * std::pow(10.0, -scale);
    values.push_back(v);
    values.push_back(std::nextafter(v, 1e300));
    values.push_back(-std::nextafter(v, 0.0));
    values.push_back(static_cast<double>(random() % 200000) - 100000.0 +
                     static_cast<double>(random() % 4294967296ULL) / 4294967296.0);
  }
  int failures = 0;
  for (double v : values) {
    if (std::fabs(v) < std::numeric_limits<double>::min()) continue;  // subnormals: see above
    const std::string reference = ReferenceFloatText(v);
    const std::u16string expected(reference.begin(), reference.end());
    const std::u16string actual = FloatToText(v);
    if (actual != expected && ++failures <= 10) {
      char buf[32];
      auto res = std::to_chars(buf, buf + sizeof buf, v);
      ADD_FAILURE() << "value " << std::string(buf, res.ptr) << ": "
                    << std::string(actual.begin(), actual.end()) << " instead of "
                    << std::string(expected.begin(), expected.end());
    }
  }
  EXPECT_EQ(failures, 0);
}

// WriteFloatTest: both writers, bytes and UTF-16, against ReferenceFloatText. Each writer writes
// into a heap block of exactly kMaxFloatTextUnits units, so that a write past the room shows under
// the address sanitizer.

// Writes v with both writers; a message naming the value and what each wrote when one of them
// differs from `expected`, empty when both agree.
std::string WriteFloatMismatch(double v, const std::string& expected) {
  static const auto bytes = std::make_unique<char[]>(kMaxFloatTextUnits);
  static const auto wide = std::make_unique<char16_t[]>(kMaxFloatTextUnits);
  const std::string_view written(bytes.get(),
                                 static_cast<size_t>(WriteFloat(bytes.get(), v) - bytes.get()));
  const std::u16string_view writtenWide(
      wide.get(), static_cast<size_t>(WriteFloat(wide.get(), v) - wide.get()));
  if (written == expected &&
      std::equal(writtenWide.begin(), writtenWide.end(), expected.begin(), expected.end())) {
    return {};
  }
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return "value " + std::string(buf, res.ptr) + " (" + HexBits(v) + "): bytes \"" +
         std::string(written) + "\", UTF-16 \"" +
         std::string(writtenWide.begin(), writtenWide.end()) + "\" instead of \"" + expected + "\"";
}

TEST(WriteFloatTest, WritesEdgeValuesAsTheReference) {
  const double below10 = std::nextafter(10.0, 0.0);  // 9.99999999999999822...
  struct {
    double value;
    std::string_view expected;
  } cases[] = {
      {-29065.7931047361, "-29065.7931047361"},
      {-15876.5, "-15876.5"},
      {-0.0, "0"},
      {1, "1"},
      {-7, "-7"},
      // Where the count of digits before the stop changes, and the notation with it.
      {1e-5, "1E-5"},
      {std::nextafter(1e-4, 0.0), "0.0001"},  // its 15 digits carry into a new one
      {0.0001, "0.0001"},
      {0.00012345678901234, "0.00012345678901234"},
      {-0.000999999999999999, "-0.000999999999999999"},
      {0.001, "0.001"},
      {0.999999999999999, "0.999999999999999"},
      {0.9999999999999999, "1"},
      {below10, "10"},
      {-123456789012345.6, "-123456789012346"},
      {1e14, "100000000000000"},
      {99999999999999.97, "100000000000000"},
      {999999999999999.0, "999999999999999"},
      {999999999999999.4, "999999999999999"},
      {999999999999999.5, "1E15"},
      {std::nextafter(1e15, 0.0), "1E15"},
      {1e15, "1E15"},
      {1e16, "1E16"},
      {1.5e-8, "1.5E-8"},
      {std::nextafter(1e-8, 0.0), "1E-8"},
      {1.234567890123456e-9, "1.23456789012346E-9"},
      {-9.87654321e22, "-9.87654321E22"},
      // Exact ties at the 15th digit go away from zero, also where to_chars would go to even.
      {100000000000000.5, "100000000000001"},
      {-12345678901234.25, "-12345678901234.3"},
      {1234567890123.125, "1234567890123.13"},
      {1234567890123.625, "1234567890123.63"},
      {-999999999999999.5, "-1E15"},
      // Fifteen digits read as 16 without the carry: 2^49 + 0.25.
      {562949953421312.25, "562949953421312"},
      // Subnormals and the ends of the range.
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {-std::numeric_limits<double>::min(), "-2.2250738585072E-308"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.expected));
    EXPECT_EQ(ReferenceFloatText(c.value), c.expected);
    EXPECT_EQ(WriteFloatMismatch(c.value, std::string(c.expected)), "");
  }
  // Powers of ten and the doubles on either side, of both signs, across the range.
  for (int k = -30; k <= 30; ++k) {
    const double p = std::pow(10.0, k);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), -p}) {
      EXPECT_EQ(WriteFloatMismatch(v, ReferenceFloatText(v)), "");
    }
  }
}

// Random doubles of the kinds a drawing holds and of every other kind, each written by both
// writers and compared with the reference.
TEST(WriteFloatTest, AgreesWithTheReferenceOverRandomValues) {
  std::mt19937_64 random(20261216);
  const auto below = [&random](uint64_t n) { return random() % n; };
  std::vector<double> values;
  static constexpr int kEach = 60000;
  for (int i = 0; i < kEach; ++i) {
    // Any bits at all: mostly far outside a drawing's scale, NaNs and subnormals included.
    values.push_back(std::bit_cast<double>(random()));
    // Any mantissa between 1e-9 and 1e16, where most answers lie.
    const uint64_t biased = 1023 - 30 + below(84);
    values.push_back(std::bit_cast<double>((random() & 0x800FFFFFFFFFFFFFULL) | biased << 52));
    // Decimals of 1 to 17 digits read as the exchange file is, and the doubles next to them.
    std::string text = below(2) == 0 ? "-" : "";
    const uint64_t digits = 1 + below(17);
    for (uint64_t d = 0; d < digits; ++d) text += static_cast<char>('0' + below(10));
    text += "e" + std::to_string(static_cast<int>(below(30)) - 18);
    double decimal = 0;
    std::from_chars(text.data(), text.data() + text.size(), decimal);
    values.push_back(decimal);
    values.push_back(std::nextafter(decimal, 0.0));
    values.push_back(std::nextafter(decimal, 1e300));
    // Coordinates on halves, quarters and eighths, up to the 10^15 boundary.
    const uint64_t whole = below(uint64_t{1} << (1 + below(50)));
    const double fraction = static_cast<double>(below(8)) / 8;
    values.push_back((below(2) == 0 ? -1.0 : 1.0) * (static_cast<double>(whole) + fraction));
  }
  int failures = 0;
  for (double v : values) {
    const std::string message = WriteFloatMismatch(v, ReferenceFloatText(v));
    if (!message.empty() && ++failures <= 10) ADD_FAILURE() << message;
  }
  EXPECT_EQ(failures, 0);
}

TEST_F(NumberTextTest, FloatToTextWritesAFullStopWhateverTheRegionalSeparator) {
  SetUserSeparators(NumberSeparators{u',', u'.'});
  EXPECT_EQ(FloatToText(2.5), u"2.5");
  EXPECT_EQ(FloatToText(1.5e-5), u"1.5E-5");
  std::u16string out = u"pt ";
  AppendFloat(out, -1234.5);
  EXPECT_EQ(out, u"pt -1234.5");
}

TEST_F(NumberTextTest, FormatFixedWritesExactlyTheCountOfDecimals) {
  struct {
    int decimals;
    double value;
    std::u16string_view expected;
  } cases[] = {
      {3, 2.5, u"2.500"},
      {2, -0.001, u"0.00"},
      {2, -0.006, u"-0.01"},
      {0, 2.5, u"3"},
      {0, -2.5, u"-3"},
      {0, 0.5, u"1"},
      {0, 0.49, u"0"},
      {0, -0.4, u"0"},
      {2, 0.125, u"0.13"},
      {2, -1.005, u"-1.00"},
      {1, 1.45, u"1.4"},
      {2, 9.995, u"9.99"},
      {3, 999.9996, u"1000.000"},
      {2, 0, u"0.00"},
      {2, -0.0, u"0.00"},
      {0, 0, u"0"},
      {8, 1.0 / 3, u"0.33333333"},
      {18, 0.5, u"0.500000000000000000"},
      {19, 2.5, u"2.50"},
      {100, 2.5, u"2.50"},
      {-1, 2.5, u"3"},
      {2, 1e20, u"100000000000000000000.00"},
      {2, 1e-30, u"0.00"},
      {2, 1234567.891, u"1234567.89"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.decimals << " " << c.value);
    EXPECT_EQ(FormatFixed(c.decimals, c.value), c.expected);
  }
}

// 1000.005 lies just below the tie as a double, but its 18-digit expansion is 1000.00500000000000.
TEST_F(NumberTextTest, FormatFixedJudgesTiesOnEighteenDigits) {
  EXPECT_EQ(FormatFixed(2, 1000.005), u"1000.01");
  EXPECT_EQ(FormatFixed(2, -1000.005), u"-1000.01");
  EXPECT_EQ(FormatGrouped(2, 1000.005), u"1,000.01");
}

TEST_F(NumberTextTest, FormatGroupedSeparatesThousands) {
  struct {
    int decimals;
    double value;
    std::u16string_view expected;
  } cases[] = {
      {0, 999, u"999"},
      {0, 1000, u"1,000"},
      {3, 1234.5, u"1,234.500"},
      {2, 1234567.891, u"1,234,567.89"},
      {0, -1234567, u"-1,234,567"},
      {0, 100000, u"100,000"},
      {0, 999999.5, u"1,000,000"},
      {2, -0.001, u"0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.decimals << " " << c.value);
    EXPECT_EQ(FormatGrouped(c.decimals, c.value), c.expected);
  }
}

TEST_F(NumberTextTest, FixedFormatsUseTheRegionalSeparators) {
  SetUserSeparators(NumberSeparators{u',', u'.'});
  EXPECT_EQ(FormatFixed(3, 2.5), u"2,500");
  EXPECT_EQ(FormatFixed(2, 1234567.891), u"1234567,89");
  EXPECT_EQ(FormatGrouped(2, 1234567.891), u"1.234.567,89");
  SetUserSeparators(NumberSeparators{u'.', u'\u00A0'});
  EXPECT_EQ(FormatGrouped(1, 1234.5), u"1\u00A0234.5");
  SetUserSeparators(NumberSeparators{u'.', 0});
  EXPECT_EQ(FormatGrouped(1, 1234.5), u"1234.5");
}

TEST_F(NumberTextTest, TrimZerosDropsTrailingZerosOfTheFraction) {
  struct {
    std::u16string_view text;
    std::u16string_view expected;
  } cases[] = {
      {u"1.500", u"1.5"},
      {u"1.000", u"1"},
      {u"12.000", u"12"},
      {u"0.000", u"0"},
      {u"1.", u"1"},
      {u"100", u"100"},
      {u"", u""},
      {u"1,234.500", u"1,234.5"},
      {u"2.50E-5", u"2.5E-5"},
      {u"1.50E-5", u"1.5E-5"},
      {u"1.50e5", u"1.50e5"},
      {u"10.0E3", u"10E3"},
      {u"-0.50", u"-0.5"},
      {u"E5", u"E5"},
      {u"100E2", u"100E2"},
      {u"1.05", u"1.05"},
      {u".0", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(TrimZeros(c.text), c.expected);
  }
}

TEST_F(NumberTextTest, TrimZerosRecognisesTheRegionalDecimalSeparator) {
  SetUserSeparators(NumberSeparators{u',', u'.'});
  EXPECT_EQ(TrimZeros(u"1.234,500"), u"1.234,5");
  EXPECT_EQ(TrimZeros(u"12,000"), u"12");
  EXPECT_EQ(TrimZeros(FormatGrouped(3, 1000)), u"1.000");
  EXPECT_EQ(TrimZeros(u"100"), u"100");
}

}  // namespace
}  // namespace dimline
