#include "view/scene_limits.h"

#include <algorithm>
#include <cmath>

namespace dimline {

namespace {

enum class Fit { Drawable, TooLarge, NotFinite };

// Collects the worst of the numbers it is shown.
class Checker {
 public:
  void operator()(double v) {
    if (!std::isfinite(v)) {
      fit_ = Fit::NotFinite;
    } else if (std::abs(v) > kSheetLimit && fit_ == Fit::Drawable) {
      fit_ = Fit::TooLarge;
    }
  }
  void operator()(ScenePoint p) {
    (*this)(p.x);
    (*this)(p.y);
  }
  void operator()(const ScenePen& pen) {
    (*this)(pen.width);
    for (double d : pen.dashes) (*this)(d);
  }
  void operator()(const ScenePolyline& l) {
    for (ScenePoint p : l.points) (*this)(p);
    (*this)(l.pen);
  }
  void operator()(const ScenePolygon& g) {
    for (ScenePoint p : g.points) (*this)(p);
  }
  void operator()(const SceneArc& a) {
    (*this)(a.centre);
    for (double v : {a.rx, a.ry, a.tilt, a.start, a.sweep}) (*this)(v);
    (*this)(a.pen);
  }
  void operator()(const SceneText& t) {
    (*this)(t.origin);
    (*this)(t.dir);
    for (double v : {t.width, t.height, t.spacing}) (*this)(v);
  }
  void operator()(const SceneMarker& m) {
    (*this)(m.at);
    for (double v : {m.angle, m.unit}) (*this)(v);
    (*this)(m.pen);
    if (fit_ != Fit::Drawable) return;
    const MarkerShape& shape = m.shape;
    for (const ScenePolyline& l : shape.lines) (*this)(l);
    for (const ScenePolygon& g : shape.fills) (*this)(g);
    for (const SceneArc& a : shape.arcs) (*this)(a);
  }

  Fit fit() const { return fit_; }

 private:
  Fit fit_ = Fit::Drawable;
};

// A primitive whose numbers are drawable may still reach beyond the sheet: a circle's centre and
// radius each within the limit, a text's box, a marker's symbol.
template <class Primitive>
Fit FitOf(const Primitive& p) {
  Checker check;
  check(p);
  if (check.fit() != Fit::Drawable) return check.fit();
  SceneBounds b;
  if (BoundsOf(p, b) && std::max({-b.minX, -b.minY, b.maxX, b.maxY}) > kSheetLimit) {
    return Fit::TooLarge;
  }
  return Fit::Drawable;
}

template <class Primitive>
void Sift(std::vector<Primitive>& primitives, LeftOut& leftOut) {
  std::erase_if(primitives, [&leftOut](const Primitive& p) {
    switch (FitOf(p)) {
      case Fit::Drawable:
        return false;
      case Fit::TooLarge:
        ++leftOut.tooLarge;
        return true;
      case Fit::NotFinite:
        ++leftOut.notFinite;
        return true;
    }
    return false;
  });
}

}  // namespace

LeftOut LeaveOutUndrawable(Scene& scene) {
  LeftOut leftOut;
  Sift(scene.lines, leftOut);
  Sift(scene.arcs, leftOut);
  Sift(scene.polygons, leftOut);
  Sift(scene.texts, leftOut);
  Sift(scene.markers, leftOut);
  return leftOut;
}

}  // namespace dimline
