/*
 * Checks the texts of the text style list: the current style first, then No1 to No10 with width,
 * height and spacing, numbers without trailing zeros.
 */
#include "tool/text_styles.h"

#include <gtest/gtest.h>

namespace dimline {
namespace {

TEST(TextStyleItems, CurrentStyleThenTheTenNumberedStyles) {
  TJGdata JG;
  JG.CurMjs = 3;
  JG.Mojisyu[1] = TJwwMojisyu{2.5, 2.5, 0, 7};
  JG.Mojisyu[10] = TJwwMojisyu{10, 12.25, 1.5, 2};
  const std::vector<std::u16string> items = TextStyleItems(JG);
  ASSERT_EQ(items.size(), 11u);
  EXPECT_EQ(items[0], u"現在の文字種(No3)");
  EXPECT_EQ(items[1], u"No1: W2.5 H2.5 D0");  // the colour is not shown
  EXPECT_EQ(items[2], u"No2: W3 H3 D0");      // the initial sizes
  EXPECT_EQ(items[10], u"No10: W10 H12.25 D1.5");
}

// Style 0 shows as Free; a number above ten, such as 12, is still shown though it has no item.
TEST(TextStyleItems, CurrentStyleNumbers) {
  struct {
    int32_t CurMjs;
    std::u16string_view item;
  } cases[] = {{0, u"現在の文字種(Free)"}, {7, u"現在の文字種(No7)"}, {12, u"現在の文字種(No12)"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.CurMjs);
    TJGdata JG;
    JG.CurMjs = row.CurMjs;
    EXPECT_EQ(TextStyleItems(JG)[0], row.item);
  }
}

}  // namespace
}  // namespace dimline
