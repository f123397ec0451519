#include "view/panel_text.h"

#include <algorithm>
#include <cmath>

#include "io/number_write.h"
#include "util/geometry.h"
#include "util/text.h"

namespace dimline {

namespace {

// The resolution the pixel sizes below are given at.
constexpr double kBaseDpi = 96;
// The band's inset from the panel's edges, the room between the scale and the bar, and between
// the bar and its words; the least room for a bar beside the scale.
constexpr double kInsetPixels = 6;
constexpr double kSpacePixels = 8;
constexpr double kBarGapPixels = 4;
constexpr double kLeastBarRoomPixels = 24;
// The shortest bar worth drawing.
constexpr double kShortestBarPixels = 2;
constexpr int kBarLengths[] = {10, 5, 2, 1};

// A surrogate pair counts as one full-width character, as the estimate counts it.
bool IsHalf(std::u16string_view text, size_t i) { return IsHalfWidthUnit(text[i]); }

}  // namespace

std::vector<ScenePoint> PanelText::Corners() const {
  // Along the text and up from it, on a screen whose y points down.
  const ScenePoint along{std::cos(angle), -std::sin(angle)};
  const ScenePoint up{-std::sin(angle), -std::cos(angle)};
  const ScenePoint o = origin;
  return {o,
          {o.x + along.x * width, o.y + along.y * width},
          {o.x + along.x * width + up.x * height, o.y + along.y * width + up.y * height},
          {o.x + up.x * height, o.y + up.y * height}};
}

PanelText PanelTextOf(const SceneText& text, const PanelFit& fit) {
  PanelText out;
  out.origin = {fit.PixelX(text.origin.x), fit.PixelY(text.origin.y)};
  out.angle = std::atan2(text.dir.y, text.dir.x);
  out.height = text.height * fit.k;
  out.width = text.width * fit.k;
  // The estimate is the same sum of character widths with or without the spacing, each
  // character's share of it counted alike: a run's share of the box is its share of the sum.
  const double whole = EstimateTextWidth(text.text, 1, 0);
  if (!(whole > 0)) return out;
  double at = 0;
  size_t start = 0;
  const std::u16string_view all = text.text;
  while (start < all.size()) {
    const bool half = IsHalf(all, start);
    size_t end = start + 1;
    while (end < all.size() && IsHalf(all, end) == half) ++end;
    const std::u16string_view run = all.substr(start, end - start);
    const double share = EstimateTextWidth(run, 1, 0) / whole;
    out.runs.push_back(PanelTextRun{std::u16string(run), at * out.width, share * out.width});
    at += share;
    start = end;
  }
  return out;
}

std::u16string ScaleBarWords(int millimetres) {
  std::u16string words = u"用紙上 ";
  AppendInt(words, millimetres);
  words += u"mm";
  return words;
}

ScaleNotePlan PlanScaleNote(std::u16string_view scale, int width, int dpi,
                            const TextWidths& widths) {
  const double unit = (dpi > 0 ? dpi : kBaseDpi) / kBaseDpi;
  ScaleNotePlan plan;
  const double inset = kInsetPixels * unit;
  plan.scaleX = inset;
  plan.gap = kBarGapPixels * unit;
  const double words = widths(ScaleBarWords(10));
  const double right = width - inset;
  const double beside = inset + widths(scale) + kSpacePixels * unit;
  const double half = width / 2.0;
  if (right - beside - plan.gap - words >= kLeastBarRoomPixels * unit) {
    plan.barX = beside;
    plan.barRoom = std::min(right - beside - plan.gap - words, half);
    return plan;
  }
  plan.lines = 2;
  plan.barLine = 1;
  plan.barX = inset;
  plan.barRoom = std::max(0.0, std::min(right - inset - plan.gap - words, half));
  return plan;
}

ScaleBar ChooseScaleBar(const ScaleNotePlan& plan, double pixelsPerMillimetre) {
  ScaleBar bar;
  if (!(pixelsPerMillimetre > 0) || !std::isfinite(pixelsPerMillimetre)) return bar;
  for (int mm : kBarLengths) {
    const double length = mm * pixelsPerMillimetre;
    if (length > plan.barRoom) continue;
    if (length < kShortestBarPixels) break;
    bar.millimetres = mm;
    bar.length = length;
    bar.words = ScaleBarWords(mm);
    break;
  }
  return bar;
}

}  // namespace dimline
