// The primitives a picture can hold: every number of a primitive finite and within kSheetLimit.
// A drawing may carry any double (1e300, a scale ratio that overflows); what cannot be drawn is
// left out and counted, so that the sheet is fitted to the rest and every number written is a
// plain decimal.
#pragma once

#include <cstddef>
#include <string>

#include "view/scene.h"

namespace dimline {

// Beyond this a double no longer holds the hundredths that the picture writes.
inline constexpr double kSheetLimit = 1e15;

// Removes from the scene every primitive with a number that is not finite or lies beyond
// kSheetLimit (points, radii, angles, sizes, pens, and the shapes of markers), and counts them.
LeftOut LeaveOutUndrawable(Scene& scene);

// The note for standard error, "N primitives left out: ..."; empty when nothing was left out.
std::string LeftOutNote(const LeftOut& leftOut);

}  // namespace dimline
