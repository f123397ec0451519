#include "io/zero_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "io/number_read.h"

namespace dimline {
namespace {

// A text spells zero exactly when the readers give 0 for it and it is a number of their grammar;
// every row also holds for the bytes of the text.
TEST(ZeroText, SpellsZeroOnlyWhereTheReadersReadANumber) {
  const struct {
    std::u16string_view text;
    bool isRealZero;
    bool isIntZero;
  } cases[] = {
      {u"0", true, true},        {u"-0", true, true},     {u"+00", true, true},
      {u"  0", true, true},      {u"0.", true, false},    {u".0", true, false},
      {u"-0.000", true, false},  {u"0e5", true, false},   {u"0E-12", true, false},
      {u"$0", false, true},      {u"x00", false, true},   {u"0x0", false, true},
      {u"-0X000", false, true},  {u"", false, false},     {u"-", false, false},
      {u".", false, false},      {u"0e", false, false},   {u"0x", false, false},
      {u"$", false, false},      {u"abc", false, false},  {u"０", false, false},
      {u"1e-999", false, false}, {u"0 ", false, false},   {u"00a", false, false},
      {u"1", false, false},      {u"0.01", false, false}, {u"1e999", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(detail::SpellsRealZero(c.text), c.isRealZero);
    EXPECT_EQ(detail::SpellsIntZero(c.text), c.isIntZero);
    if (c.isRealZero) {
      EXPECT_EQ(StrToFloatZero(c.text), 0);
    }
    if (c.isIntZero) {
      EXPECT_EQ(StrToIntZero(c.text), 0);
    }
    if (c.text.find(u'０') == std::u16string_view::npos) {
      const std::string bytes(c.text.begin(), c.text.end());
      EXPECT_EQ(detail::SpellsRealZero(std::string_view(bytes)), c.isRealZero);
      EXPECT_EQ(detail::SpellsIntZero(std::string_view(bytes)), c.isIntZero);
    }
  }
}

}  // namespace
}  // namespace dimline
