// What the host draws, as plain primitives (primitives.h): polylines, elliptic arcs, filled
// polygons, text boxes and markers with their symbols. The scene is computed from a drawing state
// read with the exchange-file reader and holds values only, so that tests can check the geometry
// before anything is written; svg_writer.h turns it into a picture.
//
// Coordinates are drawing units of layer group 0: an entity of group g is multiplied by
// LGrpScale[0] / LGrpScale[g], so that everything lies on one sheet; a length on paper, in
// millimetres, is LGrpScale[0] scene units. Angles are degrees counter-clockwise, y up.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/jg_data.h"
#include "view/primitives.h"

namespace dimline {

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
  std::vector<SceneMarker> markers;  // each with its symbol
  double paper = 1;                  // scene units per millimetre on paper (LGrpScale[0])
  LeftOut leftOut;                   // primitives left out of the picture (view/scene_limits.h)
};

// The host's settings that give entities their size: the layer-group scales and the text
// styles No1 to No10. An answer file carries neither, so it is drawn with the host file's.
struct SceneSettings {
  std::array<double, 16> LGrpScale{};
  TextStyleTable Mojisyu{};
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
