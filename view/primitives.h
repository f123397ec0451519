// The plain primitives a scene is made of: polylines, elliptic arcs, filled polygons, text boxes
// and point markers with their symbols, in scene units (see scene.h), and the one way an
// ellipse is turned into points.
#pragma once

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

// Appends the steps + 1 points of the arc from `start` through `sweep` at equal steps of the
// parameter angle.
void AppendEllipsePoints(std::vector<ScenePoint>& points, const SceneArc& arc, int steps);

}  // namespace dimline
