// Writes a scene as an SVG picture (UTF-8): y up, fitted to the drawing with a margin, on white.
// What lay there before is drawn first, in grey and wider, the scale bar next, then the drawing.
// Pen widths and dash lengths follow the paper, kept within what a screen can show; texts are
// stretched to the length of their box.
#pragma once

#include <string>

#include "view/primitives.h"

namespace dimline {

// Longest side of the picture in pixels.
inline constexpr double kSvgSide = 900;

std::string SceneToSvg(const Scene& scene);
// The same, with the number of primitives left out because a number of theirs could not be
// written as a plain decimal (none once the scene has left out what it cannot draw).
std::string SceneToSvg(const Scene& scene, size_t& unwritten);

}  // namespace dimline
