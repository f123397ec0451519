#include "view/sheet_frame.h"

#include <algorithm>
#include <cmath>

#include "view/scene_limits.h"

namespace dimline {

double SheetFrame::PenPixels(double k) const { return std::clamp(k * paper, 2.0, 8.0) / paper; }

SheetFrame SheetAround(const SceneBounds& b, double paper) {
  const double w = std::max(b.maxX - b.minX, paper);
  const double h = std::max(b.maxY - b.minY, paper);
  const double margin = std::max(0.06 * std::max(w, h), 4 * paper);
  SheetFrame frame;
  frame.paper = paper;
  frame.left = b.minX - margin;
  frame.top = b.maxY + margin;
  frame.width = w + 2 * margin;
  frame.height = h + 2 * margin;
  return frame;
}

SheetFrame SheetOf(const Scene& scene) {
  const double paper =
      std::isfinite(scene.paper) && std::abs(scene.paper) <= kSheetLimit ? scene.paper : 1;
  SceneBounds b;
  auto fits = [](double span) { return std::isfinite(span) && span <= 2 * kSheetLimit; };
  if (!BoundsOf(scene, b) || !fits(b.maxX - b.minX) || !fits(b.maxY - b.minY)) {
    b = {0, 0, 10 * paper, 10 * paper};
  }
  return SheetAround(b, paper);
}

}  // namespace dimline
