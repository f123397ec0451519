#include "util/word_scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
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
    if constexpr (kWordsWork) {
      EXPECT_EQ(std::countr_zero(mask) / 8, c.first);
    }
  }
}

// The count of flagged bytes never falls below the number of CR and LF bytes.
TEST(WordScanTest, FlaggedLineEndsAreNeverTooFew) {
  uint64_t state = 99;
  const char units[] = {'\r', '\n', '\x0C', '\x0E', '\x0B', 'a', '\x8D', '\x8A'};
  for (int i = 0; i < 100000; ++i) {
    char eight[8];
    unsigned ends = 0;
    for (char& c : eight) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      c = units[(state >> 33) % sizeof units];
      ends += c == '\r' || c == '\n';
    }
    EXPECT_GE(FlaggedBytes(HasLineEnd(LoadWord(eight))), ends);
    EXPECT_EQ(HasLineEnd(LoadWord(eight)) != 0, ends != 0);
  }
}

TEST(WordScanTest, ReadsWholeRunsOfDigitsOnly) {
  if constexpr (!kWordsWork) GTEST_SKIP() << "the word reading needs a little-endian machine";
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

#if defined(__SSE2__)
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
      SCOPED_TRACE(testing::Message() << sizeof(Unit) << "-byte unit " << int{unit} << " at " << at);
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
