#include "view/dimension_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/batch.h"
#include "cli/view_command.h"
#include "option_sets.h"
#include "test_support.h"
#include "tool/option_controls.h"
#include "tool/pending_answer.h"
#include "ui/preview_of.h"
#include "util/encoding.h"
#include "util/geometry.h"
#include "view/panel_fit.h"
#include "view/panel_text.h"
#include "view/svg_writer.h"

namespace dimline {
namespace {

using test::DataPath;
using test::HostFile;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

std::string ExampleBytes() { return ReadBytes(DataPath("../../examples/JWC_TEMP.TXT")); }

// The example as a host that writes UTF-8 writes it: the answer is then UTF-8 too.
std::string ExampleInUtf8() {
  return "\xEF\xBB\xBF" + Utf16ToUtf8(AnsiToUtf16(ExampleBytes()).value_or(u""));
}

// The example with the measured point moved, so that the dimension measures `length` at 1:100.
std::string ShortExample(std::string_view length) {
  std::string bytes = ExampleBytes();
  const std::string from = "hp2 3000 0";
  const size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) bytes.replace(at, from.size(), "hp2 " + std::string(length) + " 0");
  return bytes;
}

// The example as a chain: after the measured point 3000, further points at 4000, 4100 (a narrow
// segment between two) and 6000, one repeated and one on the selected line's own line.
std::string ChainExample() {
  std::string bytes = ExampleBytes();
  const std::string after = "hp2 3000 0";
  const size_t at = bytes.find(after);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) {
    const size_t lineEnd = bytes.find('\n', at);
    bytes.insert(lineEnd + 1,
                 "hp4 4000 0\r\nhp5 4100 0\r\nhp6 4100 0\r\nhp7 0 -300\r\nhp8 6000 0\r\n");
  }
  return bytes;
}

using test::ControlsOf;
using test::Sets;

// The preview as the dialog makes it: the host's bytes read once, as the session reads its file,
// and each change answered from that one reading.
class Preview {
 public:
  explicit Preview(const std::optional<std::string>& bytes)
      : isRead_(bytes && JG_.OpenTempText(*bytes)), view_(isRead_ ? &JG_ : nullptr) {
    JG_.S_Init();
  }

  PreviewResult Compute(const OptionControls& controls) {
    return PreviewOf(view_, AnswerOkWouldWrite(JG_, isRead_, controls));
  }
  std::optional<std::string> AnswerBytes(const OptionControls& controls) {
    return AnswerOkWouldWrite(JG_, isRead_, controls).bytes;
  }
  std::vector<int32_t> DimensionLines(const OptionControls& controls) {
    return AnswerOkWouldWrite(JG_, isRead_, controls).dimensionLines;
  }

 private:
  TJGdata JG_;
  bool isRead_;
  DimensionPreview view_;
};

// What OK would write and draw is what the batch run writes and jwcview draws of it over the
// host's file, for the example in either encoding and a range of options.
TEST(DimensionPreview, DrawsWhatJwcviewDrawsOfTheBatchRunsAnswer) {
  const struct {
    const char* name;
    std::string host;
    Sets sets;
    // ValuePlace moves the value or turns the marks: the answer is not that of ValuePlace 0.
    bool isPlaced = false;
  } cases[] = {
      {"the host's current style", ExampleBytes(), {u"TextKind=0"}},
      {"a dimension object", ExampleBytes(), {u"TextKind=3", u"DimObject=1"}},
      {"markers and no decimals",
       ExampleBytes(),
       {u"TextKind=5", u"StartMark=7", u"EndMark=3", u"Precision=0", u"MarkScale=2"}},
      {"a long value text",
       ExampleBytes(),
       {u"TextKind=10", u"Precision=4", u"ZeroShow=1", u"UnitKind=1", u"AddUnit=1", u"Comma=1",
        u"FullWidth=1", u"Prefix=L =", u"Suffix=(typ.)"}},
      {"reversed arrows",
       ExampleBytes(),
       {u"TextKind=1", u"ArrowLen=40", u"ArrowAngle=60", u"ReverseOverhang=5", u"TextGap=-3",
        u"PointGap=0", u"Overshoot=10"}},
      {"UTF-8", ExampleInUtf8(), {u"TextKind=2", u"Suffix=寸法", u"EndMark=11"}},
      {"a short dimension's value beyond the measured point",
       ShortExample("300"),
       {u"TextKind=3", u"ValuePlace=1"},
       true},
      {"a short dimension object's value beyond the selected line",
       ShortExample("300"),
       {u"TextKind=3", u"ValuePlace=2", u"DimObject=1", u"Suffix=(typ.)"},
       true},
      {"dots that stay, the value beyond the measured point",
       ShortExample("455"),
       {u"TextKind=2", u"StartMark=7", u"EndMark=7", u"ValuePlace=1", u"Precision=0"},
       true},
      {"arrows turned to make room for the value",
       ShortExample("900"),
       {u"TextKind=1", u"ValuePlace=2"},
       true},
      {"a value that fits stays", ShortExample("3000"), {u"TextKind=3", u"ValuePlace=1"}},
      {"a chain, every value centred", ChainExample(), {u"TextKind=2", u"Precision=0"}},
      {"a chain, the narrow value lifted",
       ChainExample(),
       {u"TextKind=2", u"Precision=0", u"ValuePlace=1"},
       true},
      {"a chain of dimension objects",
       ChainExample(),
       {u"TextKind=2", u"DimObject=1", u"ValuePlace=2"},
       true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ScratchDir dir;
    WriteBytes(dir.Path(u"JWC_TEMP.TXT"), row.host);
    WriteBytes(dir.Path(u"host.txt"), row.host);
    std::vector<std::u16string> args{u"--batch"};
    for (const std::u16string& set : row.sets) {
      args.push_back(u"--set");
      args.push_back(set);
    }
    ASSERT_EQ(RunBatch(args, dir.Path(u"dimline")).status, 0);
    const CommandResult drawn =
        RunJwcView({dir.Path(u"JWC_TEMP.TXT"), u"--before", dir.Path(u"host.txt")});
    ASSERT_EQ(drawn.status, 0);

    Preview preview(row.host);
    const OptionControls controls = ControlsOf(row.sets);
    EXPECT_EQ(preview.AnswerBytes(controls), ReadBytes(dir.Path(u"JWC_TEMP.TXT")));
    OptionControls centred = controls;
    centred.valuePlace = 0;
    EXPECT_EQ(preview.AnswerBytes(centred) != preview.AnswerBytes(controls), row.isPlaced);
    const PreviewResult result = preview.Compute(controls);
    EXPECT_EQ(result.message, u"");
    ASSERT_TRUE(result.scene.has_value());
    EXPECT_EQ(SceneToSvg(WholeScene(result)), drawn.out);
  }
}

// The preview's state is its own: computing again, after other options, gives the same picture.
TEST(DimensionPreview, LeavesNoTraceFromOneChangeToTheNext) {
  Preview preview(ExampleBytes());
  const OptionControls first = ControlsOf({u"TextKind=3", u"Overshoot=50"});
  const std::string before = SceneToSvg(WholeScene(preview.Compute(first)));
  const std::optional<std::string> bytes = preview.AnswerBytes(first);
  ASSERT_TRUE(preview.Compute(ControlsOf({u"TextKind=3", u"Overshoot=0"})).scene.has_value());
  ASSERT_TRUE(preview.Compute(ControlsOf({u"TextKind=3", u"DimObject=1"})).scene.has_value());
  EXPECT_EQ(SceneToSvg(WholeScene(preview.Compute(first))), before);
  EXPECT_EQ(preview.AnswerBytes(first), bytes);
}

// Where OK stops with a message, the preview holds that message and no picture: each check in
// OK's order (the earlier of two failing checks), the prefix or suffix the answer's code page
// cannot hold, and each refusal of the selection.
TEST(DimensionPreview, ShowsTheMessageOkWouldShow) {
  const std::string example = ExampleBytes();
  const std::string noAttribute =
      HostFile({u"hs 1", u"lg0", u"hp2 50 0", u"hp3 25 120", u"0 0 0 100"});
  const std::string zeroLength =
      HostFile({u"hs 1", u"lg0", u"hp2 0 50", u"hp3 25 120", u"z3", u"0 0 0 100"});
  const std::string noLine = HostFile({u"lg0", u"hp2 50 0", u"hp3 25 120", u"ci 0 0 5"});
  const std::string scalesOfZero = HostFile({u"hs 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", u"lg0",
                                             u"hp2 50 0", u"hp3 25 120", u"z3", u"0 0 0 100"});
  const std::u16string kUnreadable = u"JWC_TEMP.TXT を読み込めませんので作図出来ません";
  const struct {
    const char* name;
    std::optional<std::string> host;
    Sets sets;
    std::u16string message;
    // For a state that no stored value gives: a radio group without a chosen button.
    void (*adjust)(OptionControls&) = nullptr;
  } cases[] = {
      {"start mark",
       example,
       {u"TextKind=3", u"StartMark=12"},
       u"始点側の端点・矢印を指定して下さい"},
      {"end mark", example, {u"TextKind=3", u"EndMark=12"}, u"終点側の端点・矢印を指定して下さい"},
      {"mark scale",
       example,
       {u"TextKind=3", u"MarkScale=0"},
       u"端点（点マーカ）の倍率を指定して下さい"},
      {"arrow length", example, {u"TextKind=3", u"ArrowLen=1000.5"}, u"矢印の長さを入力して下さい"},
      {"arrow angle", example, {u"TextKind=3", u"ArrowAngle=180"}, u"矢印の角度を入力して下さい"},
      {"no text style, and a later check fails",
       example,
       {u"Precision=9"},
       u"寸法値の文字種類を指定して下さい"},
      {"precision", example, {u"TextKind=3", u"Precision=9"}, u"寸法値の精度を指定して下さい"},
      {"rounding", example, {u"TextKind=3", u"Rounding=3"}, u"寸法値の丸め方法を指定して下さい"},
      {"zero show",
       example,
       {u"TextKind=3"},
       u"寸法値の小数点以下０表示を無しか有りか指定して下さい",
       [](OptionControls& c) { c.zeroShow = -1; }},
      {"unit kind",
       example,
       {u"TextKind=3"},
       u"寸法値の単位をmmかｍか指定して下さい",
       [](OptionControls& c) { c.unitKind = -1; }},
      {"point gap",
       example,
       {u"TextKind=3", u"PointGap=-0.1"},
       u"計測点と寸法補助線の距離\u3000を入力して下さい"},
      {"overshoot",
       example,
       {u"TextKind=3", u"Overshoot=-1"},
       u"寸法補助線のはみ出し距離\u3000を入力して下さい"},
      {"reverse overhang",
       example,
       {u"TextKind=3", u"ReverseOverhang=-2"},
       u"逆矢印の寸法はみだし距離\u3000を入力して下さい"},
      {"value place",
       example,
       {u"TextKind=3"},
       u"寸法値の位置を指定して下さい",
       [](OptionControls& c) { c.valuePlace = 3; }},
      {"the earlier of two",
       example,
       {u"TextKind=3", u"ArrowAngle=0", u"ArrowLen=0"},
       u"矢印の長さを入力して下さい"},
      {"a character the code page cannot hold",
       example,
       {u"TextKind=3", u"Suffix=\U0001F600"},
       u"接頭文字・接尾文字に作図出来ない文字が含まれています"},
      {"a check before the unreadable file", std::nullopt, {}, u"寸法値の文字種類を指定して下さい"},
      {"an unreadable file", std::nullopt, {u"TextKind=3"}, kUnreadable},
      {"bytes the code page rejects",
       ReadBytes(DataPath("reader/invalid_cp932.txt")),
       {u"TextKind=3"},
       kUnreadable},
      {"no line", noLine, {u"TextKind=3"}, u"寸法補助線が選択されていませんので作図出来ません"},
      {"no dimension attribute",
       noAttribute,
       {u"TextKind=3"},
       u"指定した線分に寸法属性がありません（寸法補助線ではない可能性が高い）ので作図出来ません"},
      {"a length of 0", zeroLength, {u"TextKind=3"}, u"寸法が「0」になりますので作図出来ません"},
      {"numbers not finite",
       scalesOfZero,
       {u"TextKind=3"},
       u"座標を計算出来ませんので作図出来ません"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Preview preview(row.host);
    OptionControls controls = ControlsOf(row.sets);
    if (row.adjust != nullptr) row.adjust(controls);
    const PreviewResult result = preview.Compute(controls);
    EXPECT_EQ(result.message, row.message);
    EXPECT_FALSE(result.scene.has_value());
    EXPECT_FALSE(preview.AnswerBytes(controls).has_value());
  }
}

// A UTF-8 answer holds any character, so the code page's check does not apply to it.
TEST(DimensionPreview, AUtf8AnswerHoldsWhatTheCodePageCannot) {
  Preview preview(ExampleInUtf8());
  const PreviewResult result = preview.Compute(ControlsOf({u"TextKind=3", u"Suffix=\U0001F600"}));
  EXPECT_EQ(result.message, u"");
  EXPECT_TRUE(result.scene.has_value());
}

// A host's file dense with lines and texts in the frame is shown as far as the panel can tell
// its entities apart: every cell of the frame where the host draws a line holds a line shown, in
// the host's order, and every coarser cell where a text stands holds a text shown; far fewer are
// shown than there are. A file of a few entities is shown whole (FramesTheDimension).
TEST(DimensionPreview, ShowsADenseHostAsFarAsThePanelCanTellItApart) {
  std::string host = ExampleBytes();
  host += "lg0\r\nly3\r\n";
  uint32_t seed = 7;
  auto next = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
  };
  constexpr int kLines = 20000, kTexts = 3000;
  for (int i = 0; i < kLines; ++i) {
    const int x = next(4000) - 500, y = next(1000) + 5500;
    host += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + next(60) - 30) +
            " " + std::to_string(y + next(60) - 30) + "\r\n";
  }
  for (int i = 0; i < kTexts; ++i) {
    host += "ch " + std::to_string(next(4000) - 500) + " " + std::to_string(next(1000) + 5500) +
            " 1 0 \"W" + std::to_string(i) + "\r\n";
  }
  Preview preview(host);
  const PreviewResult result = preview.Compute(ControlsOf({u"TextKind=2"}));
  ASSERT_TRUE(result.scene.has_value()) << Utf16ToUtf8(result.message);
  ASSERT_TRUE(result.before != nullptr);
  const Scene& all = *result.before;
  const Scene& shown = result.beforeInFrame;
  EXPECT_LT(shown.lines.size(), static_cast<size_t>(kLines) / 2);
  EXPECT_LE(shown.texts.size(), static_cast<size_t>(kTextCells * kTextCells));
  EXPECT_GT(shown.texts.size(), 10u);
  const SheetFrame& f = result.frame;
  auto cellsOf = [&](int along) {
    const double cell = std::max(f.width, f.height) / along;
    return [&f, cell](ScenePoint p) -> long {
      const double c = std::floor((p.x - f.left) / cell), r = std::floor((f.top - p.y) / cell);
      if (c < 0 || r < 0 || p.x > f.left + f.width || p.y < f.top - f.height) return -1;
      return static_cast<long>(r) * 100000 + static_cast<long>(c);
    };
  };
  // The cells along a line, at steps of a quarter cell.
  auto along = [&](const ScenePolyline& l, const auto& cellOf, std::set<long>& cells) {
    const ScenePoint a = l.points[0], b = l.points[1];
    const double cell = std::max(f.width, f.height) / kHostCells;
    const int steps = static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / (cell / 4)));
    for (int k = 0; k <= steps; ++k) {
      const double t = steps == 0 ? 0 : static_cast<double>(k) / steps;
      const long at = cellOf({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      if (at >= 0) cells.insert(at);
    }
  };
  const auto lineCell = cellsOf(kHostCells);
  std::set<long> covered;
  int32_t last = -1;
  for (const ScenePolyline& l : shown.lines) {
    EXPECT_GT(l.source.index, last);
    last = l.source.index;
    along(l, lineCell, covered);
  }
  // Every cell a host's line meets holds a line shown, or its neighbour does where the line only
  // grazes it.
  size_t missing = 0, grazed = 0;
  for (const ScenePolyline& l : all.lines) {
    std::set<long> cells;
    along(l, lineCell, cells);
    for (long c : cells) {
      if (covered.count(c) != 0) continue;
      ++grazed;
      bool isNear = false;
      for (long d : {-100001L, -100000L, -99999L, -1L, 1L, 99999L, 100000L, 100001L})
        isNear = isNear || covered.count(c + d) != 0;
      missing += isNear ? 0 : 1;
    }
  }
  EXPECT_EQ(missing, 0u);
  EXPECT_LT(grazed, covered.size() / 20);
  const auto textCell = cellsOf(kTextCells);
  std::set<long> texts;
  for (const SceneText& t : shown.texts) {
    SceneBounds b;
    ASSERT_TRUE(BoundsOf(t, b));
    const double cell = std::max(f.width, f.height) / kTextCells;
    for (double y = b.minY; y <= b.maxY + cell; y += cell / 2) {
      for (double x = b.minX; x <= b.maxX + cell; x += cell / 2) {
        const long at = textCell({std::min(x, b.maxX), std::min(y, b.maxY)});
        if (at >= 0) texts.insert(at);
      }
    }
  }
  for (const SceneText& t : all.texts) {
    SceneBounds b;
    ASSERT_TRUE(BoundsOf(t, b));
    const long at = textCell({(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2});
    if (at >= 0) {
      EXPECT_EQ(texts.count(at), 1u);
    }
  }
}

// The preview frames the dimension, not the selection: on a short dimension at 1:100 the value
// stands tall enough to read and the dimension line spans much of the panel, and a long one at
// 1:1 still fits whole. The extension lines reach beyond the frame, where the panel cuts them.
TEST(DimensionPreview, FramesTheDimension) {
  constexpr int kWidth = 292, kHeight = 340, kDpi = 96;
  const struct {
    const char* name;
    std::string host;
    Sets sets;
    double minTextPixels;
  } cases[] = {
      {"300 mm at 1:100",
       HostFile({u"hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100", u"lg0",
                 u"hp2 300 0", u"hp3 150 600", u"z3", u"0 0 0 2000", u"ci 90000 90000 50"}),
       {u"TextKind=2", u"Precision=0"},
       12.5},
      {"3 m at 1:1",
       HostFile({u"hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", u"lg0", u"hp2 3000 0", u"hp3 1500 600",
                 u"z3", u"0 0 0 2000"}),
       {u"TextKind=2", u"Precision=0"},
       12},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Preview preview(row.host);
    const PreviewResult result = preview.Compute(ControlsOf(row.sets));
    ASSERT_TRUE(result.scene.has_value()) << Utf16ToUtf8(result.message);
    const PanelFit fit = FitToPanel(result.frame, kWidth, kHeight, kDpi);
    // On a long dimension the value and the marks are shown enlarged.
    const Scene& shown = result.enlarged ? *result.enlarged : *result.scene;
    SceneBounds dimension;
    ASSERT_TRUE(DimensionBounds(shown, AnswerLines{{0, 1}, {2}}, dimension));
    // The whole dimension stands inside the panel.
    EXPECT_GE(fit.PixelX(dimension.minX), 0);
    EXPECT_LE(fit.PixelX(dimension.maxX), kWidth);
    EXPECT_GE(fit.PixelY(dimension.maxY), 0);
    EXPECT_LE(fit.PixelY(dimension.minY), kHeight);
    // The value text, and the dimension line along x.
    ASSERT_EQ(shown.texts.size(), 1u + 2 * 1u);
    const SceneText& value = shown.texts[0];
    EXPECT_GE(value.height * fit.k, row.minTextPixels);
    // The extension lines are left out of the frame: on the short dimension they reach beyond it.
    const ScenePolyline& selected = result.scene->lines[0];
    if (row.minTextPixels > 12) {
      EXPECT_LT(fit.PixelY(selected.points[1].y), 0);
      // The host's circle far off is not among what the panel draws.
      ASSERT_TRUE(result.before != nullptr);
      EXPECT_EQ(result.before->arcs.size(), 1u);
      EXPECT_TRUE(result.beforeInFrame.arcs.empty());
      EXPECT_EQ(result.beforeInFrame.lines.size(), 1u);
    }
    EXPECT_EQ(result.scaleNote, row.minTextPixels > 12 ? u"縮尺 1/100" : u"縮尺 1/1");
  }
}

// A chain is framed on all its segments, and the band below says what it draws and leaves out.
TEST(DimensionPreview, FramesEverySegmentOfAChain) {
  Preview preview(ChainExample());
  const PreviewResult result = preview.Compute(ControlsOf({u"TextKind=2", u"ValuePlace=1"}));
  ASSERT_TRUE(result.scene.has_value()) << Utf16ToUtf8(result.message);
  // The dimension lines run along y 6000 from the selected line to the last point, 6000.
  EXPECT_LT(result.frame.left, 0);
  EXPECT_GT(result.frame.left + result.frame.width, 6000);
  EXPECT_GT(result.frame.top, 6000);
  EXPECT_EQ(result.notes, (std::vector<std::u16string>{u"直列寸法 4 区間を作図します",
                                                       u"寸法補助線上の計測点 1 つを除きます",
                                                       u"同じ位置の計測点 1 つを除きます"}));
  // A single dimension says nothing of chains.
  Preview single(ExampleBytes());
  EXPECT_TRUE(single.Compute(ControlsOf({u"TextKind=2"})).notes.empty());
}

// In a chain each mark grows about the end of the segment it stands at, not another's.
TEST(DimensionPreview, EnlargesEachMarkOfAChainAboutItsOwnEnd) {
  const ScenePen pen{0, 1, {}};
  Scene answer;
  answer.lines = {
      {{{0, 0}, {100, 0}}, false, pen, Tone::Drawn, {1, 0}},    // the first dimension line
      {{{100, 0}, {97, 1}}, false, pen, Tone::Drawn, {1, 1}},   // its arrow at 100
      {{{100, 0}, {300, 0}}, false, pen, Tone::Drawn, {1, 2}},  // the second dimension line
      {{{300, 0}, {297, 1}}, false, pen, Tone::Drawn, {1, 3}},  // its arrow at 300
  };
  const Scene enlarged = EnlargeMarks(answer, AnswerLines{{}, {0, 2}}, 5);
  EXPECT_DOUBLE_EQ(enlarged.lines[1].points[0].x, 100);
  EXPECT_DOUBLE_EQ(enlarged.lines[1].points[1].x, 85);
  EXPECT_DOUBLE_EQ(enlarged.lines[3].points[0].x, 300);
  EXPECT_DOUBLE_EQ(enlarged.lines[3].points[1].x, 285);
  EXPECT_DOUBLE_EQ(enlarged.lines[2].points[1].x, 300);
}

// Enlarged, each mark grows about the end of the dimension line it stands at and the value about
// the point of the line below its middle, its gap growing with it; the dimension line, the
// extension lines and the indicated points stay.
TEST(DimensionPreview, EnlargesMarksAboutTheLinesEndsAndTheValueAboveTheLine) {
  const ScenePen pen{0, 1, {}};
  Scene answer;
  answer.lines = {
      {{{0, -20}, {0, 30}}, false, pen, Tone::Drawn, {1, 0}},   // the selected line
      {{{0, 0}, {100, 0}}, false, pen, Tone::Drawn, {1, 1}},    // the dimension line
      {{{0, 0}, {3, 1}}, false, pen, Tone::Drawn, {1, 2}},      // an arrow at the start
      {{{100, 0}, {97, -1}}, false, pen, Tone::Drawn, {1, 3}},  // an arrow at the end
      {{{60, 60}, {62, 62}}, false, pen, Tone::Guide, {0, 2}},  // an indicated point
  };
  SceneText value;
  value.origin = {48, 1};
  value.width = 4;
  value.height = 2;
  value.text = u"1";
  value.source = {2, 0};
  answer.texts.push_back(value);
  const Scene enlarged = EnlargeMarks(answer, AnswerLines{{0}, {1}}, 5);
  auto points = [&](size_t i) { return enlarged.lines[i].points; };
  auto expectPoints = [](const std::vector<ScenePoint>& got, std::vector<ScenePoint> expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_DOUBLE_EQ(got[i].x, expected[i].x);
      EXPECT_DOUBLE_EQ(got[i].y, expected[i].y);
    }
  };
  expectPoints(points(0), {{0, -20}, {0, 30}});
  expectPoints(points(1), {{0, 0}, {100, 0}});
  expectPoints(points(2), {{0, 0}, {15, 5}});
  expectPoints(points(3), {{100, 0}, {85, -5}});
  expectPoints(points(4), {{60, 60}, {62, 62}});
  const SceneText& grown = enlarged.texts[0];
  EXPECT_DOUBLE_EQ(grown.height, 10);
  EXPECT_DOUBLE_EQ(grown.width, 20);
  EXPECT_DOUBLE_EQ(grown.origin.x + grown.width / 2, 50);
  // The gap of 1 below the value is 5 now.
  EXPECT_DOUBLE_EQ(grown.origin.y, 5);
}

// The distance from a segment to a convex quadrilateral; 0 when they meet.
double DistanceToBox(ScenePoint a, ScenePoint b, const std::vector<ScenePoint>& box) {
  auto pointToSegment = [](ScenePoint p, ScenePoint s, ScenePoint e) {
    const double dx = e.x - s.x, dy = e.y - s.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - s.x) * dx + (p.y - s.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (s.x + t * dx), p.y - (s.y + t * dy));
  };
  auto cross = [](ScenePoint o, ScenePoint p, ScenePoint q) {
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
  };
  double nearest = 1e300;
  for (size_t i = 0; i < box.size(); ++i) {
    const ScenePoint s = box[i], e = box[(i + 1) % box.size()];
    const double c1 = cross(s, e, a), c2 = cross(s, e, b);
    const double c3 = cross(a, b, s), c4 = cross(a, b, e);
    if (((c1 > 0) != (c2 > 0)) && ((c3 > 0) != (c4 > 0))) return 0;
    nearest = std::min({nearest, pointToSegment(a, s, e), pointToSegment(b, s, e),
                        pointToSegment(s, a, b), pointToSegment(e, a, b)});
  }
  return nearest;
}

// A value grows only as far as it stays clear of what it stands clear of in the answer: the
// extension lines and the next segment's value; the marks grow only as far as they stay clear of
// the value; where it meets something in the answer already, that does not hold it back. Its gap
// grows by the whole factor, and below the line it stays below.
TEST(DimensionPreview, GrowsAValueOnlyAsFarAsItStaysClear) {
  const ScenePen pen{0, 1, {}};
  auto line = [&](ScenePoint a, ScenePoint b, int32_t index) {
    return ScenePolyline{{a, b}, false, pen, Tone::Drawn, {1, index}};
  };
  auto text = [](ScenePoint origin, double width, int32_t index) {
    SceneText t;
    t.origin = origin;
    t.width = width;
    t.height = 2;
    t.text = u"100";
    t.source = {2, index};
    return t;
  };
  const struct {
    const char* name;
    std::vector<ScenePolyline> lines;
    std::vector<SceneText> texts;
    AnswerLines roles;
    double height;  // of the first value once grown
  } cases[] = {
      // The value [0, 100] x [5, 15] would meet the arrows grown to (15, 5): they grow less.
      {"the arrows",
       {line({0, 0}, {100, 0}, 0), line({0, 0}, {3, 1}, 1), line({100, 0}, {97, 1}, 2)},
       {text({40, 1}, 20, 0)},
       {{}, {0}},
       10},
      {"an arrow the value meets already",
       {line({0, 0}, {100, 0}, 0), line({40, 0}, {43, 2}, 1)},
       {text({40, 1}, 20, 0)},
       {{}, {0}},
       10},
      // An extension line at 70 stays: the value's right edge 50 + 5f reaches it at 4.
      {"an extension line",
       {line({0, 0}, {100, 0}, 0), line({70, -5}, {70, 20}, 1)},
       {text({45, 1}, 10, 0)},
       {{1}, {0}},
       8},
      // Two values of a chain, each grown about its own foot, 50 + 10f and 120 - 10f meet at 3.5.
      {"the next value",
       {line({0, 0}, {100, 0}, 0), line({100, 0}, {170, 0}, 1)},
       {text({40, 1}, 20, 0), text({110, 1}, 20, 1)},
       {{}, {0, 1}},
       7},
      {"below the line",
       {line({100, 0}, {0, 0}, 0)},
       {[&] {
         SceneText t = text({60, -1}, 20, 0);
         t.dir = {-1, 0};
         return t;
       }()},
       {{}, {0}},
       10},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Scene answer;
    answer.lines = row.lines;
    answer.texts = row.texts;
    const Scene enlarged = EnlargeMarks(answer, row.roles, 5);
    const SceneText& grown = enlarged.texts[0];
    EXPECT_NEAR(grown.height, row.height, 1e-6);
    // It keeps its side of the line, its gap grown by the whole factor.
    const SceneText& was = answer.texts[0];
    EXPECT_NEAR(grown.origin.y, 5 * was.origin.y, 1e-9);
    // Nothing clear of a value in the answer meets it grown.
    for (size_t t = 0; t < answer.texts.size(); ++t) {
      std::vector<ScenePoint> box = PanelTextOf(enlarged.texts[t], PanelFit{}).Corners();
      std::vector<ScenePoint> written = PanelTextOf(answer.texts[t], PanelFit{}).Corners();
      // Both in the panel's pixels of one pixel a unit.
      auto pixel = [](ScenePoint p) {
        return ScenePoint{PanelFit{}.PixelX(p.x), PanelFit{}.PixelY(p.y)};
      };
      for (size_t l = 0; l < answer.lines.size(); ++l) {
        const auto& a = answer.lines[l].points;
        const auto& e = enlarged.lines[l].points;
        if (DistanceToBox(pixel(a[0]), pixel(a[1]), written) > 0) {
          EXPECT_GT(DistanceToBox(pixel(e[0]), pixel(e[1]), box), 0) << l;
        }
      }
    }
    // and its middle along the line.
    EXPECT_NEAR(grown.origin.x + grown.dir.x * grown.width / 2,
                was.origin.x + was.dir.x * was.width / 2, 1e-6);
  }
}

// The band's font as the sweep measures it: half-width characters half of 13 pixels at 96 dpi.
TextWidths BandWidths(int dpi) {
  return [dpi](std::u16string_view text) { return EstimateTextWidth(text, 13.0 * dpi / 96, 0); };
}

// At every size the panel shows the value above its dimension line, clear of it by whole pixels,
// drawn no wider than its box, and the scale note whole with a bar it can show.
TEST(DimensionPreview, SweepOfSizesKeepsTheValueClearAndTheScaleWhole) {
  const struct {
    const char* length;
    int scale;
  } sizes[] = {{"300", 100},  {"600", 100},   {"3000", 100},  {"6000", 100},
               {"9000", 100}, {"12000", 100}, {"30000", 100}, {"3000", 1}};
  const struct {
    const char* name;
    Sets sets;
  } texts[] = {
      {"short", {u"TextKind=2", u"Precision=0"}},
      {"long",
       {u"TextKind=2", u"Precision=3", u"ZeroShow=1", u"UnitKind=0", u"AddUnit=1", u"Prefix=W=",
        u"Suffix=(typ.)"}},
  };
  const struct { int dpi, width, height; } panels[] = {{96, 292, 354}, {192, 584, 708}};
  for (const auto& size : sizes) {
    std::u16string scales = u"hs";
    for (int g = 0; g < 16; ++g) scales += size.scale == 1 ? u" 1" : u" 100";
    const std::u16string length = AnsiToUtf16(size.length).value_or(u"");
    const std::string host =
        HostFile({scales, u"lg0", u"hp2 " + length + u" 0", u"hp3 0 600", u"z3", u"0 0 0 2000"});
    Preview preview(host);
    for (const auto& text : texts) {
      for (int place = 0; place <= 2; ++place) {
        OptionControls controls = ControlsOf(text.sets);
        controls.valuePlace = place;
        const PreviewResult result = preview.Compute(controls);
        const std::vector<int32_t> dimensionLines = preview.DimensionLines(controls);
        for (const auto& panel : panels) {
          SCOPED_TRACE(std::string(size.length) + " at 1:" + std::to_string(size.scale) + ", " +
                       text.name + ", place " + std::to_string(place) + ", " +
                       std::to_string(panel.dpi) + " dpi");
          ASSERT_TRUE(result.scene.has_value()) << Utf16ToUtf8(result.message);
          // The band takes two lines of the picture's height at most.
          const PanelFit fit =
              FitToPanel(result.frame, panel.width, panel.height - 60 * panel.dpi / 96, panel.dpi);
          const Scene& shown = result.enlarged ? *result.enlarged : *result.scene;
          int values = 0;
          for (size_t v = 0; v < shown.texts.size(); ++v) {
            const SceneText& value = shown.texts[v];
            if (value.tone != Tone::Drawn) continue;
            ++values;
            const PanelText laid = PanelTextOf(value, fit);
            const std::vector<ScenePoint> box = laid.Corners();
            int lines = 0;
            for (const ScenePolyline& l : shown.lines) {
              const bool isDimension =
                  l.source.kind == 1 &&
                  std::binary_search(dimensionLines.begin(), dimensionLines.end(), l.source.index);
              if (!isDimension || l.points.size() != 2) continue;
              ++lines;
              const ScenePoint a{fit.PixelX(l.points[0].x), fit.PixelY(l.points[0].y)};
              const ScenePoint b{fit.PixelX(l.points[1].x), fit.PixelY(l.points[1].y)};
              // The line's pixels reach half its stroke and one more from its middle; the
              // value's half a pixel beyond its box.
              const double reach = fit.StrokePixels(l.pen, l.tone) / 2 + 1;
              EXPECT_GT(DistanceToBox(a, b, box), reach + 0.5);
              // Above the line, by at least the written gap grown with the value.
              const SceneText& written = result.scene->texts[v];
              const double gap = written.origin.y - l.points[0].y;
              EXPECT_GE((value.origin.y - l.points[0].y) / value.height,
                        gap / written.height - 1e-9);
            }
            EXPECT_EQ(lines, 1);
            // Drawn into its box: the runs fill it and no more.
            double drawn = 0;
            for (const PanelTextRun& run : laid.runs)
              drawn = std::max(drawn, run.offset + run.width);
            EXPECT_LE(drawn, value.width * fit.k + 1);
            EXPECT_NEAR(laid.width, value.width * fit.k, 1e-9);
          }
          EXPECT_EQ(values, 1);
          // The scale note is whole, and the bar's words name the bar it draws.
          const std::u16string scale = size.scale == 1 ? u"縮尺 1/1" : u"縮尺 1/100";
          EXPECT_EQ(result.scaleNote, scale);
          const TextWidths widths = BandWidths(panel.dpi);
          const ScaleNotePlan plan =
              PlanScaleNote(result.scaleNote, panel.width, panel.dpi, widths);
          const double inset = 6.0 * panel.dpi / 96;
          EXPECT_LE(plan.scaleX + widths(result.scaleNote), panel.width - inset);
          const ScaleBar bar = ChooseScaleBar(plan, std::abs(result.frame.paper) * fit.k);
          // At 1:1 a span of metres leaves 10 mm of paper too short to see: no bar, no words.
          EXPECT_EQ(bar.millimetres == 0, size.scale == 1);
          EXPECT_NEAR(bar.length, bar.millimetres * std::abs(result.frame.paper) * fit.k, 1e-9);
          EXPECT_EQ(bar.words, bar.millimetres == 0 ? u"" : ScaleBarWords(bar.millimetres));
          EXPECT_LE(plan.barX + bar.length + plan.gap + widths(bar.words), panel.width - inset);
          if (plan.barLine == 0) {
            EXPECT_GE(plan.barX, plan.scaleX + widths(result.scaleNote));
          }
        }
      }
    }
  }
}

// Enlarged, a chain's values stay above their dimension lines, clear of them by whole pixels, and
// clear of each other where the answer holds them apart: a long chain at 1:100 with a narrow
// segment, each value's place.
TEST(DimensionPreview, KeepsAChainsValuesClearWhenEnlarged) {
  std::u16string scales = u"hs";
  for (int g = 0; g < 16; ++g) scales += u" 100";
  const std::string host = HostFile({scales, u"lg0", u"hp2 3000 0", u"hp3 0 600", u"hp4 12000 0",
                                     u"hp5 12300 0", u"hp6 30000 0", u"z3", u"0 0 0 2000"});
  Preview preview(host);
  for (int place = 0; place <= 2; ++place) {
    OptionControls controls = ControlsOf({u"TextKind=2", u"Precision=0"});
    controls.valuePlace = place;
    const PreviewResult result = preview.Compute(controls);
    ASSERT_TRUE(result.scene.has_value()) << Utf16ToUtf8(result.message);
    ASSERT_TRUE(result.enlarged.has_value());
    const std::vector<int32_t> dimensionLines = preview.DimensionLines(controls);
    ASSERT_EQ(dimensionLines.size(), 4u);
    for (const int dpi : {96, 192}) {
      SCOPED_TRACE("place " + std::to_string(place) + ", " + std::to_string(dpi) + " dpi");
      const PanelFit fit = FitToPanel(result.frame, 292 * dpi / 96, (354 - 60) * dpi / 96, dpi);
      std::vector<std::vector<ScenePoint>> boxes, written;
      for (size_t v = 0; v < result.enlarged->texts.size(); ++v) {
        if (result.enlarged->texts[v].tone != Tone::Drawn) continue;
        boxes.push_back(PanelTextOf(result.enlarged->texts[v], fit).Corners());
        written.push_back(PanelTextOf(result.scene->texts[v], fit).Corners());
      }
      ASSERT_EQ(boxes.size(), 4u);
      for (const ScenePolyline& l : result.enlarged->lines) {
        if (l.source.kind != 1 ||
            !std::binary_search(dimensionLines.begin(), dimensionLines.end(), l.source.index))
          continue;
        const ScenePoint a{fit.PixelX(l.points[0].x), fit.PixelY(l.points[0].y)};
        const ScenePoint b{fit.PixelX(l.points[1].x), fit.PixelY(l.points[1].y)};
        for (const auto& box : boxes) {
          EXPECT_GT(DistanceToBox(a, b, box), fit.StrokePixels(l.pen, l.tone) / 2 + 1.5);
        }
      }
      auto apart = [](const std::vector<ScenePoint>& p, const std::vector<ScenePoint>& q) {
        double nearest = 1e300;
        for (size_t i = 0; i < p.size(); ++i)
          nearest = std::min(nearest, DistanceToBox(p[i], p[(i + 1) % p.size()], q));
        return nearest > 0;
      };
      for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
          if (apart(written[i], written[j])) {
            EXPECT_TRUE(apart(boxes[i], boxes[j])) << i << " " << j;
          }
        }
      }
    }
  }
}

// The bar is the longest of 10, 5, 2 and 1 mm that fits beside the scale, or on a line of its own
// when the scale leaves no room; none when even 1 mm is too long, and its words name its length.
TEST(DimensionPreview, ChoosesTheScaleBarThatFits) {
  const TextWidths widths = BandWidths(96);
  const ScaleNotePlan plan = PlanScaleNote(u"縮尺 1/100", 292, 96, widths);
  EXPECT_EQ(plan.lines, 1);
  EXPECT_EQ(plan.barLine, 0);
  // Pixels per millimetre as shares of the room for the bar.
  const double room = plan.barRoom;
  const struct {
    double pixelsPerMillimetre;
    int millimetres;
  } cases[] = {{0.5, 10},
               {room / 10 * 0.99, 10},
               {room / 10 * 1.01, 5},
               {room / 5 * 1.01, 2},
               {room / 2 * 1.01, 1},
               {room * 1.01, 0},
               {0.1, 0}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.pixelsPerMillimetre);
    const ScaleBar bar = ChooseScaleBar(plan, row.pixelsPerMillimetre);
    EXPECT_EQ(bar.millimetres, row.millimetres);
    EXPECT_LE(bar.length, plan.barRoom);
    EXPECT_EQ(bar.words, row.millimetres == 0 ? u"" : ScaleBarWords(row.millimetres));
  }
  EXPECT_EQ(ScaleBarWords(5), u"用紙上 5mm");
  // A scale too long to leave room beside it puts the bar below.
  const ScaleNotePlan below = PlanScaleNote(u"縮尺 1/0.333333333333333333", 180, 96, widths);
  EXPECT_EQ(below.lines, 2);
  EXPECT_EQ(below.barLine, 1);
  EXPECT_GT(below.barRoom, 0);
}

// The value's box is shared among its runs as the answer's estimate counts them: a full-width
// character twice a half-width one.
TEST(DimensionPreview, SharesTheValuesBoxAmongItsRuns) {
  SceneText t;
  t.origin = {10, 10};
  t.width = 80;
  t.height = 10;
  t.text = u"W=３０mm";  // 2 half, 2 full, 2 half: 1 + 2 + 1 of 4 units
  PanelFit fit;
  fit.k = 2;
  const PanelText laid = PanelTextOf(t, fit);
  ASSERT_EQ(laid.runs.size(), 3u);
  EXPECT_EQ(laid.runs[1].text, u"３０");
  EXPECT_DOUBLE_EQ(laid.runs[0].width, 40);
  EXPECT_DOUBLE_EQ(laid.runs[1].offset, 40);
  EXPECT_DOUBLE_EQ(laid.runs[1].width, 80);
  EXPECT_DOUBLE_EQ(laid.runs[2].offset + laid.runs[2].width, 160);
  EXPECT_DOUBLE_EQ(laid.height, 20);
}

}  // namespace
}  // namespace dimline
