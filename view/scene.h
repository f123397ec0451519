// What the host draws, as a scene of plain primitives (primitives.h): polylines, elliptic arcs,
// filled polygons, text boxes and markers with their symbols. The scene is computed from a
// drawing state read with the exchange-file reader and holds values only, so that tests can check
// the geometry before anything is written; svg_writer.h turns it into a picture.
//
// Coordinates are drawing units of layer group 0: an entity of group g is multiplied by
// LGrpScale[0] / LGrpScale[g], so that everything lies on one sheet; a length on paper, in
// millimetres, is LGrpScale[0] scene units. A file that holds "bz" gives its coordinates in
// millimetres on paper, so each of them is multiplied by LGrpScale[0]. Angles are degrees
// counter-clockwise, y up.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/jg_data.h"
#include "view/primitives.h"

namespace dimline {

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

// Adds a labelled cross at each indicated point of `d` whose number is in `numbers`, in the
// current layer group, or in millimetres on paper when `d` holds "bz".
void AddIndicatedPoints(Scene& scene, const TJGdata& d, const SceneSettings& settings,
                        const std::vector<int32_t>& numbers);

// A bar of 10 mm on paper with its label below the left end of what the scene holds, as a scene
// of its own; empty for an empty scene.
Scene ScaleBarBelow(const Scene& scene);

}  // namespace dimline
