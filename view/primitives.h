// The plain primitives a scene is made of: polylines, elliptic arcs, filled polygons, text boxes
// and point markers with their symbols, in scene units (see scene.h); the scene that holds them;
// the one way an ellipse is turned into points; and the box each primitive, and a whole scene,
// covers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dimline {

struct ScenePoint {
  double x = 0, y = 0;
};

// How a primitive is shown: as the host draws it, grey underneath as it was before the answer,
// or as a guide of the picture itself (the indicated points, the scale bar).
enum class Tone { Drawn, Before, Guide };

// A pen in scene units; an empty dash list draws solid.
struct ScenePen {
  int32_t rgb = 0;  // r + 256*g + 65536*b
  double width = 0;
  std::vector<double> dashes;
};

// Where a primitive came from: the entity kind code (1 line ... 15) and its index in that kind's
// array; kind 0 for what the view adds (crosses, labels, the scale bar).
struct SceneSource {
  int32_t kind = 0;
  int32_t index = 0;
};

struct ScenePolyline {
  std::vector<ScenePoint> points;
  bool isClosed = false;
  ScenePen pen;
  Tone tone = Tone::Drawn;
  SceneSource source;
};

// An ellipse of radii rx (along its tilted x axis) and ry, tilted by `tilt`, from the parameter
// angle `start` through `sweep` degrees counter-clockwise; a sweep of 360 is the whole ellipse.
struct SceneArc {
  ScenePoint centre;
  double rx = 0, ry = 0, tilt = 0, start = 0, sweep = 360;
  ScenePen pen;
  Tone tone = Tone::Drawn;
  SceneSource source;
};

struct ScenePolygon {
  std::vector<ScenePoint> points;
  int32_t rgb = 0;
  Tone tone = Tone::Drawn;
  SceneSource source;
};

// A text from its start point (the bottom left of its box) along the unit vector `dir`; the box
// is `width` long and `height` high. The width is the estimate that the tool uses to centre its
// value text, so the drawn box is the box the tool computed.
struct SceneText {
  ScenePoint origin;
  ScenePoint dir{1, 0};
  double width = 0, height = 0, spacing = 0;
  std::u16string text;
  std::u16string font;  // without the "<" ">" of the exchange file; empty for the default
  int32_t rgb = 0;
  Tone tone = Tone::Drawn;
  SceneSource source;
};

// The symbol of a point marker as plain primitives (markers.h draws it).
struct MarkerShape {
  std::vector<ScenePolyline> lines;
  std::vector<ScenePolygon> fills;
  std::vector<SceneArc> arcs;
};

// A point marker: its code, standing at `at` turned to `angle`, `unit` scene units per
// millimetre of its drawn shape (the size factor times LGrpScale[0]), and its symbol, which the
// scene draws once when it adds the marker.
struct SceneMarker {
  ScenePoint at;
  double angle = 0;
  double unit = 1;
  int32_t code = 0;
  ScenePen pen;
  Tone tone = Tone::Drawn;
  SceneSource source;
  MarkerShape shape;
};

// How many primitives were left out, by why (view/scene_limits.h).
struct LeftOut {
  size_t notFinite = 0;  // a number is infinite or not a number
  size_t tooLarge = 0;   // a number, or the extent, lies beyond the sheet's limit

  size_t Total() const { return notFinite + tooLarge; }
  LeftOut& operator+=(const LeftOut& other) {
    notFinite += other.notFinite;
    tooLarge += other.tooLarge;
    return *this;
  }
};

struct Scene {
  std::vector<ScenePolyline> lines;
  std::vector<SceneArc> arcs;
  std::vector<ScenePolygon> polygons;
  std::vector<SceneText> texts;
  std::vector<SceneMarker> markers;  // each with its symbol
  double paper = 1;                  // scene units per millimetre on paper (LGrpScale[0])
  LeftOut leftOut;                   // primitives left out of the picture
};

// Appends the steps + 1 points of the arc from `start` through `sweep` at equal steps of the
// parameter angle.
void AppendEllipsePoints(std::vector<ScenePoint>& points, const SceneArc& arc, int steps);
// Appends the points of the arc at steps of at most 5 degrees and at least 4 steps: the outline
// of a filled sector, and the points that bound an arc.
void AppendArcPoints(std::vector<ScenePoint>& points, const SceneArc& arc);

// The smallest box holding what a primitive covers: the points of a polyline or polygon, an arc's
// points (AppendArcPoints), a text's box, a marker's symbol. Points with a coordinate that is not
// finite are passed over; false when no point is left.
struct SceneBounds {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};
bool BoundsOf(const ScenePolyline& line, SceneBounds& bounds);
bool BoundsOf(const ScenePolygon& polygon, SceneBounds& bounds);
bool BoundsOf(const SceneArc& arc, SceneBounds& bounds);
bool BoundsOf(const SceneText& text, SceneBounds& bounds);
bool BoundsOf(const SceneMarker& marker, SceneBounds& bounds);
// The same for every primitive of the scene; false when the scene is empty.
bool BoundsOf(const Scene& scene, SceneBounds& bounds);

}  // namespace dimline
