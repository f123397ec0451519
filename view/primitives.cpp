#include "view/primitives.h"

#include <cmath>

#include "util/geometry.h"

namespace dimline {

void AppendEllipsePoints(std::vector<ScenePoint>& points, const SceneArc& arc, int steps) {
  const double kr = Radians(arc.tilt);
  for (int k = 0; k <= steps; ++k) {
    const double t = Radians(arc.start + arc.sweep * k / steps);
    const double x = arc.rx * std::cos(t);
    const double y = arc.ry * std::sin(t);
    points.push_back({arc.centre.x + x * std::cos(kr) - y * std::sin(kr),
                      arc.centre.y + x * std::sin(kr) + y * std::cos(kr)});
  }
}

}  // namespace dimline
