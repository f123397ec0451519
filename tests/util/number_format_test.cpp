#include "util/number_format.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "util/regional.h"

namespace dimline {
namespace {

// Starts and ends each test with the separators of Japanese settings.
class RegionalFormatsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUserSeparators(NumberSeparators{u'.', u','}); }
  void TearDown() override { SetUserSeparators(NumberSeparators{u'.', u','}); }
};

TEST_F(RegionalFormatsTest, FormatFixedWritesExactlyTheCountOfDecimals) {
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
TEST_F(RegionalFormatsTest, FormatFixedJudgesTiesOnEighteenDigits) {
  EXPECT_EQ(FormatFixed(2, 1000.005), u"1000.01");
  EXPECT_EQ(FormatFixed(2, -1000.005), u"-1000.01");
  EXPECT_EQ(FormatGrouped(2, 1000.005), u"1,000.01");
}

TEST_F(RegionalFormatsTest, FormatGroupedSeparatesThousands) {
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

TEST_F(RegionalFormatsTest, FixedFormatsUseTheRegionalSeparators) {
  SetUserSeparators(NumberSeparators{u',', u'.'});
  EXPECT_EQ(FormatFixed(3, 2.5), u"2,500");
  EXPECT_EQ(FormatFixed(2, 1234567.891), u"1234567,89");
  EXPECT_EQ(FormatGrouped(2, 1234567.891), u"1.234.567,89");
  SetUserSeparators(NumberSeparators{u'.', u'\u00A0'});
  EXPECT_EQ(FormatGrouped(1, 1234.5), u"1\u00A0234.5");
  SetUserSeparators(NumberSeparators{u'.', 0});
  EXPECT_EQ(FormatGrouped(1, 1234.5), u"1234.5");
}

TEST_F(RegionalFormatsTest, TrimZerosDropsTrailingZerosOfTheFraction) {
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

TEST_F(RegionalFormatsTest, TrimZerosRecognisesTheRegionalDecimalSeparator) {
  SetUserSeparators(NumberSeparators{u',', u'.'});
  EXPECT_EQ(TrimZeros(u"1.234,500"), u"1.234,5");
  EXPECT_EQ(TrimZeros(u"12,000"), u"12");
  EXPECT_EQ(TrimZeros(FormatGrouped(3, 1000)), u"1.000");
  EXPECT_EQ(TrimZeros(u"100"), u"100");
}

}  // namespace
}  // namespace dimline
