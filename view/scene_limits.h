// The primitives a picture can hold: every number of a primitive finite and within kSheetLimit,
// and so is the box it covers. A drawing may carry any double (1e300, a scale ratio that
// overflows, a circle of radius 1e15 at 1e15); what cannot be drawn is left out and counted, so
// that the sheet is fitted to the rest and every number written is a plain decimal.
#pragma once

#include "view/primitives.h"

namespace dimline {

// Beyond this a double no longer holds the hundredths that the picture writes.
inline constexpr double kSheetLimit = 1e15;

// Removes from the scene every primitive with a number that is not finite or lies beyond
// kSheetLimit (points, radii, angles, sizes, pens, and the shapes of markers), or whose box
// (BoundsOf) reaches beyond it, and counts them.
LeftOut LeaveOutUndrawable(Scene& scene);

}  // namespace dimline
