// The sheet a picture of a scene is drawn on: the box of what the scene holds with a margin, and
// the pens' scale, so that jwcview's picture and the dialog's preview frame a drawing alike.
#pragma once

#include "view/primitives.h"

namespace dimline {

struct SheetFrame {
  double left = 0, top = 0;      // the sheet's top left corner, in scene units (y up)
  double width = 0, height = 0;  // the sheet's size, margin included, in scene units
  double paper = 1;  // scene units per millimetre on paper that size the margin and the pens

  double CentreX() const { return left + width / 2; }
  double CentreY() const { return top - height / 2; }
  // Pixels per scene unit of a pen's width on a sheet drawn at `k` pixels per scene unit: a
  // millimetre of pen on paper within what a screen can show.
  double PenPixels(double k) const;
};

// The sheet of the whole scene. A paper beyond the sheet's numbers cannot size the margin and the
// pens, and is taken as 1:1; an empty scene gets 10 mm of paper, and so does one that was not
// sifted (view/scene_limits.h) and spreads beyond what the sheet's numbers hold.
SheetFrame SheetOf(const Scene& scene);

// The sheet of `box` at `paper`: at least a millimetre of paper each way, and a margin of 6 % of
// the longer side, at least 4 mm of paper.
SheetFrame SheetAround(const SceneBounds& box, double paper);

}  // namespace dimline
