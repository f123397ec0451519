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

PanelFit FitToPanel(const SheetFrame& sheet, int width, int height, int dpi) {
  PanelFit fit;
  fit.dpiScale = dpi > 0 ? dpi / kBaseDpi : 1;
  const double edge = kEdgePixels * fit.dpiScale;
  const double roomX = std::max(1.0, width - 2 * edge);
  const double roomY = std::max(1.0, height - 2 * edge);
  fit.k = std::min(roomX / sheet.width, roomY / sheet.height);
  // Centred: the sheet's middle at the panel's middle.
  fit.centreX = sheet.CentreX();
  fit.centreY = sheet.CentreY();
  fit.middleX = width / 2.0;
  fit.middleY = height / 2.0;
  fit.penPx = sheet.PenPixels(fit.k);
  return fit;
}

PanelFit FitToPanel(const Scene& scene, int width, int height, int dpi) {
  return FitToPanel(SheetOf(scene), width, height, dpi);
}

}  // namespace dimline
