// How a scene is laid onto a panel of pixels, as the preview of the options dialog shows it: a
// sheet (view/sheet_frame.h, the one jwcview's picture is fitted to) fitted into the panel, the
// aspect kept, centred, y pointing down; pens in whole pixels that follow the screen's
// resolution, as the SVG writer keeps them within what a screen can show.
#pragma once

#include "view/primitives.h"
#include "view/sheet_frame.h"

namespace dimline {

struct PanelFit {
  double k = 1;                     // pixels per scene unit
  double centreX = 0, centreY = 0;  // the scene point shown at the panel's middle
  double middleX = 0, middleY = 0;  // the panel's middle, in pixels
  double penPx = 1;                 // pixels per scene unit of a pen's width
  double dpiScale = 1;              // the screen's dots per inch / 96

  double PixelX(double x) const { return middleX + (x - centreX) * k; }
  double PixelY(double y) const { return middleY + (centreY - y) * k; }
  // The stroke width of a pen in pixels, at least one pixel; wider for what lay there before.
  double StrokePixels(const ScenePen& pen, Tone tone) const;
};

// Fits the sheet into a panel of width x height pixels on a screen of `dpi` dots per inch.
PanelFit FitToPanel(const SheetFrame& sheet, int width, int height, int dpi);
// Fits the sheet of the whole scene (SheetOf).
PanelFit FitToPanel(const Scene& scene, int width, int height, int dpi);

}  // namespace dimline
