#include "util/encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "ansi_code_page.h"

namespace dimline {
namespace {

TEST(Utf8ToUtf16Test, DecodesEveryLength) {
  struct {
    std::string_view bytes;
    std::u16string_view expected;
  } cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE5\xAF\xB8\xE6\xB3\x95", u"寸法"},
      {"\xEF\xBD\xB6\xEF\xBE\x9E", u"ｶﾞ"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes");
    auto text = Utf8ToUtf16(c.bytes);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.expected);
  }
}

TEST(Utf8ToUtf16Test, RejectsInvalidAndTruncatedSequences) {
  const std::string_view cases[] = {
      "\x80",              // lone continuation byte
      "\xC0\x80",          // overlong NUL
      "\xC1\xBF",          // overlong
      "\xE0\x80\x80",      // overlong three-byte form
      "\xF0\x80\x80\x80",  // overlong four-byte form
      "\xED\xA0\x80",      // encoded high surrogate
      "\xED\xBF\xBF",      // encoded low surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF5\x80\x80\x80",
      "\xFF",
      "\xE5\xAF",  // truncated at the end
      "a\xE5",
      "\xE5\xAF"
      "a",  // truncated before ASCII
      "\xC3\xC3\xA9",
      "\x93\xFA\x96\x7B",  // CP932 text
  };
  for (std::string_view bytes : cases) {
    SCOPED_TRACE(testing::Message() << bytes.size() << " bytes, first "
                                    << static_cast<int>(static_cast<unsigned char>(bytes[0])));
    EXPECT_FALSE(Utf8ToUtf16(bytes).has_value());
  }
}

// The program's own bytes read back as the units written, lone surrogates included; a byte that
// starts no sequence that fits reads as the unit of its own value.
TEST(ReadUtf8KeepingSurrogatesTest, ReadsBackEveryUnitWritten) {
  const std::u16string units = u"a\xDC00\xD800\U0001F600\u00E9\u07FF\u0800\uFFFF\x7F\xD83D";
  std::string bytes(units.size() * kMaxUtf8PerUnit, '\0');
  bytes.resize(static_cast<size_t>(WriteUtf8KeepingSurrogates(bytes.data(), units) - bytes.data()));
  EXPECT_EQ(ReadUtf8KeepingSurrogates(bytes), units);
  const struct {
    std::string_view bytes;
    std::u16string_view units;
  } cases[] = {
      {"\xED\xA0\x80", u"\xD800"},     {"\x80", u"\x80"}, {"a\xE5\xAF", u"a\xE5\xAF"},
      {"\xC3\xC3\xA9", u"\xC3\u00E9"}, {"\xFF", u"\xFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes");
    EXPECT_EQ(ReadUtf8KeepingSurrogates(c.bytes), c.units);
  }
}

TEST(Utf16ToUtf8Test, EncodesPairsAndReplacesLoneSurrogates) {
  struct {
    std::u16string_view text;
    std::string_view expected;
  } cases[] = {
      {u"", ""},
      {u"abc", "abc"},
      {u"\u00E9", "\xC3\xA9"},
      {u"寸法", "\xE5\xAF\xB8\xE6\xB3\x95"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"a\xD83D", "a\xEF\xBF\xBD"},
      {u"\xDE00"
       "b",
       "\xEF\xBF\xBD"
       "b"},
      {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text.size() << " units");
    EXPECT_EQ(Utf16ToUtf8(c.text), c.expected);
  }
}

TEST(AnsiTest, AsciiPassesBothWays) {
  const std::string ascii = "hd\r\nlc 1 2.5 -3\t~\\";
  auto text = AnsiToUtf16(ascii);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, u"hd\r\nlc 1 2.5 -3\t~\\");
  EXPECT_EQ(Utf16ToAnsi(*text), ascii);
  EXPECT_EQ(AnsiToUtf16(""), std::u16string());
}

TEST(AnsiTest, DecodesCp932) {
  if (!test::AnsiIsCp932()) GTEST_SKIP() << test::kNotCp932;
  struct {
    std::string_view bytes;
    std::u16string_view expected;
  } cases[] = {
      {"\x93\xFA\x96\x7B\x8C\xEA", u"日本語"},
      // The second byte of 表 and ソ is the backslash code.
      {"\x95\x5C\x83\x5C", u"表ソ"},
      {"\xB6\xDE", u"ｶﾞ"},
      {"a\x90\xA1"
       "b 1",
       u"a寸b 1"},
      {"\x81\x40", u"\u3000"},
      {"\x82\xA0\x0D\x0A\x82\xA2", u"あ\r\nい"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes");
    auto text = AnsiToUtf16(c.bytes);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.expected);
  }
}

TEST(AnsiTest, RejectsBytesCp932DoesNotHold) {
  if (!test::AnsiIsCp932()) GTEST_SKIP() << test::kNotCp932;
  const std::string_view cases[] = {
      "\x93",  // lead byte at the end
      "ab\x93",
      "\x81\x20",  // second byte out of range
      "\x81\x0A",
  };
  for (std::string_view bytes : cases) {
    SCOPED_TRACE(testing::Message() << bytes.size() << " bytes");
    EXPECT_FALSE(AnsiToUtf16(bytes).has_value());
  }
}

TEST(AnsiTest, EncodesCp932AndReplacesWhatItCannotHold) {
  if (!test::AnsiIsCp932()) GTEST_SKIP() << test::kNotCp932;
  struct {
    std::u16string_view text;
    std::string_view expected;
  } cases[] = {
      {u"日本語", "\x93\xFA\x96\x7B\x8C\xEA"},
      {u"表ソ", "\x95\x5C\x83\x5C"},
      {u"ｶﾞ", "\xB6\xDE"},
      {u"寸法 1", "\x90\xA1\x96\x40 1"},
      {u"a\u00E9b", "a?b"},
      {u"\U0001F600", "?"},
      {u"\xD83D"
       "x",
       "?x"},
      {u"\xDE00", "?"},
      {u"法é法é", "\x96\x40?\x96\x40?"},
  };
  // The second round finds the bytes of every character already known from the first.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", " << c.text.size() << " units");
      EXPECT_EQ(Utf16ToAnsi(c.text), c.expected);
    }
  }
}

TEST(AnsiTest, CanHoldOnlyWhatComesBackAsItself) {
  if (!test::AnsiIsCp932()) GTEST_SKIP() << test::kNotCp932;
  struct {
    std::u16string_view text;
    bool isHeld;
  } cases[] = {
      {u"", true},
      {u"L = mm", true},
      {u"寸法ｱｲｳ①", true},
      {u"\u2015\uFF5E", true},  // the code page's own dash and wave
      {u"\u2014", false},       // a look-alike of U+2015 only
      {u"\u301C", false},       // a look-alike of U+FF5E only
      {u"\u00A5", false},       // written as a backslash only by best fit
      {u"a\U00020BB7", false},  // beyond the Basic Multilingual Plane
      {u"\U0001F600b", false},
      {u"\xD842", false},  // a lone surrogate
      {u"\u00E9", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(AnsiCanHold(c.text), c.isHeld);
  }
}

}  // namespace
}  // namespace dimline
