// What the host draws, as plain primitives: polylines, elliptic arcs, filled polygons, text boxes
// and marker symbols. The scene is computed from a drawing state read with the exchange-file
// reader and holds values only, so that tests can check the geometry before anything is written;
// svg_writer.h turns it into a picture.
//
// Coordinates are drawing units of layer group 0: an entity of group g is multiplied by
// LGrpScale[0] / LGrpScale[g], so that everything lies on one sheet; a length on paper, in
// millimetres, is LGrpScale[0] scene units. Angles are degrees counter-clockwise, y up.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/jg_data.h"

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

// A point marker: its code, standing at `at` turned to `angle`, `unit` scene units per
// millimetre of its drawn shape (the size factor times LGrpScale[0]); markers.h draws it.
struct SceneMarker {
  ScenePoint at;
  double angle = 0;
  double unit = 1;
  int32_t code = 0;
  ScenePen pen;
  Tone tone = Tone::Drawn;
  SceneSource source;
};

// How many primitives were left out, by why.
struct LeftOut {
  size_t notFinite = 0;  // a number is infinite or not a number
  size_t tooLarge = 0;   // a number lies beyond kSheetLimit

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
  std::vector<SceneMarker> markers;
  double paper = 1;  // scene units per millimetre on paper (LGrpScale[0])
  LeftOut leftOut;   // primitives left out of the picture (view/scene_limits.h)
};

// The host's settings that give entities their size: the layer-group scales and the text
// styles No1 to No10. An answer file carries neither, so it is drawn with the host file's.
struct SceneSettings {
  std::array<double, 16> LGrpScale{};
  std::array<TJwwMojisyu, 11> Mojisyu{};
  int32_t CurLGrp = 0;  // the group of the indicated points
};

SceneSettings SettingsOf(const TJGdata& d);

// Adds every stored entity of `d` in the order stored.
void AddEntities(Scene& scene, const TJGdata& d, const SceneSettings& settings, Tone tone);

// Adds a labelled cross at each indicated point of `d` whose number is in `numbers`.
void AddIndicatedPoints(Scene& scene, const TJGdata& d, const SceneSettings& settings,
                        const std::vector<int32_t>& numbers);

// Adds a bar of 10 mm on paper with its label below the left end of what the scene holds.
void AddScaleBar(Scene& scene);

// Smallest box holding every primitive; false when the scene is empty.
struct SceneBounds {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};
bool BoundsOf(const Scene& scene, SceneBounds& bounds);

// The picture that jwcview draws of `drawing`. With a host file `before`, the host's settings
// size the drawing, the host's entities lie underneath, in grey when the answer replaces the
// selection (it begins with "hd"), and the indicated points 2 and 3 show as labelled crosses.
// A scale bar closes the scene. What cannot be drawn is left out first (view/scene_limits.h), so
// that the bar and the sheet follow the rest.
Scene ComposeView(const TJGdata& drawing, const TJGdata* before, bool replacesSelection);

}  // namespace dimline
