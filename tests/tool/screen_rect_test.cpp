#include "tool/screen_rect.h"

#include <gtest/gtest.h>

namespace dimline {
namespace {

// A window of 793 x 446 pixels (the dialog with its preview at 96 dots per inch) on a work area
// of 1600 x 1160 (a 1600 x 1200 screen less a task bar of 40), and the same dialog at 192 dots
// per inch.
TEST(KeptInside, MovesAWindowOffTheWorkAreaWhollyOntoItKeepingItsSize) {
  const ScreenRect work{0, 0, 1600, 1160};
  const struct {
    const char* name;
    ScreenRect window, workArea, expected;
  } cases[] = {
      {"inside stays", {100, 80, 893, 526}, work, {100, 80, 893, 526}},
      {"touching the edges stays", {807, 714, 1600, 1160}, work, {807, 714, 1600, 1160}},
      {"far off to the lower right", {3000, 2000, 3793, 2446}, work, {807, 714, 1600, 1160}},
      {"OK and Cancel below the edge", {1300, 800, 2093, 1246}, work, {807, 714, 1600, 1160}},
      {"above and left of the screen", {-500, -300, 293, 146}, work, {0, 0, 793, 446}},
      {"off one side only", {-20, 300, 773, 746}, work, {0, 300, 793, 746}},
      {"larger than the work area: its top left",
       {300, 200, 1886, 1092},
       {0, 0, 1024, 728},
       {0, 0, 1586, 892}},
      {"larger on one axis only", {900, -50, 1693, 1550}, work, {807, 0, 1600, 1600}},
      {"a work area that does not start at 0",
       {3000, 2000, 3793, 2446},
       {1600, -200, 3520, 880},
       {2727, 434, 3520, 880}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const ScreenRect kept = KeptInside(row.window, row.workArea);
    EXPECT_EQ(kept, row.expected);
    EXPECT_EQ(kept.Width(), row.window.Width());
    EXPECT_EQ(kept.Height(), row.window.Height());
  }
}

}  // namespace
}  // namespace dimline
