// How the preview panel lays out texts in pixels: a value text drawn into the box the answer
// gives it, each run of half-width and of full-width characters into its own share of the box,
// as the answer's width estimate counts them (half-width characters half); and the band's scale
// note, which always names its scale and the length of the bar it draws.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "view/panel_fit.h"
#include "view/primitives.h"

namespace dimline {

// A run of characters of one width class and its share of the text's box, in pixels along the
// text from the box's start.
struct PanelTextRun {
  std::u16string text;
  double offset = 0;
  double width = 0;
};

// A text on the panel: its start (the bottom left of its box, on the baseline) in pixels, its
// direction on the screen (y down) as an angle in radians counter-clockwise as seen, the box's
// height and width in pixels, and its runs, which fill the box's width.
struct PanelText {
  ScenePoint origin;
  double angle = 0;
  double height = 0;
  double width = 0;
  std::vector<PanelTextRun> runs;

  // The box's corners in pixels: the bottom left, the bottom right, the top right, the top left.
  std::vector<ScenePoint> Corners() const;
};

PanelText PanelTextOf(const SceneText& text, const PanelFit& fit);

// The widths of texts in pixels, in the band's font.
using TextWidths = std::function<double(std::u16string_view)>;

// The scale note of the band below the picture: 「縮尺 1/N」 first, at the band's left, then a
// bar of 1, 2, 5 or 10 mm on paper, the longest that fits, with 「用紙上 Nmm」 after it; the bar
// and its words beside the scale when there is room, else on a line of their own below it.
// Without room for even the bar of 1 mm, or when 1 mm is too short to see, neither is shown.
struct ScaleNotePlan {
  int lines = 1;       // the lines the note takes: 1, or 2 with the bar below the scale
  double scaleX = 0;   // the left of 「縮尺 1/N」 in pixels
  double barX = 0;     // the bar's left end, on line barLine
  double barRoom = 0;  // the longest bar that fits, in pixels
  int barLine = 0;     // 0 beside the scale, 1 below it
  double gap = 0;      // between the bar and its words
};

ScaleNotePlan PlanScaleNote(std::u16string_view scale, int width, int dpi,
                            const TextWidths& widths);

// The bar chosen for a panel of `pixelsPerMillimetre` pixels per millimetre on paper: its length
// in millimetres (0 for none), in pixels, and its words.
struct ScaleBar {
  int millimetres = 0;
  double length = 0;
  std::u16string words;  // 「用紙上 5mm」
};

ScaleBar ChooseScaleBar(const ScaleNotePlan& plan, double pixelsPerMillimetre);

// The words of a bar of `millimetres` on paper.
std::u16string ScaleBarWords(int millimetres);

}  // namespace dimline
