#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/jg_data.h"
#include "test_support.h"

namespace dimline {
namespace {

std::vector<int32_t> UnreadLines(const TJGdata& d) {
  std::vector<int32_t> lines;
  for (int32_t i = 0; i < d.UnreadNumberN(); ++i) lines.push_back(d.UnreadNumberLine(i));
  return lines;
}

// The reader counts each field that gives 0 without spelling zero, by its line, and reads it as
// 0 all the same; a spelling of zero is a number like any other.
TEST(UnreadNumbers, EachFieldTakenAs0IsCountedByItsLine) {
  TJGdata d;
  ASSERT_TRUE(d.OpenTempText(test::HostFile({
      u"lc1",                   // 1
      u"0 0 abc 100",           // 2: letters
      u"ci 0 0 ５",             // 3: a full-width digit
      u"0 0 0 0",               // 4: zeros
      u"ci 1e999 0 5",          // 5: beyond any double
      u"pt 0 0 1 0 x",          // 6: an integer field
      u"pt -0.0 .0 0e5 +0 $0",  // 7: spellings of zero
      u"ci 0 0 1e-999",         // 8: too small for a double
      u"ci 2 2 2 0 z 1 0",      // 9: an arc's end angle
  })));
  EXPECT_EQ(UnreadLines(d), (std::vector<int32_t>{2, 3, 5, 6, 8, 9}));
  EXPECT_EQ(d.UnreadNumberLine(-1), 0);
  EXPECT_EQ(d.UnreadNumberLine(6), 0);
  ASSERT_EQ(d.EntLineN, 2);
  EXPECT_EQ(d.EntLine[0].x2, 0);
  EXPECT_EQ(d.EntLine[0].y2, 100);
  ASSERT_EQ(d.EntCircN, 3);
  EXPECT_EQ(d.EntCirc[0].cr, 0);
  EXPECT_EQ(d.EntCirc[1].cx, 0);
  ASSERT_EQ(d.EntMarkN, 2);
  EXPECT_EQ(d.EntMark[0].cod, 0);

  // Each read counts afresh.
  ASSERT_TRUE(d.OpenTempText(test::HostFile({u"0 0 10 0"})));
  EXPECT_EQ(d.UnreadNumberN(), 0);
}

}  // namespace
}  // namespace dimline
