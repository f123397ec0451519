#include "view/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/draw_rules.h"
#include "host/jg_internals.h"
#include "util/geometry.h"
#include "view/compose_view.h"
#include "view/markers.h"
#include "view/pen.h"

namespace dimline {
namespace {

// A drawing state read line by line, as the reader reads a file.
void Read(TJGdata& d, const std::vector<std::u16string>& lines) {
  for (const std::u16string& l : lines) ParseTempLine(d, l);
}

Scene SceneOf(const std::vector<std::u16string>& lines) {
  TJGdata d;
  Read(d, lines);
  Scene scene;
  AddEntities(scene, d, SettingsOf(d), Tone::Drawn);
  return scene;
}

constexpr char16_t kScales[] = u"hs 100 50 200 1 1 1 1 1 1 1 1 1 1 1 1 1";

TEST(SceneTest, LayerGroupsShareTheSheetOfGroupZero) {
  const Scene scene =
      SceneOf({kScales, u"lg0", u"0 0 100 0", u"lg1", u"0 0 100 0", u"lg2", u"10 20 30 40"});
  ASSERT_EQ(scene.lines.size(), 3u);
  EXPECT_EQ(scene.paper, 100);
  struct {
    double x2;
  } cases[] = {{100}, {200}, {15}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(scene.lines[i].points[1].x, cases[i].x2);
  }
  EXPECT_DOUBLE_EQ(scene.lines[2].points[0].x, 5);
  EXPECT_DOUBLE_EQ(scene.lines[2].points[1].y, 20);
}

TEST(SceneTest, PensFollowColourLineTypeAndWidth) {
  struct {
    const char16_t* pen;
    int32_t rgb;
    std::vector<double> dashes;  // paper mm
    double width;                // paper mm
  } cases[] = {
      {u"lc1", 0xc0c000 /* (0,192,192) */, {}, 0.18},
      {u"lc2", 0x000000, {}, 0.18},
      {u"lt2", 0xc0c000, {3, 1}, 0.18},
      {u"lt5", 0xc0c000, {6, 1, 0.5, 1}, 0.18},
      {u"lt9", 0xc0c000, {0.25, 0.75}, 0.18},
      {u"lw50", 0xc0c000, {}, 0.5},
      {u"lc102", 0x0000ff /* red */, {}, 0.18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pen, c.pen + std::char_traits<char16_t>::length(c.pen)));
    const Scene scene = SceneOf({kScales, u"lc1", c.pen, u"0 0 10 0"});
    ASSERT_EQ(scene.lines.size(), 1u);
    const ScenePen& pen = scene.lines[0].pen;
    EXPECT_EQ(pen.rgb, c.rgb);
    ASSERT_EQ(pen.dashes.size(), c.dashes.size());
    for (size_t i = 0; i < c.dashes.size(); ++i) EXPECT_DOUBLE_EQ(pen.dashes[i], c.dashes[i] * 100);
    EXPECT_DOUBLE_EQ(pen.width, c.width * 100);
  }
}

TEST(SceneTest, CirclesAndArcsKeepFlatteningAndTilt) {
  const Scene scene =
      SceneOf({kScales, u"lg1", u"ci 10 20 5", u"ci 10 20 5 30 90 0.5 15", u"ci 0 0 5 0 0 1 0"});
  ASSERT_EQ(scene.arcs.size(), 3u);
  const SceneArc& circle = scene.arcs[0];
  EXPECT_DOUBLE_EQ(circle.centre.x, 20);
  EXPECT_DOUBLE_EQ(circle.rx, 10);
  EXPECT_DOUBLE_EQ(circle.ry, 10);
  EXPECT_EQ(circle.sweep, 360);
  const SceneArc& arc = scene.arcs[1];
  EXPECT_DOUBLE_EQ(arc.rx, 10);
  EXPECT_DOUBLE_EQ(arc.ry, 5);
  EXPECT_EQ(arc.tilt, 15);
  EXPECT_EQ(arc.start, 30);
  EXPECT_EQ(arc.sweep, 90);
  EXPECT_EQ(scene.arcs[2].sweep, 360) << "an arc angle of 0 is the whole ellipse";
}

TEST(SceneTest, TextBoxIsTheToolsEstimateTimesTheScale) {
  // Style 3 is 4 wide, 5 high, spacing 1; the free style 2 x 3 with spacing 0.5.
  const std::vector<std::u16string> head = {kScales, u"hcw 3 3 4 3 3 3 3 3 3 3",
                                            u"hch 3 3 5 3 3 3 3 3 3 3", u"hcd 0 0 1 0 0 0 0 0 0 0",
                                            u"hcc 2 2 6 2 2 2 2 2 2 2"};
  struct {
    const char16_t* style;
    const char16_t* group;
    std::u16string text;
    double w, h, g;
    int32_t rgb;
  } cases[] = {
      {u"cn3", u"lg0", u"12.5", 4, 5, 1, 0xff0000},
      {u"cn3", u"lg1", u"寸法", 4, 5, 1, 0xff0000},
      {u"cn0 2 3 0.5 2", u"lg2", u"AB", 2, 3, 0.5, 0x000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    std::vector<std::u16string> lines = head;
    lines.push_back(c.group);
    lines.push_back(c.style);
    lines.push_back(u"cn\"$<ＭＳ ゴシック>");
    lines.push_back(u"ch 10 0 0 5 \"" + c.text);
    const Scene scene = SceneOf(lines);
    ASSERT_EQ(scene.texts.size(), 1u);
    const SceneText& t = scene.texts[0];
    EXPECT_DOUBLE_EQ(t.height, c.h * 100);
    EXPECT_DOUBLE_EQ(t.width, EstimateTextWidth(c.text, c.w, c.g) * 100);
    EXPECT_EQ(t.rgb, c.rgb);
    EXPECT_NEAR(t.dir.x, 0, 1e-15);
    EXPECT_NEAR(t.dir.y, 1, 1e-15);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.font, u"ＭＳ ゴシック");
  }
}

TEST(SceneTest, DimensionObjectGivesItsLineAndValueText) {
  const Scene scene = SceneOf({kScales, u"msg", u"0 0 30 0", u"cs 10 1 10 0 \"30", u"#"});
  ASSERT_EQ(scene.lines.size(), 1u);
  ASSERT_EQ(scene.texts.size(), 1u);
  EXPECT_EQ(scene.lines[0].source.kind, kEntDim);
  EXPECT_EQ(scene.texts[0].source.kind, kEntDim);
  EXPECT_EQ(scene.texts[0].text, u"30");
  EXPECT_DOUBLE_EQ(scene.lines[0].points[1].x, 30);
}

TEST(SceneTest, SolidsPointsMarkersAndBlocks) {
  const Scene scene = SceneOf({kScales, u"lc10 255", u"sl 0 0 10 0 10 10 0 10", u"sl 0 0 10 0 5 8",
                               u"pt 1 2", u"pt 5 5 2 30 7", u"BL 3 4 door"});
  ASSERT_EQ(scene.polygons.size(), 3u);
  EXPECT_EQ(scene.polygons[0].points.size(), 4u);
  EXPECT_EQ(scene.polygons[0].rgb, 255);
  EXPECT_EQ(scene.polygons[1].points.size(), 3u);
  EXPECT_EQ(scene.polygons[2].source.kind, kEntPnt);
  ASSERT_EQ(scene.markers.size(), 1u);
  EXPECT_EQ(scene.markers[0].code, 7);
  EXPECT_EQ(scene.markers[0].shape.arcs.size(), 1u) << "the symbol is drawn when it is added";
  EXPECT_EQ(scene.markers[0].shape.fills.size(), 1u);
  EXPECT_EQ(scene.markers[0].angle, 30);
  EXPECT_DOUBLE_EQ(scene.markers[0].unit, 200);
  ASSERT_EQ(scene.texts.size(), 1u);
  EXPECT_EQ(scene.texts[0].text, u"door");
  EXPECT_EQ(scene.lines.size(), 1u) << "the block's mark";
}

// The reader stamps the RGB of the last "lc10" line on every later solid; only a solid of colour
// 10 is filled with it, any other in its own colour's pen.
TEST(SceneTest, OnlyASolidOfColourTenIsFilledWithItsOwnRgb) {
  const Scene scene =
      SceneOf({kScales, u"lc10 255", u"sl 0 0 10 0 5 8", u"lc3", u"sl 0 0 10 0 5 8"});
  ASSERT_EQ(scene.polygons.size(), 2u);
  EXPECT_EQ(scene.polygons[0].rgb, 255);
  EXPECT_EQ(scene.polygons[1].rgb, PenColor(3));
  EXPECT_NE(PenColor(3), 255);
}

// Each symbol reaches inward from its point, against its angle, by the room the dimension tool
// keeps for it along the dimension line.
TEST(MarkerShapeTest, SymbolsReachInwardByTheirRoom) {
  for (double angle : {0.0, 37.0, 200.0}) {
    for (int32_t code = 1; code <= 11; ++code) {
      SCOPED_TRACE(testing::Message() << "code " << code << " angle " << angle);
      SceneMarker m;
      m.at = {100, 50};
      m.angle = angle;
      m.unit = 2;
      m.code = code;
      const double room = MarkerRoom(code);
      const MarkerShape shape = ShapeOf(m);
      const double ux = -std::cos(Radians(angle)), uy = -std::sin(Radians(angle));
      double inward = -1e9, outward = -1e9;
      auto see = [&](ScenePoint p) {
        const double d = (p.x - m.at.x) * ux + (p.y - m.at.y) * uy;
        inward = std::max(inward, d);
        outward = std::max(outward, -d);
      };
      for (const auto& l : shape.lines)
        for (ScenePoint p : l.points) see(p);
      for (const auto& g : shape.fills)
        for (ScenePoint p : g.points) see(p);
      for (const auto& a : shape.arcs) {
        see({a.centre.x + a.rx * ux, a.centre.y + a.rx * uy});
        see({a.centre.x - a.rx * ux, a.centre.y - a.rx * uy});
      }
      EXPECT_NEAR(inward, room * 2, 1e-3);
      EXPECT_LE(outward, room * 2 + 1e-9);
    }
  }
}

TEST(ComposeViewTest, HostFileLiesUnderneathInGreyWhenTheAnswerReplacesTheSelection) {
  TJGdata host;
  Read(host, {kScales, u"lg1", u"hp2 30 0", u"hp3 15 60", u"z3", u"0 0 0 50"});
  TJGdata answer;
  Read(answer, {u"hd", u"lg1", u"z3", u"0 0 0 62"});
  struct {
    bool hd;
    Tone tone;
  } cases[] = {{true, Tone::Before}, {false, Tone::Drawn}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hd);
    const Scene scene = ComposeView(answer, &host, c.hd);
    // The host's line, the answer's line, two crosses of two strokes, the scale bar.
    ASSERT_EQ(scene.lines.size(), 7u);
    EXPECT_EQ(scene.lines[0].tone, c.tone);
    EXPECT_DOUBLE_EQ(scene.lines[0].points[1].y, 100) << "group 1 drawn at 1:50 on a 1:100 sheet";
    EXPECT_EQ(scene.lines[1].tone, Tone::Drawn);
    EXPECT_DOUBLE_EQ(scene.lines[1].points[1].y, 124) << "the answer sized by the host's scales";
    // Crosses at the indicated points, in the current group (1): (60, 0) and (30, 120).
    const ScenePoint expected[] = {{60, 0}, {30, 120}};
    for (int k = 0; k < 2; ++k) {
      const ScenePolyline& stroke = scene.lines[2 + 2 * static_cast<size_t>(k)];
      EXPECT_EQ(stroke.tone, Tone::Guide);
      EXPECT_DOUBLE_EQ((stroke.points[0].x + stroke.points[1].x) / 2, expected[k].x);
      EXPECT_DOUBLE_EQ((stroke.points[0].y + stroke.points[1].y) / 2, expected[k].y);
    }
    ASSERT_EQ(scene.texts.size(), 3u);
    EXPECT_EQ(scene.texts[0].text, u"2");
    EXPECT_EQ(scene.texts[1].text, u"3");
    EXPECT_EQ(scene.texts[2].text, u"10 mm on paper, 1:100");
    const ScenePolyline& bar = scene.lines[6];
    EXPECT_EQ(bar.tone, Tone::Guide);
    EXPECT_DOUBLE_EQ(bar.points[2].x - bar.points[1].x, 1000) << "10 mm at 1:100";
  }
}

// The host sends the points a batch file asks for, any of 1 to 99; each shows as a cross with its
// number, in the order of the numbers.
TEST(ComposeViewTest, EveryIndicatedPointShowsAsALabelledCross) {
  TJGdata host;
  Read(host, {u"hs 1", u"hp5 50 0", u"hp1ln 10 0", u"hp99 0 990", u"hp3- 30 0", u"0 0 0 50"});
  TJGdata answer;
  Read(answer, {u"0 0 10 10"});
  const Scene scene = ComposeView(answer, &host, false);
  const struct {
    const char16_t* label;
    ScenePoint at;
  } cases[] = {{u"1", {10, 0}}, {u"3", {30, 0}}, {u"5", {50, 0}}, {u"99", {0, 990}}};
  // The host's line and the answer's, two strokes a cross, the scale bar.
  ASSERT_EQ(scene.lines.size(), 2 + 2 * std::size(cases) + 1);
  ASSERT_EQ(scene.texts.size(), std::size(cases) + 1);
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(scene.texts[k].text, cases[k].label);
    const ScenePolyline& stroke = scene.lines[2 + 2 * k];
    EXPECT_EQ(stroke.tone, Tone::Guide);
    EXPECT_DOUBLE_EQ((stroke.points[0].x + stroke.points[1].x) / 2, cases[k].at.x);
    EXPECT_DOUBLE_EQ((stroke.points[0].y + stroke.points[1].y) / 2, cases[k].at.y);
  }
}

// With "bz" the host gives coordinates in millimetres on paper: at 1:100 on the sheet of group 0
// each is 100 scene units, whatever the entity's own group, and so are the indicated points and
// the radii; sizes on paper (a text's height, the scale bar) stay as they are.
TEST(ComposeViewTest, AFileWithBzIsDrawnInMillimetresOnPaper) {
  const std::vector<std::u16string> entities = {kScales, u"lg1",      u"hp2 30 0",      u"0 0 10 0",
                                                u"lg2",  u"ci 0 0 2", u"ch 0 0 1 0 \"A"};
  const struct {
    const char* name;
    std::vector<std::u16string> first, last;  // lines before and after the entities
    double x2;                                // of the line 0 0 10 0 in group 1
    double radius;                            // of the circle of radius 2 in group 2
    double pointX;                            // of the indicated point 2 at x 30, current group 1
  } cases[] = {
      {"drawing units", {}, {}, 20, 1, 60},
      {"bz first", {u"bz"}, {}, 1000, 200, 3000},
      {"bz after the entities", {}, {u"bz"}, 1000, 200, 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata host;
    Read(host, c.first);
    Read(host, entities);
    Read(host, c.last);
    TJGdata none;
    const Scene scene = ComposeView(none, &host, false);
    // The line, the cross of point 2, the scale bar.
    ASSERT_EQ(scene.lines.size(), 4u);
    EXPECT_DOUBLE_EQ(scene.lines[0].points[1].x, c.x2);
    ASSERT_EQ(scene.arcs.size(), 1u);
    EXPECT_DOUBLE_EQ(scene.arcs[0].rx, c.radius);
    EXPECT_DOUBLE_EQ((scene.lines[1].points[0].x + scene.lines[1].points[1].x) / 2, c.pointX);
    ASSERT_EQ(scene.texts.size(), 3u);
    EXPECT_DOUBLE_EQ(scene.texts[0].height, 300) << "style No1, 3 mm at 1:100";
    EXPECT_EQ(scene.texts[2].text, u"10 mm on paper, 1:100");
  }
}

TEST(ComposeViewTest, WithoutAHostFileTheDrawingUsesItsOwnSettings) {
  TJGdata d;
  Read(d, {u"0 0 10 0"});
  const Scene scene = ComposeView(d, nullptr, false);
  ASSERT_EQ(scene.lines.size(), 2u);
  EXPECT_EQ(scene.paper, 1);
  EXPECT_EQ(scene.texts.size(), 1u) << "only the scale bar's label";
  SceneBounds b;
  ASSERT_TRUE(BoundsOf(scene, b));
  EXPECT_DOUBLE_EQ(b.maxX, EstimateTextWidth(u"10 mm on paper, 1:1", 2, 0) + 11.5);
  EXPECT_DOUBLE_EQ(b.minY, -6);
}

}  // namespace
}  // namespace dimline
