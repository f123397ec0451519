#include "io/zero_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "io/number_read.h"

namespace dimline {
namespace {

// TokenRealCounting counts exactly the tokens TokenReal gives 0 for without their spelling a
// number, and reads every token as TokenReal does; SpellsIntZero tells the spellings of zero in
// the integer grammar. Every row also holds for the bytes of the text.
TEST(ZeroText, CountsTheTokensThatSpellNoNumber) {
  const struct {
    std::u16string_view text;
    bool isReal;  // spells a number a double holds
    bool isIntZero;
  } cases[] = {
      {u"0", true, true},        {u"-0", true, true},    {u"+00", true, true},
      {u"  0", true, true},      {u"0.", true, false},   {u".0", true, false},
      {u"-0.000", true, false},  {u"0e5", true, false},  {u"0E-12", true, false},
      {u"1", true, false},       {u"0.01", true, false}, {u"-2.5e3", true, false},
      {u"$0", false, true},      {u"x00", false, true},  {u"0x0", false, true},
      {u"-0X000", false, true},  {u"", false, false},    {u"-", false, false},
      {u".", false, false},      {u"0e", false, false},  {u"0x", false, false},
      {u"$", false, false},      {u"abc", false, false}, {u"０", false, false},
      {u"1e-999", false, false}, {u"0 ", false, false},  {u"00a", false, false},
      {u"1e999", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    int32_t unread = 0;
    EXPECT_EQ(detail::TokenRealCounting(c.text, unread), TokenReal(c.text));
    EXPECT_EQ(unread, c.isReal ? 0 : 1);
    EXPECT_EQ(detail::SpellsIntZero(c.text), c.isIntZero);
    if (c.isIntZero) {
      EXPECT_EQ(StrToIntZero(c.text), 0);
    }
    if (c.text.find(u'０') == std::u16string_view::npos) {
      const std::string bytes(c.text.begin(), c.text.end());
      int32_t byteUnread = 0;
      EXPECT_EQ(detail::TokenRealCounting(std::string_view(bytes), byteUnread),
                TokenReal(std::string_view(bytes)));
      EXPECT_EQ(byteUnread, unread);
      EXPECT_EQ(detail::SpellsIntZero(std::string_view(bytes)), c.isIntZero);
    }
  }
}

}  // namespace
}  // namespace dimline
