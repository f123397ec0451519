#include "view/panel_fit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dimline {
namespace {

// A scene holding one line from (x1, y1) to (x2, y2), at 1:paper.
Scene LineScene(double x1, double y1, double x2, double y2, double paper) {
  Scene scene;
  scene.paper = paper;
  scene.lines.push_back(
      ScenePolyline{{{x1, y1}, {x2, y2}}, false, ScenePen{0, 0.18 * paper, {}}, Tone::Drawn, {}});
  return scene;
}

// Whatever the scene's shape and the panel's, the drawing stands whole inside the panel, centred,
// with the same scale along both axes, and the tighter axis uses most of its room.
TEST(PanelFit, FitsTheDrawingCentredWithItsAspect) {
  const struct {
    const char* name;
    Scene scene;
    int width, height, dpi;
  } cases[] = {
      {"tall at 96", LineScene(0, 0, 3000, 6000, 100), 292, 399, 96},
      {"wide at 192", LineScene(-50, 10, 950, 20, 1), 584, 798, 192},
      {"a point", LineScene(7, 7, 7, 7, 50), 292, 399, 120},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const PanelFit fit = FitToPanel(row.scene, row.width, row.height, row.dpi);
    const ScenePoint a = row.scene.lines[0].points[0];
    const ScenePoint b = row.scene.lines[0].points[1];
    const double left = fit.PixelX(std::min(a.x, b.x)), right = fit.PixelX(std::max(a.x, b.x));
    const double top = fit.PixelY(std::max(a.y, b.y)), bottom = fit.PixelY(std::min(a.y, b.y));
    EXPECT_GT(left, 0);
    EXPECT_GT(top, 0);
    EXPECT_LT(right, row.width);
    EXPECT_LT(bottom, row.height);
    // A drawing narrower than a millimetre of paper stands where jwcview's sheet puts it, at the
    // margin; a wider one is centred.
    if (right - left >= fit.k * row.scene.paper && bottom - top >= fit.k * row.scene.paper) {
      EXPECT_NEAR((left + right) / 2, row.width / 2.0, 1e-6);
      EXPECT_NEAR((top + bottom) / 2, row.height / 2.0, 1e-6);
    }
    // y points down on the panel.
    EXPECT_LE(fit.PixelY(1), fit.PixelY(0));
    if (row.scene.lines[0].points[0].x != row.scene.lines[0].points[1].x) {
      const double used = std::max((right - left) / row.width, (bottom - top) / row.height);
      EXPECT_GT(used, 0.7);
    }
  }
}

// Pens keep their look at every resolution: the same width in inches, at least a pixel, and what
// lay there before wider than what is drawn over it.
TEST(PanelFit, PensFollowTheResolution) {
  const Scene scene = LineScene(0, 0, 3000, 6000, 100);
  const PanelFit at96 = FitToPanel(scene, 292, 399, 96);
  const PanelFit at192 = FitToPanel(scene, 584, 798, 192);
  const ScenePen thin{0, 0.18 * 100, {}};
  const ScenePen wide{0, 0.7 * 100, {}};
  EXPECT_GE(at96.StrokePixels(thin, Tone::Drawn), 1);
  EXPECT_EQ(at192.StrokePixels(wide, Tone::Drawn), 2 * at96.StrokePixels(wide, Tone::Drawn));
  EXPECT_GT(at96.StrokePixels(wide, Tone::Drawn), at96.StrokePixels(thin, Tone::Drawn));
  EXPECT_GT(at96.StrokePixels(thin, Tone::Before), at96.StrokePixels(thin, Tone::Drawn));
}

// jwcview's picture and the panel frame a scene on the same sheet: the drawing's middle at the
// sheet's, a margin of 6 % of the longer side (4 mm of paper at least), and a paper the sheet
// cannot use (not finite, or beyond its numbers) taken as 1:1 by both, so that the same points
// stand at the same places, scaled.
TEST(PanelFit, TheSheetIsJwcviewsSheet) {
  const struct {
    const char* name;
    Scene scene;
    SheetFrame expected;
  } cases[] = {
      {"a square at 1:1", LineScene(0, 0, 100, 100, 1), {-6, 106, 112, 112, 1}},
      {"a short line at 1:100", LineScene(0, 0, 300, 0, 100), {-400, 400, 1100, 900, 100}},
      {"a paper beyond the sheet's numbers",
       LineScene(0, 0, 100, 100, 1e300),
       {-6, 106, 112, 112, 1}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const SheetFrame sheet = SheetOf(row.scene);
    EXPECT_DOUBLE_EQ(sheet.left, row.expected.left);
    EXPECT_DOUBLE_EQ(sheet.top, row.expected.top);
    EXPECT_DOUBLE_EQ(sheet.width, row.expected.width);
    EXPECT_DOUBLE_EQ(sheet.height, row.expected.height);
    EXPECT_DOUBLE_EQ(sheet.paper, row.expected.paper);
    // The panel shows the sheet's middle at its own.
    const PanelFit fit = FitToPanel(row.scene, 292, 399, 96);
    EXPECT_NEAR(fit.PixelX(sheet.CentreX()), 146, 1e-9);
    EXPECT_NEAR(fit.PixelY(sheet.CentreY()), 199.5, 1e-9);
  }
}

}  // namespace
}  // namespace dimline
