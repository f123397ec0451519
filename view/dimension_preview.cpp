#include "view/dimension_preview.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <utility>

#include "host/answer_file.h"
#include "io/number_write.h"
#include "view/compose_view.h"
#include "view/scene.h"
#include "view/scene_limits.h"

namespace dimline {

namespace {

// The margin around the dimension, as a share of its longer side and in millimetres of paper at
// least, so that marks and the value never touch the panel's edge.
constexpr double kFrameMargin = 0.12;
constexpr double kFrameMarginPaper = 1.5;

void Widen(SceneBounds& all, bool& any, const SceneBounds& b) {
  if (!any) {
    all = b;
    any = true;
    return;
  }
  all.minX = std::min(all.minX, b.minX);
  all.minY = std::min(all.minY, b.minY);
  all.maxX = std::max(all.maxX, b.maxX);
  all.maxY = std::max(all.maxY, b.maxY);
}

// A primitive the view adds (kind 0) is an indicated point or its label.
template <class Primitive>
bool IsGuide(const Primitive& p) {
  return p.source.kind == 0;
}

// The scale of the indicated points' layer group, in which the dimension is drawn.
double DimensionScale(const TJGdata& host) {
  const double own = host.LGrpScale[static_cast<size_t>(std::clamp(host.CurLGrp, 0, 15))];
  return std::abs(own) > 1e-10 ? own : 1;
}

}  // namespace

bool DimensionBounds(const Scene& answer, int extensionLines, SceneBounds& bounds) {
  bool any = false;
  SceneBounds b;
  for (const ScenePolyline& l : answer.lines) {
    if (IsGuide(l) || (l.source.kind == 1 && l.source.index < extensionLines)) continue;
    if (BoundsOf(l, b)) Widen(bounds, any, b);
  }
  for (const SceneArc& a : answer.arcs)
    if (!IsGuide(a) && BoundsOf(a, b)) Widen(bounds, any, b);
  for (const ScenePolygon& g : answer.polygons)
    if (!IsGuide(g) && BoundsOf(g, b)) Widen(bounds, any, b);
  for (const SceneText& t : answer.texts)
    if (!IsGuide(t) && BoundsOf(t, b)) Widen(bounds, any, b);
  for (const SceneMarker& m : answer.markers)
    if (!IsGuide(m) && BoundsOf(m, b)) Widen(bounds, any, b);
  return any;
}

Scene WholeScene(const PreviewResult& result) {
  Scene scene = result.before ? *result.before : Scene{};
  if (!result.scene) return scene;
  const Scene& answer = *result.scene;
  scene.lines.insert(scene.lines.end(), answer.lines.begin(), answer.lines.end());
  scene.arcs.insert(scene.arcs.end(), answer.arcs.begin(), answer.arcs.end());
  scene.polygons.insert(scene.polygons.end(), answer.polygons.begin(), answer.polygons.end());
  scene.texts.insert(scene.texts.end(), answer.texts.begin(), answer.texts.end());
  scene.markers.insert(scene.markers.end(), answer.markers.begin(), answer.markers.end());
  scene.paper = answer.paper;
  scene.leftOut += answer.leftOut;
  Scene bar = ScaleBarBelow(scene);
  if (LeaveOutUndrawable(bar).Total() == 0) {
    scene.lines.insert(scene.lines.end(), bar.lines.begin(), bar.lines.end());
    scene.texts.insert(scene.texts.end(), bar.texts.begin(), bar.texts.end());
  }
  return scene;
}

DimensionPreview::DimensionPreview(const TJGdata* host) : host_(host) {
  if (host_) {
    scaleNote_ = u"用紙上 10mm\u3000縮尺 1/";
    AppendFloat(scaleNote_, DimensionScale(*host_));
  }
}

DimensionPreview::~DimensionPreview() = default;

PreviewResult DimensionPreview::Compose(std::string_view answerBytes, int extensionLines) const {
  PreviewResult result;
  try {
    TJGdata drawing;
    FileResult read;
    bool replacesSelection = false;
    if (!OpenAnswerText(drawing, answerBytes, read, replacesSelection)) return result;
    if (host_) {
      std::shared_ptr<const Scene>& before = replacesSelection ? replaced_ : kept_;
      if (!before) before = std::make_shared<const Scene>(ComposeBefore(*host_, replacesSelection));
      result.before = before;
    }
    result.scene = ComposeAnswer(drawing, host_);
    const Scene& answer = *result.scene;
    const double paper = SheetOf(answer).paper;
    SceneBounds box;
    if (DimensionBounds(answer, extensionLines, box)) {
      const double margin =
          std::max(kFrameMargin * std::max(box.maxX - box.minX, box.maxY - box.minY),
                   kFrameMarginPaper * std::abs(paper));
      result.frame.paper = paper;
      result.frame.left = box.minX - margin;
      result.frame.top = box.maxY + margin;
      result.frame.width = box.maxX - box.minX + 2 * margin;
      result.frame.height = box.maxY - box.minY + 2 * margin;
    } else {
      result.frame = SheetOf(answer);
    }
    result.scaleNote = scaleNote_;
  } catch (const std::bad_alloc&) {
    // A selection too large for the memory left shows an empty panel; OK reports it as usual.
    result = PreviewResult{};
  }
  return result;
}

}  // namespace dimline
