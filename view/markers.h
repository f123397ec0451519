// The symbol drawn for each point-marker code. The host's exact shapes are not known here, so
// each is drawn simply, reaching inward from its point by the room that the dimension tool
// reserves for it along the dimension line (MarkerRoom, host/draw_rules.h; the marker points
// along its angle, its tip or centre at its point):
//   1, 11  open triangle, tip at the point, 7.5 mm long      6  the same triangle, filled
//   9      open arrow ">" of two strokes, 7.5 mm long
//   2      square 2.5 mm, centred                           5  the same square, filled
//   3, 4   circle 2.5 mm across, centred                    7  the same circle, filled
//   8      a wave across the point at 45 degrees, 5 mm   10  a stroke "/" at 45 degrees, 5 mm
//   other  a small cross "x" 2.5 mm across
// Sizes are millimetres on paper before the marker's size factor.
#pragma once

#include "view/primitives.h"

namespace dimline {

// The symbol of the marker at its place, angle and unit, in scene coordinates, in its pen and
// tone; the marker's own `shape` is not read.
MarkerShape ShapeOf(const SceneMarker& marker);

}  // namespace dimline
