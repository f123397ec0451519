#include "io/number_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "test_support.h"
#include "util/regional.h"

namespace dimline {
namespace {

TEST(BoolToStr01Test, WritesOneAndZero) {
  EXPECT_EQ(BoolToStr01(true), u"1");
  EXPECT_EQ(BoolToStr01(false), u"0");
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
  return "value " + std::string(buf, res.ptr) + " (" + test::HexBits(v) + "): bytes \"" +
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

TEST(FloatToTextTest, WritesAFullStopWhateverTheRegionalSeparator) {
  SetUserSeparators(NumberSeparators{u',', u'.'});
  EXPECT_EQ(FloatToText(2.5), u"2.5");
  EXPECT_EQ(FloatToText(1.5e-5), u"1.5E-5");
  std::u16string out = u"pt ";
  AppendFloat(out, -1234.5);
  EXPECT_EQ(out, u"pt -1234.5");
  SetUserSeparators(NumberSeparators{u'.', u','});
}

}  // namespace
}  // namespace dimline
