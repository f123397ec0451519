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

// The dialog's frame with its preview and without it at 96 dots per inch (809 x 469 and 509 x 469)
// and at 192 (1602 x 868 and 1002 x 868), on work areas of screens less a task bar of 40: the
// preview is hidden for the run when the work area cannot hold the window with it, and the
// narrower window then fits where the width was all that failed.
TEST(ShowsPreview, HiddenForTheRunWhereTheWindowWithItDoesNotFit) {
  const ScreenRect wide96{0, 0, 809, 469}, narrow96{0, 0, 509, 469};
  const ScreenRect wide192{0, 0, 1602, 868}, narrow192{0, 0, 1002, 868};
  const struct {
    const char* name;
    bool isChosen;
    ScreenRect withPreview, withoutPreview, workArea;
    bool isShown;
    bool isNarrowWhollyInside;  // the window without the preview fits the work area
  } cases[] = {
      {"96 dpi on 1600 x 1200", true, wide96, narrow96, {0, 0, 1600, 1160}, true, true},
      {"chosen hidden stays hidden", false, wide96, narrow96, {0, 0, 1600, 1160}, false, true},
      {"192 dpi on 2048 x 1536", true, wide192, narrow192, {0, 0, 2048, 1496}, true, true},
      {"192 dpi on 1280 x 1024: too wide",
       true,
       wide192,
       narrow192,
       {0, 0, 1280, 984},
       false,
       true},
      {"192 dpi on 1280 x 720: too wide and too high",
       true,
       wide192,
       narrow192,
       {0, 0, 1280, 680},
       false,
       false},
      {"exactly as wide and as high", true, wide192, narrow192, {0, 0, 1602, 868}, true, true},
      {"one pixel too high", true, wide96, narrow96, {0, 0, 1600, 468}, false, false},
      {"a work area right of the main screen",
       true,
       wide192,
       narrow192,
       {1920, 0, 3200, 984},
       false,
       true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ShowsPreview(row.isChosen, row.withPreview, row.workArea), row.isShown);
    const ScreenRect kept = KeptInside(row.withoutPreview, row.workArea);
    const bool isInside = kept.left >= row.workArea.left && kept.top >= row.workArea.top &&
                          kept.right <= row.workArea.right && kept.bottom <= row.workArea.bottom;
    EXPECT_EQ(isInside, row.isNarrowWhollyInside);
  }
}

}  // namespace
}  // namespace dimline
