#include "view/dimension_preview.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <utility>

#include "host/answer_file.h"
#include "io/number_write.h"
#include "util/refusal.h"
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

// The kinds of entity an answer's lines are read back as: lines, and dimension objects.
constexpr int32_t kLineSource = 1;
constexpr int32_t kDimensionSource = 7;

bool IsExtensionLine(const ScenePolyline& l, const AnswerLines& lines) {
  return l.source.kind == kLineSource &&
         std::binary_search(lines.extension.begin(), lines.extension.end(), l.source.index);
}

bool IsDimensionLine(const ScenePolyline& l, const AnswerLines& lines) {
  if (l.source.kind == kDimensionSource) return l.points.size() == 2;
  return l.source.kind == kLineSource && l.points.size() == 2 &&
         std::binary_search(lines.dimension.begin(), lines.dimension.end(), l.source.index);
}

double Distance(ScenePoint a, ScenePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Enlarges primitives by a factor about a point.
struct Enlarger {
  ScenePoint at;
  double factor;

  ScenePoint operator()(ScenePoint p) const {
    return {at.x + (p.x - at.x) * factor, at.y + (p.y - at.y) * factor};
  }
  void Points(std::vector<ScenePoint>& points) const {
    for (ScenePoint& p : points) p = (*this)(p);
  }
  void Arc(SceneArc& a) const {
    a.centre = (*this)(a.centre);
    a.rx *= factor;
    a.ry *= factor;
  }
};

// The middle of the primitive's box.
template <class Primitive>
ScenePoint MiddleOf(const Primitive& p) {
  SceneBounds b;
  if (!BoundsOf(p, b)) return {};
  return {(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2};
}

// The boxes of the primitives, in their order; a primitive without one gets an inverted box,
// which meets no frame.
template <class Primitive>
std::vector<SceneBounds> BoxesOf(const std::vector<Primitive>& primitives) {
  std::vector<SceneBounds> boxes;
  boxes.reserve(primitives.size());
  for (const Primitive& p : primitives) {
    SceneBounds b;
    if (!BoundsOf(p, b)) b = {1, 1, 0, 0};
    boxes.push_back(b);
  }
  return boxes;
}

bool Meets(const SceneBounds& b, const SheetFrame& frame) {
  return b.minX <= frame.left + frame.width && b.maxX >= frame.left && b.minY <= frame.top &&
         b.maxY >= frame.top - frame.height;
}

// The primitives whose boxes meet the frame, appended to `to`.
template <class Primitive>
void InFrame(std::vector<Primitive>& to, const std::vector<Primitive>& from,
             const std::vector<SceneBounds>& boxes, const SheetFrame& frame) {
  for (size_t i = 0; i < from.size(); ++i) {
    if (Meets(boxes[i], frame)) to.push_back(from[i]);
  }
}

void InTone(Scene& scene, Tone tone) {
  for (auto& p : scene.lines) p.tone = tone;
  for (auto& p : scene.arcs) p.tone = tone;
  for (auto& p : scene.polygons) p.tone = tone;
  for (auto& p : scene.texts) p.tone = tone;
  for (SceneMarker& m : scene.markers) {
    m.tone = tone;
    for (auto& p : m.shape.lines) p.tone = tone;
    for (auto& p : m.shape.fills) p.tone = tone;
    for (auto& p : m.shape.arcs) p.tone = tone;
  }
}

}  // namespace

Scene EnlargeMarks(const Scene& answer, const AnswerLines& lines, double factor) {
  Scene out = answer;
  std::vector<ScenePoint> ends;
  for (const ScenePolyline& l : out.lines) {
    if (IsGuide(l) || !IsDimensionLine(l, lines)) continue;
    ends.push_back(l.points[0]);
    ends.push_back(l.points[1]);
  }
  if (ends.empty()) return out;
  auto about = [&](ScenePoint middle) {
    ScenePoint end = ends[0];
    for (ScenePoint e : ends) {
      if (Distance(middle, e) < Distance(middle, end)) end = e;
    }
    return Enlarger{end, factor};
  };
  for (ScenePolyline& l : out.lines) {
    if (IsGuide(l) || IsExtensionLine(l, lines) || IsDimensionLine(l, lines)) continue;
    about(MiddleOf(l)).Points(l.points);
  }
  for (SceneArc& a : out.arcs)
    if (!IsGuide(a)) about(MiddleOf(a)).Arc(a);
  for (ScenePolygon& g : out.polygons)
    if (!IsGuide(g)) about(MiddleOf(g)).Points(g.points);
  for (SceneMarker& m : out.markers) {
    if (IsGuide(m)) continue;
    const Enlarger e = about(m.at);
    m.at = e(m.at);
    m.unit *= factor;
    for (ScenePolyline& l : m.shape.lines) e.Points(l.points);
    for (ScenePolygon& g : m.shape.fills) e.Points(g.points);
    for (SceneArc& a : m.shape.arcs) e.Arc(a);
  }
  // The value grows about its middle, keeping its direction.
  for (SceneText& t : out.texts) {
    if (IsGuide(t)) continue;
    const Enlarger e{MiddleOf(t), factor};
    t.origin = e(t.origin);
    t.width *= factor;
    t.height *= factor;
    t.spacing *= factor;
  }
  return out;
}

bool DimensionBounds(const Scene& answer, const AnswerLines& lines, SceneBounds& bounds) {
  bool any = false;
  SceneBounds b;
  for (const ScenePolyline& l : answer.lines) {
    if (IsGuide(l) || IsExtensionLine(l, lines)) continue;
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
  if (result.replacesSelection) InTone(scene, Tone::Before);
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
  if (!host_) return;
  scaleNote_ = u"用紙上 10mm\u3000縮尺 1/";
  AppendFloat(scaleNote_, DimensionScale(*host_));
  // A host's file too large for the memory left is drawn without its entities.
  hostPicture_ = AnswerRefusal(
      [&] {
        auto scene = std::make_shared<const Scene>(ComposeBefore(*host_, false));
        return HostPicture{scene,
                           BoxesOf(scene->lines),
                           BoxesOf(scene->arcs),
                           BoxesOf(scene->polygons),
                           BoxesOf(scene->texts),
                           BoxesOf(scene->markers)};
      },
      [] { return HostPicture{}; });
}

DimensionPreview::~DimensionPreview() = default;

PreviewResult DimensionPreview::Compose(std::string_view answerBytes,
                                        const AnswerLines& lines) const {
  // A selection too large for the memory left shows an empty panel; OK reports it as usual.
  return AnswerRefusal(
      [&] {
        PreviewResult result;
        TJGdata drawing;
        FileResult read;
        bool replacesSelection = false;
        if (!OpenAnswerText(drawing, answerBytes, read, replacesSelection)) return result;
        const HostPicture* host = hostPicture_.scene ? &hostPicture_ : nullptr;
        if (host) result.before = host->scene;
        result.replacesSelection = replacesSelection;
        result.scene = ComposeAnswer(drawing, host_);
        const Scene& answer = *result.scene;
        const double paper = SheetOf(answer).paper;
        SceneBounds box;
        bool isFramed = DimensionBounds(answer, lines, box);
        // A value too small beside a long dimension line is enlarged with the marks, and the frame
        // taken again around them.
        double valueHeight = 0;
        for (const SceneText& t : answer.texts)
          if (!IsGuide(t)) valueHeight = std::max(valueHeight, t.height);
        const double longer = std::max(box.maxX - box.minX, box.maxY - box.minY);
        if (isFramed && valueHeight > 0 && valueHeight < kLeastValueShare * longer) {
          result.enlarged = EnlargeMarks(answer, lines, kLeastValueShare * longer / valueHeight);
          isFramed = DimensionBounds(*result.enlarged, lines, box);
        }
        if (isFramed) {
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
        if (host) {
          const Scene& before = *host->scene;
          InFrame(result.beforeInFrame.lines, before.lines, host->lines, result.frame);
          InFrame(result.beforeInFrame.arcs, before.arcs, host->arcs, result.frame);
          InFrame(result.beforeInFrame.polygons, before.polygons, host->polygons, result.frame);
          InFrame(result.beforeInFrame.texts, before.texts, host->texts, result.frame);
          InFrame(result.beforeInFrame.markers, before.markers, host->markers, result.frame);
          result.beforeInFrame.paper = before.paper;
          if (replacesSelection) InTone(result.beforeInFrame, Tone::Before);
        }
        result.scaleNote = scaleNote_;
        return result;
      },
      [] { return PreviewResult{}; });
}

}  // namespace dimline
