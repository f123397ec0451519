#include "view/markers.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "host/draw_rules.h"
#include "util/geometry.h"

namespace dimline {

namespace {

// The triangles and the arrow reach back by their room; a square or circle is as wide as twice
// its room, centred; the slanted stroke and the wave run as far out as in.
constexpr double kArrowLength = kMarkerArrowRoom;
constexpr double kArrowHalfWidth = 1.3;
constexpr double kHalfSymbol = kMarkerSymbolRoom;
constexpr double kHalfStroke = kMarkerStrokeRoom;

// Places a point of the symbol, given in millimetres with the marker pointing along +x.
class Placer {
 public:
  explicit Placer(const SceneMarker& m)
      : m_(m), c_(std::cos(Radians(m.angle))), s_(std::sin(Radians(m.angle))) {}
  ScenePoint operator()(double x, double y) const {
    return {m_.at.x + (x * c_ - y * s_) * m_.unit, m_.at.y + (x * s_ + y * c_) * m_.unit};
  }

 private:
  const SceneMarker& m_;
  double c_, s_;
};

}  // namespace

MarkerShape ShapeOf(const SceneMarker& m) {
  const Placer at(m);
  MarkerShape shape;
  ScenePen pen = m.pen;
  pen.dashes.clear();
  auto line = [&](std::initializer_list<ScenePoint> pts, bool closed) {
    shape.lines.push_back(ScenePolyline{pts, closed, pen, m.tone, m.source});
  };
  auto fill = [&](std::initializer_list<ScenePoint> pts) {
    shape.fills.push_back(ScenePolygon{pts, m.pen.rgb, m.tone, m.source});
  };
  auto circle = [&](bool filled) {
    const double r = kHalfSymbol * m.unit;
    shape.arcs.push_back(SceneArc{m.at, r, r, 0, 0, 360, pen, m.tone, m.source});
    if (filled) {
      ScenePolygon disc{{}, m.pen.rgb, m.tone, m.source};
      for (int k = 0; k < 24; ++k) {
        const double t = k * kPi / 12;
        disc.points.push_back(at(kHalfSymbol * std::cos(t), kHalfSymbol * std::sin(t)));
      }
      shape.fills.push_back(std::move(disc));
    }
  };
  const ScenePoint tip = at(0, 0);
  const ScenePoint left = at(-kArrowLength, kArrowHalfWidth);
  const ScenePoint right = at(-kArrowLength, -kArrowHalfWidth);
  const double h = kHalfSymbol;
  switch (m.code) {
    case 1:
    case 11:
      line({tip, left, right}, true);
      break;
    case 6:
      fill({tip, left, right});
      line({tip, left, right}, true);
      break;
    case 9:
      line({left, tip, right}, false);
      break;
    case 2:
      line({at(-h, -h), at(h, -h), at(h, h), at(-h, h)}, true);
      break;
    case 5:
      fill({at(-h, -h), at(h, -h), at(h, h), at(-h, h)});
      break;
    case 3:
    case 4:
      circle(false);
      break;
    case 7:
      circle(true);
      break;
    case 8: {
      // One period of a sine along the 45-degree stroke.
      ScenePolyline wave{{}, false, pen, m.tone, m.source};
      const double d = std::numbers::sqrt2 / 2;
      for (int k = 0; k <= 16; ++k) {
        const double u = std::numbers::sqrt2 * kHalfStroke * (k / 8.0 - 1);
        const double v = 0.45 * std::sin(k * kPi / 8);
        wave.points.push_back(at(u * d - v * d, u * d + v * d));
      }
      shape.lines.push_back(std::move(wave));
      break;
    }
    case 10:
      line({at(-kHalfStroke, -kHalfStroke), at(kHalfStroke, kHalfStroke)}, false);
      break;
    default:
      line({at(-h, -h), at(h, h)}, false);
      line({at(-h, h), at(h, -h)}, false);
      break;
  }
  return shape;
}

}  // namespace dimline
