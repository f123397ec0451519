#include "view/compose_view.h"

#include <iterator>
#include <utility>
#include <vector>

#include "view/scene.h"
#include "view/scene_limits.h"

namespace dimline {

namespace {

// The numbers an indicated point may have, "hp1" to "hp99".
std::vector<int32_t> EveryPointNumber() {
  std::vector<int32_t> numbers;
  for (int32_t n = 1; n <= 99; ++n) numbers.push_back(n);
  return numbers;
}

}  // namespace

Scene ComposeView(const TJGdata& drawing, const TJGdata* before, bool replacesSelection) {
  Scene scene;
  const SceneSettings settings = SettingsOf(before ? *before : drawing);
  if (before) {
    AddEntities(scene, *before, settings, replacesSelection ? Tone::Before : Tone::Drawn);
  }
  AddEntities(scene, drawing, settings, Tone::Drawn);
  if (before) AddIndicatedPoints(scene, *before, settings, EveryPointNumber());
  scene.leftOut = LeaveOutUndrawable(scene);
  // The bar is the picture's own guide, not something drawn: when it would reach beyond the
  // sheet (a paper of 1e14, a drawing at its edge) it is not shown, and not counted.
  Scene bar = ScaleBarBelow(scene);
  if (LeaveOutUndrawable(bar).Total() == 0) {
    std::move(bar.lines.begin(), bar.lines.end(), std::back_inserter(scene.lines));
    std::move(bar.texts.begin(), bar.texts.end(), std::back_inserter(scene.texts));
  }
  return scene;
}

}  // namespace dimline
