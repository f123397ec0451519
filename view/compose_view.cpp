#include "view/compose_view.h"

#include <iterator>
#include <utility>
#include <vector>

#include "view/scene.h"
#include "view/scene_limits.h"

namespace dimline {

namespace {

template <class T>
void MoveAppend(std::vector<T>& to, std::vector<T>& from) {
  std::move(from.begin(), from.end(), std::back_inserter(to));
}

// The numbers an indicated point may have, "hp1" to "hp99".
std::vector<int32_t> EveryPointNumber() {
  std::vector<int32_t> numbers;
  for (int32_t n = 1; n <= 99; ++n) numbers.push_back(n);
  return numbers;
}

}  // namespace

Scene ComposeBefore(const TJGdata& before, bool replacesSelection) {
  Scene scene;
  AddEntities(scene, before, SettingsOf(before), replacesSelection ? Tone::Before : Tone::Drawn);
  scene.leftOut = LeaveOutUndrawable(scene);
  return scene;
}

Scene ComposeAnswer(const TJGdata& drawing, const TJGdata* before) {
  Scene scene;
  const SceneSettings settings = SettingsOf(before ? *before : drawing);
  AddEntities(scene, drawing, settings, Tone::Drawn);
  if (before) AddIndicatedPoints(scene, *before, settings, EveryPointNumber());
  scene.leftOut = LeaveOutUndrawable(scene);
  return scene;
}

Scene ComposeView(const TJGdata& drawing, const TJGdata* before, bool replacesSelection) {
  Scene scene = before ? ComposeBefore(*before, replacesSelection) : Scene{};
  Scene answer = ComposeAnswer(drawing, before);
  MoveAppend(scene.lines, answer.lines);
  MoveAppend(scene.arcs, answer.arcs);
  MoveAppend(scene.polygons, answer.polygons);
  MoveAppend(scene.texts, answer.texts);
  MoveAppend(scene.markers, answer.markers);
  scene.paper = answer.paper;
  scene.leftOut += answer.leftOut;
  // The bar is the picture's own guide, not something drawn: when it would reach beyond the
  // sheet (a paper of 1e14, a drawing at its edge) it is not shown, and not counted.
  Scene bar = ScaleBarBelow(scene);
  if (LeaveOutUndrawable(bar).Total() == 0) {
    MoveAppend(scene.lines, bar.lines);
    MoveAppend(scene.texts, bar.texts);
  }
  return scene;
}

}  // namespace dimline
