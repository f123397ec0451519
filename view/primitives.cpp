#include "view/primitives.h"

#include <algorithm>
#include <cmath>

#include "util/geometry.h"

namespace dimline {

namespace {

constexpr int kArcSteps = 72;  // steps of a whole turn in AppendArcPoints

// A box that grows to hold every finite point it is shown.
class Box {
 public:
  void AddPoint(ScenePoint p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (!any_) {
      b_ = {p.x, p.y, p.x, p.y};
      any_ = true;
      return;
    }
    b_.minX = std::min(b_.minX, p.x);
    b_.minY = std::min(b_.minY, p.y);
    b_.maxX = std::max(b_.maxX, p.x);
    b_.maxY = std::max(b_.maxY, p.y);
  }
  void Add(const ScenePolyline& l) {
    for (ScenePoint p : l.points) AddPoint(p);
  }
  void Add(const ScenePolygon& g) {
    for (ScenePoint p : g.points) AddPoint(p);
  }
  void Add(const SceneArc& a) {
    std::vector<ScenePoint> points;
    AppendArcPoints(points, a);
    for (ScenePoint p : points) AddPoint(p);
  }
  void Add(const SceneText& t) {
    const ScenePoint up{-t.dir.y, t.dir.x};
    const ScenePoint o = t.origin;
    AddPoint(o);
    AddPoint({o.x + t.dir.x * t.width, o.y + t.dir.y * t.width});
    AddPoint({o.x + up.x * t.height, o.y + up.y * t.height});
    AddPoint(
        {o.x + t.dir.x * t.width + up.x * t.height, o.y + t.dir.y * t.width + up.y * t.height});
  }
  // A symbol's circles are whole and round: their centres and radii bound them.
  void Add(const SceneMarker& m) {
    for (const ScenePolyline& l : m.shape.lines) Add(l);
    for (const ScenePolygon& g : m.shape.fills) Add(g);
    for (const SceneArc& a : m.shape.arcs) {
      AddPoint({a.centre.x - a.rx, a.centre.y - a.rx});
      AddPoint({a.centre.x + a.rx, a.centre.y + a.rx});
    }
  }
  template <class Primitive>
  void AddAll(const std::vector<Primitive>& primitives) {
    for (const Primitive& p : primitives) Add(p);
  }

  bool Give(SceneBounds& bounds) const {
    if (any_) bounds = b_;
    return any_;
  }

 private:
  SceneBounds b_;
  bool any_ = false;
};

template <class Primitive>
bool BoundsOfOne(const Primitive& primitive, SceneBounds& bounds) {
  Box box;
  box.Add(primitive);
  return box.Give(bounds);
}

}  // namespace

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

void AppendArcPoints(std::vector<ScenePoint>& points, const SceneArc& arc) {
  const int steps = std::max(4, static_cast<int>(std::ceil(std::abs(arc.sweep) / 360 * kArcSteps)));
  AppendEllipsePoints(points, arc, steps);
}

bool BoundsOf(const ScenePolyline& line, SceneBounds& bounds) { return BoundsOfOne(line, bounds); }
bool BoundsOf(const ScenePolygon& polygon, SceneBounds& bounds) {
  return BoundsOfOne(polygon, bounds);
}
bool BoundsOf(const SceneArc& arc, SceneBounds& bounds) { return BoundsOfOne(arc, bounds); }
bool BoundsOf(const SceneText& text, SceneBounds& bounds) { return BoundsOfOne(text, bounds); }
bool BoundsOf(const SceneMarker& marker, SceneBounds& bounds) {
  return BoundsOfOne(marker, bounds);
}

bool BoundsOf(const Scene& scene, SceneBounds& bounds) {
  Box box;
  box.AddAll(scene.lines);
  box.AddAll(scene.polygons);
  box.AddAll(scene.arcs);
  box.AddAll(scene.texts);
  box.AddAll(scene.markers);
  return box.Give(bounds);
}

}  // namespace dimline
