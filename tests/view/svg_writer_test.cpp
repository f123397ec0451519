#include "view/svg_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace dimline {
namespace {

using testing::HasSubstr;
using testing::Not;

// A scene of 100 x 100 units at 1:1; the writer adds a margin of 6 units on each side, so the
// picture is 900 pixels for 112 units.
Scene Square() {
  Scene scene;
  scene.lines.push_back(
      ScenePolyline{{{0, 0}, {100, 100}}, false, ScenePen{0x0000ff, 0.18, {}}, Tone::Drawn, {}});
  return scene;
}

TEST(SvgWriterTest, FitsTheDrawingWithYUp) {
  const std::string svg = SceneToSvg(Square());
  EXPECT_THAT(svg, HasSubstr("width=\"900\" height=\"900\" viewBox=\"0 0 900 900\""));
  // (0, 0) is at the bottom left, (100, 100) at the top right, 6 units in.
  EXPECT_THAT(svg, HasSubstr("<polyline points=\"48.21,851.79 851.79,48.21\" fill=\"none\" "
                             "stroke=\"#ff0000\""));
}

TEST(SvgWriterTest, PenTonesDashesAndFills) {
  Scene scene = Square();
  scene.lines[0].pen.dashes = {3, 1};
  scene.lines.push_back(
      ScenePolyline{{{0, 100}, {100, 0}}, false, ScenePen{0x0000ff, 0.18, {}}, Tone::Before, {}});
  scene.polygons.push_back(ScenePolygon{{{0, 0}, {10, 0}, {10, 10}}, 0x00ff00, Tone::Drawn, {}});
  const std::string svg = SceneToSvg(scene);
  // 8 pixels per millimetre of pen at most.
  EXPECT_THAT(svg, HasSubstr("stroke-dasharray=\"24 8\""));
  EXPECT_THAT(svg, HasSubstr("stroke=\"#c8c8c8\" stroke-width=\"4.44\""));
  EXPECT_THAT(svg, HasSubstr("fill=\"#00ff00\""));
  // What lay there before is drawn first.
  EXPECT_LT(svg.find("#c8c8c8"), svg.find("#ff0000"));
}

TEST(SvgWriterTest, TextsRunAlongTheirDirectionStretchedToTheirBox) {
  Scene scene = Square();
  SceneText t;
  t.origin = {50, 50};
  t.dir = {0, 1};
  t.width = 28;
  t.height = 5;
  t.text = u"a<b & \"c\"";
  t.font = u"ＭＳ ゴシック";
  t.rgb = 0x000000;
  scene.texts.push_back(t);
  const std::string svg = SceneToSvg(scene);
  EXPECT_THAT(svg, HasSubstr("<text x=\"450\" y=\"450\" font-size=\"40.18\" textLength=\"225\" "
                             "lengthAdjust=\"spacingAndGlyphs\" font-family=\"'ＭＳ ゴシック', "));
  EXPECT_THAT(svg, HasSubstr("transform=\"rotate(-90 450 450)\""));
  EXPECT_THAT(svg, HasSubstr(">a&lt;b &amp; &quot;c&quot;</text>"));
  EXPECT_THAT(svg, Not(HasSubstr("a<b")));
}

TEST(SvgWriterTest, ArcsAreEllipsesOrSampledPieces) {
  Scene scene = Square();
  scene.arcs.push_back(
      SceneArc{{50, 50}, 20, 10, 30, 0, 360, ScenePen{0, 0.18, {}}, Tone::Drawn, {}});
  scene.arcs.push_back(
      SceneArc{{50, 50}, 20, 20, 0, 0, 90, ScenePen{0, 0.18, {}}, Tone::Drawn, {}});
  const std::string svg = SceneToSvg(scene);
  EXPECT_THAT(svg, HasSubstr("<ellipse cx=\"450\" cy=\"450\" rx=\"160.71\" ry=\"80.36\" "
                             "transform=\"rotate(-30 450 450)\""));
  // The quarter from (70, 50) to (50, 70), counter-clockwise with y up.
  EXPECT_THAT(svg, HasSubstr("<polyline points=\"610.71,450 "));
  EXPECT_THAT(svg, HasSubstr(" 450,289.29\""));
}

}  // namespace
}  // namespace dimline
