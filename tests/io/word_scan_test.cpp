#include "io/word_scan.h"

#include "io/decimal_block.h"
#include "io/tricks.h"
#include "test_support.h"
#if defined(DIMLINE_SSE2)
#include "io/byte_blocks_sse2.h"
#include "io/decimal_lanes_sse2.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace dimline::word_scan {
namespace {

TEST(WordScanTest, HasByteFlagsTheFirstMatchAndNoneBefore) {
  struct {
    std::string eight;
    unsigned char b;
    int first;  // the position of the first match, or -1
  } cases[] = {
      {"abcdefgh", 'a', 0},
      {"abcdefgh", 'h', 7},
      {"abcdefgh", 'x', -1},
      {"ab\rdf\ngh", '\r', 2},
      {"\x01\x01\x01\x01\x01\x01\x01\x01", 0, -1},
      {std::string("\0\x01\x01\x01\x01\x01\x01\x01", 8), 0, 0},
      {"\x80\x80\x80\x80\x80\x80\x80\x81", 0x81, 7},
      {"\xFF\xFE\xFF\xFE\xFF\xFE\xFF\xFE", 0x7F, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    ASSERT_EQ(c.eight.size(), 8u);
    const uint64_t mask = HasByte(LoadWord(c.eight.data()), c.b);
    if (c.first < 0) {
      EXPECT_EQ(mask, 0u);
      continue;
    }
    ASSERT_NE(mask, 0u);
    if constexpr (kWordTricks) {
      EXPECT_EQ(std::countr_zero(mask) / 8, c.first);
    }
  }
}

// HasByteBelow flags the first byte below the bound and none before it, for bounds up to 0x80.
TEST(WordScanTest, HasByteBelowFlagsTheFirstLowByteAndNoneBefore) {
  struct {
    std::string eight;
    unsigned char n;
    int first;  // the position of the first byte below n, or -1
  } cases[] = {
      {"abcdefgh", 0x21, -1},
      {"abc defg", 0x21, 3},
      {"abcdefg ", 0x21, 7},
      {"\tbcdefgh", 0x21, 0},
      {"!!!!!!!!", 0x21, -1},
      {"\x80\xFF\x80\xFF\x80\xFF\x80\xFF", 0x80, -1},
      {"\x7F\x80\x80\x80\x80\x80\x80\x80", 0x80, 0},
      {std::string("abcdefg\0", 8), 1, 7},
      {"\x01\x01\x01\x01\x01\x01\x01\x01", 1, -1},
      {"\x20\x1F\x20\x1F\x20\x1F\x20\x1F", 0x20, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.eight << "\" below " << int{c.n});
    ASSERT_EQ(c.eight.size(), 8u);
    const uint64_t mask = HasByteBelow(LoadWord(c.eight.data()), c.n);
    if (c.first < 0) {
      EXPECT_EQ(mask, 0u);
      continue;
    }
    ASSERT_NE(mask, 0u);
    if constexpr (kWordTricks) {
      EXPECT_EQ(std::countr_zero(mask) / 8, c.first);
    }
  }
}

TEST(WordScanTest, ReadsWholeRunsOfDigitsOnly) {
  if constexpr (!kWordTricks) GTEST_SKIP() << "the word reading needs a little-endian machine";
  struct {
    std::string eight;
    bool whole;
    uint64_t value;
  } cases[] = {
      {"12345678", true, 12345678},
      {"00000000", true, 0},
      {"99999999", true, 99999999},
      {"09080706", true, 9080706},
      {"1234567/", false, 0},
      {"1234567:", false, 0},
      {"/2345678", false, 0},
      {"1234 678", false, 0},
      {"123\xB0"
       "5678",
       false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.eight);
    uint64_t value = 77;
    EXPECT_EQ(EightDigits(c.eight.data(), value), c.whole);
    EXPECT_EQ(value, c.whole ? c.value : 77u);
    std::u16string four(c.eight.begin(), c.eight.begin() + 4);
    for (size_t k = 0; k < 4; ++k) four[k] = static_cast<unsigned char>(c.eight[k]);
    const bool firstFourWhole = c.eight.find_first_not_of("0123456789") >= 4;
    uint64_t fourValue = 77;
    EXPECT_EQ(FourDigits(four.data(), fourValue), firstFourWhole);
    if (firstFourWhole) {
      EXPECT_EQ(fourValue, std::stoull(c.eight.substr(0, 4)));
    }
  }
  const std::u16string wide =
      u"12\u3031"
      u"4";
  uint64_t value = 0;
  EXPECT_FALSE(FourDigits(wide.data(), value)) << "a unit above 0xFF whose low byte is a digit";
}

// The block a decimal's units should give, built lane by lane: right-aligned, XORed with '0'.
template <class Char>
DecimalBlock BlockOf(std::basic_string_view<Char> units) {
  uint64_t lanes[16] = {};
  const size_t n = units.size();
  for (size_t i = 0; i < n; ++i) {
    lanes[16 - n + i] = (static_cast<uint64_t>(units[i]) & 0xFF) ^ 0x30;
  }
  DecimalBlock block;
  for (int k = 0; k < 8; ++k) {
    block.lo |= lanes[k] << (8 * k);
    block.hi |= lanes[8 + k] << (8 * k);
  }
  return block;
}

// What ReadDecimalBlock should answer for up to sixteen units, worked out digit by digit.
struct BlockReading {
  bool plain = false;
  uint64_t digits = 0;
  int fractionDigits = 0;
};

BlockReading ReadByDigits(std::string_view units) {
  BlockReading r;
  int stops = 0;
  for (char c : units) {
    if (c == '.') {
      ++stops;
    } else if (c >= '0' && c <= '9') {
      r.digits = r.digits * 10 + static_cast<uint64_t>(c - '0');
      r.fractionDigits += stops;
    } else {
      return {};
    }
  }
  r.plain = stops <= 1;
  return r;
}

#if defined(DIMLINE_SSE2)
TEST(WordScanTest, ReadsADecimalBlockWithAtMostOneStop) {
  struct {
    std::string_view units;
    bool plain;
    uint64_t digits;
    int fractionDigits;
  } cases[] = {
      {"0", true, 0, 0},
      {"5.", true, 5, 0},
      {".5", true, 5, 1},
      {".", true, 0, 0},
      {"15876.5", true, 158765, 1},
      {"29065.7931047361", true, 290657931047361, 10},
      {"9999999999999999", true, 9999999999999999, 0},
      {"999999999999999.", true, 999999999999999, 0},
      {".999999999999999", true, 999999999999999, 15},
      {"1234567.", true, 1234567, 0},    // the stop in the last lane of the first word
      {"12345678.", true, 12345678, 0},  // ... in the first lane of the second word
      {"1234567.8", true, 12345678, 1},  // ... in the last lane of the first word
      {"12345678.9", true, 123456789, 1},
      {"0000000000000001", true, 1, 0},
      {"1.2.3", false, 0, 0},
      {"..", false, 0, 0},
      {"12345678901.2.45", false, 0, 0},  // two stops in the first word
      {"1.34567890123.56", false, 0, 0},  // one in each word
      {"1234567890.23.56", false, 0, 0},  // two in the second word
      {"-5", false, 0, 0},
      {"1e5", false, 0, 0},
      {"1 5", false, 0, 0},
      {"1/5", false, 0, 0},
      {"1:5", false, 0, 0},
      {"1,5", false, 0, 0},
      {"\xB1.5", false, 0, 0},  // 0xB1 XOR '0' is 0x81: its low bits alone would read as 1
      {"\xAE", false, 0, 0},    // 0xAE XOR '0' is 0x9E, the stop's lane with the high bit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.units << "\"");
    uint64_t digits = 77;
    int fractionDigits = 77;
    EXPECT_EQ(decimal_lanes::ReadDecimalBlockSse2(BlockOf(c.units), digits, fractionDigits),
              c.plain);
    if (c.plain) {
      EXPECT_EQ(digits, c.digits);
      EXPECT_EQ(fractionDigits, c.fractionDigits);
    }
  }
}

// Every string of up to sixteen units drawn from digits, stops and the units next to them agrees
// with the digit-by-digit reading.
TEST(WordScanTest, ReadsDecimalBlocksAsDigitByDigit) {
  static constexpr std::string_view kUnits =
      "0123456789012345678901234567890123456789..../:\xAE\xB1";
  test::SeededRandom random(2024);
  for (int i = 0; i < 300000; ++i) {
    std::string units;
    const auto length = 1 + static_cast<size_t>(random.Next()) % 16;
    for (size_t k = 0; k < length; ++k) {
      units += kUnits[random.Next() % kUnits.size()];
    }
    const BlockReading expected = ReadByDigits(units);
    uint64_t digits = 0;
    int fractionDigits = 0;
    ASSERT_EQ(decimal_lanes::ReadDecimalBlockSse2(BlockOf(std::string_view(units)), digits,
                                                  fractionDigits),
              expected.plain)
        << units;
    if (expected.plain) {
      ASSERT_EQ(digits, expected.digits) << units;
      ASSERT_EQ(fractionDigits, expected.fractionDigits) << units;
    }
  }
}
#endif

// LoadDecimalBlock reads only the units of the view it is given; each view is copied into a heap
// block of exactly its size, so a read past either end shows under the address sanitizer.
template <class Char>
void ExpectLoadedBlocks() {
  const std::basic_string<Char> text = []() {
    std::basic_string<Char> t;
    for (char c : std::string_view("-9876543210.0123456789")) t += static_cast<Char>(c);
    return t;
  }();
  for (size_t before = 0; before <= 3; ++before) {
    for (size_t n = 1; n <= 16; ++n) {
      const std::basic_string_view<Char> source(text.data() + 6 - before, before + n);
      SCOPED_TRACE(testing::Message() << sizeof(Char) << "-byte units, " << before << " before, "
                                      << n << " in the decimal");
      const auto copy = std::make_unique<Char[]>(source.size());
      std::copy(source.begin(), source.end(), copy.get());
      const Char* const end = copy.get() + source.size();
      DecimalBlock block;
      ASSERT_TRUE(LoadDecimalBlock(copy.get(), copy.get() + before, end, block));
      const DecimalBlock expected = BlockOf(source.substr(before));
      EXPECT_EQ(block.lo, expected.lo);
      EXPECT_EQ(block.hi, expected.hi);
    }
  }
}

TEST(WordScanTest, LoadsADecimalBlockFromTheViewAlone) {
  if constexpr (!kWordTricks) GTEST_SKIP() << "the word reading needs a little-endian machine";
  ExpectLoadedBlocks<char>();
  ExpectLoadedBlocks<char16_t>();
}

// A UTF-16 unit above 0xFF fails the load in every position, whatever its low byte.
TEST(WordScanTest, LoadingADecimalBlockRejectsWideUnits) {
  if constexpr (!kWordTricks) GTEST_SKIP() << "the word reading needs a little-endian machine";
  for (const char16_t wide : {u'\u0131', u'\u3030', u'\u012E', u'\uFF11'}) {
    for (size_t n = 1; n <= 16; ++n) {
      for (size_t at = 0; at < n; ++at) {
        SCOPED_TRACE(testing::Message() << n << " units, wide at " << at);
        const auto units = std::make_unique<char16_t[]>(n + 1);
        units[0] = u'-';
        for (size_t k = 0; k < n; ++k) units[1 + k] = u'1';
        units[1 + at] = wide;
        DecimalBlock block;
        EXPECT_FALSE(LoadDecimalBlock(units.get(), units.get() + 1, units.get() + 1 + n, block));
      }
    }
  }
}

// ReadShortDecimal over tokens of every length up to seventeen units, the decimal behind zero to
// two other units, each token in a heap block of exactly its size: it agrees with the digit by
// digit reading, never looks at the units in front, and rejects a decimal with no digit.
template <class Char, class Read>
void ExpectShortDecimalsReadAsDigitByDigit(Read readShortDecimal) {
  static constexpr std::string_view kUnits = "0123456789012345678901234567890123456789...-e \xAE";
  test::SeededRandom random(5150);
  const auto next = [&random](size_t bound) { return static_cast<size_t>(random.Next()) % bound; };
  for (int i = 0; i < 100000; ++i) {
    const size_t before = next(3);
    const size_t n = next(17);
    std::string units;
    for (size_t k = 0; k < n; ++k) units += kUnits[next(kUnits.size())];
    const auto token = std::make_unique<Char[]>(before + n);
    for (size_t k = 0; k < before; ++k) token[k] = static_cast<Char>(next(2) == 0 ? '-' : '.');
    for (size_t k = 0; k < n; ++k) token[before + k] = static_cast<Char>(units[k] & 0xFF);
    size_t wideAt = n;
    if constexpr (sizeof(Char) == 2) {
      if (n > 0 && next(4) == 0) {
        wideAt = next(n);
        token[before + wideAt] =
            static_cast<Char>(0x3000 | static_cast<unsigned char>(units[wideAt]));
      }
    }
    BlockReading expected = ReadByDigits(units);
    if (units.find_first_of("0123456789") == std::string::npos || wideAt < n)
      expected.plain = false;
    uint64_t digits = 0;
    int fractionDigits = 0;
    const Char* const end = token.get() + before + n;
    ASSERT_EQ(readShortDecimal(token.get(), token.get() + before, end, digits, fractionDigits),
              expected.plain)
        << sizeof(Char) << "-byte units, " << before << " before \"" << units << "\" wide at "
        << wideAt;
    if (expected.plain) {
      ASSERT_EQ(digits, expected.digits) << units;
      ASSERT_EQ(fractionDigits, expected.fractionDigits) << units;
    }
  }
}

TEST(WordScanTest, ReadsShortDecimalsAsDigitByDigit) {
  if constexpr (!kSse2Tricks) GTEST_SKIP() << "short decimals are read as blocks on SSE2 only";
  ExpectShortDecimalsReadAsDigitByDigit<char>(decimal_block::ReadShortDecimal<char>);
  ExpectShortDecimalsReadAsDigitByDigit<char16_t>(decimal_block::ReadShortDecimal<char16_t>);
}

#if defined(DIMLINE_SSE2)
using namespace byte_blocks;

// A block of units with `unit` at `at` and the plain filler `fill` elsewhere: each mask flags
// exactly the units that pass its test, at their places, for both unit types.
template <class Unit>
void ExpectBlockMasksFlagEachPlace() {
  constexpr size_t kUnits = kBlockUnits<Unit>;
  constexpr unsigned kUnitMax = sizeof(Unit) == 1 ? 0xFF : 0xFFFF;
  const char16_t units[] = {0,      9,      0x0A,   0x0D,   0x1F,   0x20,   0x21,   0x22,
                            0x3D,   0x7F,   0x80,   0xA0,   0xBD,   0xFF,   0x0120, 0x0A0D,
                            0x2020, 0x3D22, 0x7FFF, 0x8000, 0x8020, 0xFF20, 0xFFFF};
  const char16_t tests[] = {0, 9, 0x20, 0x22, 0x3D, 0xFF, 0x2020, 0xFFFF};
  const char16_t limits[] = {1, 0x0B, 0x21, 0x80, 0x81, 0x100, 0x2021, 0x8001, 0xFFFF};
  for (char16_t unit : units) {
    if (unit > kUnitMax) continue;
    for (size_t at = 0; at < kUnits; ++at) {
      SCOPED_TRACE(testing::Message()
                   << sizeof(Unit) << "-byte unit " << int{unit} << " at " << at);
      Unit block[kUnits];
      for (Unit& u : block) u = static_cast<Unit>('7');
      block[at] = static_cast<Unit>(unit);
      const Block loaded = LoadBlock(block);
      auto expected = [&](auto passes) {
        unsigned mask = 0;
        for (size_t k = 0; k < kUnits; ++k) {
          const char16_t u =
              static_cast<char16_t>(static_cast<std::make_unsigned_t<Unit>>(block[k]));
          if (passes(u)) mask |= 1u << (k * sizeof(Unit));
        }
        return mask;
      };
      for (char16_t t : tests) {
        if (t > kUnitMax) continue;
        EXPECT_EQ(UnitMask<Unit>(UnitsEqual<Unit>(loaded, t)),
                  expected([t](char16_t u) { return u == t; }))
            << "equal to " << int{t};
      }
      for (char16_t n : limits) {
        if (sizeof(Unit) == 1 && n > 0x100) continue;
        EXPECT_EQ(UnitMask<Unit>(UnitsBelow<Unit>(loaded, n)),
                  expected([n](char16_t u) { return u < n; }))
            << "below " << int{n};
      }
      if constexpr (sizeof(Unit) == 1) {
        EXPECT_EQ(HighBytes(loaded), expected([](char16_t u) { return u >= 0x80; }));
      }
    }
  }
}

TEST(WordScanTest, BlockMasksFlagEachUnitAtItsPlace) {
  ExpectBlockMasksFlagEachPlace<char>();
  ExpectBlockMasksFlagEachPlace<char16_t>();
}
#endif

}  // namespace
}  // namespace dimline::word_scan
