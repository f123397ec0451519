#include "view/panel_fit.h"

#include <algorithm>
#include <cmath>

#include "view/tones.h"

namespace dimline {

namespace {

// The resolution the pixel sizes below are given at.
constexpr double kBaseDpi = 96;
// Pixels kept free at each side of the panel, at kBaseDpi, beside the scene's own margin.
constexpr double kEdgePixels = 6;

}  // namespace

double PanelFit::StrokePixels(const ScenePen& pen, Tone tone) const {
  double width = std::clamp(pen.width * penPx, 0.8, 4.0);
  if (tone == Tone::Before) width += kBeforeWidening;
  return std::max(1.0, std::round(width * dpiScale));
}

PanelFit FitToPanel(const Scene& scene, int width, int height, int dpi) {
  PanelFit fit;
  fit.dpiScale = dpi > 0 ? dpi / kBaseDpi : 1;
  const double paper = std::isfinite(scene.paper) && scene.paper > 0 ? scene.paper : 1;
  SceneBounds b;
  if (!BoundsOf(scene, b) || !std::isfinite(b.maxX - b.minX) || !std::isfinite(b.maxY - b.minY)) {
    b = {0, 0, 10 * paper, 10 * paper};
  }
  const double w = std::max(b.maxX - b.minX, paper);
  const double h = std::max(b.maxY - b.minY, paper);
  // The same margin as the SVG writer's, so that the two pictures frame the drawing alike.
  const double margin = std::max(0.06 * std::max(w, h), 4 * paper);
  const double edge = kEdgePixels * fit.dpiScale;
  const double roomX = std::max(1.0, width - 2 * edge);
  const double roomY = std::max(1.0, height - 2 * edge);
  fit.k = std::min(roomX / (w + 2 * margin), roomY / (h + 2 * margin));
  // Centred: the scene's middle at the panel's middle.
  fit.centreX = (b.minX + b.maxX) / 2;
  fit.centreY = (b.minY + b.maxY) / 2;
  fit.middleX = width / 2.0;
  fit.middleY = height / 2.0;
  fit.penPx = std::clamp(fit.k * paper, 2.0, 8.0) / paper;
  return fit;
}

}  // namespace dimline
