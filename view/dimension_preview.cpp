#include "view/dimension_preview.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <new>
#include <span>
#include <utility>

#include "host/answer_file.h"
#include "host/draw_rules.h"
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
  return DrawableScale(LayerGroupScale(host.LGrpScale, host.CurLGrp));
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

// The outline of a primitive: a path of points, closed for a filled shape.
struct Outline {
  std::vector<ScenePoint> points;
  bool isFilled = false;
};

// The value's box as its four corners: the bottom left, the bottom right, the top right, the top
// left.
struct Quad {
  ScenePoint corner[4];
};

Quad QuadOf(const SceneText& t) {
  const ScenePoint up{-t.dir.y, t.dir.x};
  const ScenePoint o = t.origin;
  const ScenePoint along{t.dir.x * t.width, t.dir.y * t.width};
  const ScenePoint high{up.x * t.height, up.y * t.height};
  return Quad{{o,
               {o.x + along.x, o.y + along.y},
               {o.x + along.x + high.x, o.y + along.y + high.y},
               {o.x + high.x, o.y + high.y}}};
}

// The text enlarged about a point.
SceneText Grown(SceneText t, const Enlarger& e) {
  t.origin = e(t.origin);
  t.width *= e.factor;
  t.height *= e.factor;
  t.spacing *= e.factor;
  return t;
}

// The text grown by `size` about the point `foot` of its dimension line's line, the middle of its
// bottom edge `lift` times as far from that point as it was.
SceneText GrownAbove(const SceneText& t, ScenePoint foot, double lift, double size) {
  const ScenePoint bottom{t.origin.x + t.dir.x * t.width / 2, t.origin.y + t.dir.y * t.width / 2};
  SceneText out = Grown(t, Enlarger{t.origin, size});
  const ScenePoint lifted{foot.x + (bottom.x - foot.x) * lift, foot.y + (bottom.y - foot.y) * lift};
  out.origin = {lifted.x - t.dir.x * out.width / 2, lifted.y - t.dir.y * out.width / 2};
  return out;
}

// The point of the nearest of the lines' (infinite) lines at right angles below `p`; `p` itself
// when there is no line or the nearest has no length.
ScenePoint FootOn(const std::vector<std::pair<ScenePoint, ScenePoint>>& lines, ScenePoint p) {
  double nearest = 0;
  ScenePoint foot = p;
  bool any = false;
  for (const auto& [a, b] : lines) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    if (!(length2 > 0)) continue;
    // The distance to the segment picks the line; the foot lies on its whole line.
    const double s = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
    const double c = std::clamp(s, 0.0, 1.0);
    const double d = Distance(p, {a.x + dx * c, a.y + dy * c});
    if (any && !(d < nearest)) continue;
    any = true;
    nearest = d;
    foot = {a.x + dx * s, a.y + dy * s};
  }
  return foot;
}

double Cross(ScenePoint o, ScenePoint a, ScenePoint b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether the closed segments ab and cd share a point.
bool SegmentsMeet(ScenePoint a, ScenePoint b, ScenePoint c, ScenePoint d) {
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b);
  const double d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    return true;
  auto onSegment = [](ScenePoint p, ScenePoint q, ScenePoint r) {
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) ||
         (d3 == 0 && onSegment(a, b, c)) || (d4 == 0 && onSegment(a, b, d));
}

// Whether the point lies inside the closed path or on it (even-odd).
bool Inside(std::span<const ScenePoint> path, ScenePoint p) {
  bool inside = false;
  for (size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
    const ScenePoint a = path[i], b = path[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

// Whether the value's box and the outline share a point.
bool Meets(const Quad& q, std::span<const ScenePoint> points, bool isFilled) {
  if (points.empty()) return false;
  const std::span<const ScenePoint> box(q.corner);
  for (ScenePoint p : points)
    if (Inside(box, p)) return true;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    for (size_t e = 0; e < 4; ++e) {
      if (SegmentsMeet(points[i], points[i + 1], q.corner[e], q.corner[(e + 1) % 4])) return true;
    }
  }
  if (isFilled && points.size() >= 3 && Inside(points, q.corner[0])) return true;
  return false;
}

bool Meets(const Quad& q, const Outline& o) { return Meets(q, o.points, o.isFilled); }

// Whether two values' boxes share a point: the second as its closed, filled outline. Boxes whose
// bounds lie apart share none, which spares the test of their edges.
bool Meets(const Quad& q, const Quad& other) {
  auto bounds = [](const Quad& quad) {
    SceneBounds b{quad.corner[0].x, quad.corner[0].y, quad.corner[0].x, quad.corner[0].y};
    for (const ScenePoint& c : quad.corner) {
      b.minX = std::min(b.minX, c.x);
      b.minY = std::min(b.minY, c.y);
      b.maxX = std::max(b.maxX, c.x);
      b.maxY = std::max(b.maxY, c.y);
    }
    return b;
  };
  const SceneBounds a = bounds(q), b = bounds(other);
  if (a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY) return false;
  const ScenePoint outline[] = {other.corner[0], other.corner[1], other.corner[2], other.corner[3],
                                other.corner[0]};
  return Meets(q, outline, true);
}

// The middle of the primitive's box.
template <class Primitive>
ScenePoint MiddleOf(const Primitive& p) {
  SceneBounds b;
  if (!BoundsOf(p, b)) return {};
  return {(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2};
}

// The box of points; with `more`, of those too.
SceneBounds BoxOfPoints(const std::vector<ScenePoint>& points,
                        std::initializer_list<ScenePoint> more = {}) {
  SceneBounds b{1, 1, 0, 0};
  bool any = false;
  auto add = [&](ScenePoint p) { Widen(b, any, SceneBounds{p.x, p.y, p.x, p.y}); };
  for (ScenePoint p : points) add(p);
  for (ScenePoint p : more) add(p);
  return b;
}

std::vector<ScenePoint> CornersOf(const Quad& q) {
  return {q.corner[0], q.corner[1], q.corner[2], q.corner[3]};
}

bool Overlap(const SceneBounds& a, const SceneBounds& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// The outlines of every primitive of the answer but its texts and indicated points, in one
// order for a scene and its enlargement; with each, when `anchors` is given, the point that
// says which end of a dimension line it grows about (its middle, a marker's place), and whether
// it grows at all (not an extension or a dimension line).
struct Anchor {
  ScenePoint at;
  bool grows = false;
};

std::vector<Outline> OutlinesOf(const Scene& scene, const AnswerLines& lines,
                                std::vector<Anchor>* anchors) {
  std::vector<Outline> outlines;
  auto anchor = [&](ScenePoint at, bool grows) {
    if (anchors) anchors->push_back(Anchor{at, grows});
  };
  auto line = [&](const ScenePolyline& l) {
    Outline o{l.points, false};
    if (l.isClosed && !o.points.empty()) o.points.push_back(o.points.front());
    outlines.push_back(std::move(o));
  };
  auto arc = [&](const SceneArc& a) {
    Outline o;
    AppendArcPoints(o.points, a);
    outlines.push_back(std::move(o));
  };
  auto fill = [&](const ScenePolygon& g) {
    Outline o{g.points, true};
    if (!o.points.empty()) o.points.push_back(o.points.front());
    outlines.push_back(std::move(o));
  };
  for (const ScenePolyline& l : scene.lines) {
    if (IsGuide(l)) continue;
    line(l);
    anchor(MiddleOf(l), !IsExtensionLine(l, lines) && !IsDimensionLine(l, lines));
  }
  for (const SceneArc& a : scene.arcs) {
    if (IsGuide(a)) continue;
    arc(a);
    anchor(MiddleOf(a), true);
  }
  for (const ScenePolygon& g : scene.polygons) {
    if (IsGuide(g)) continue;
    fill(g);
    anchor(MiddleOf(g), true);
  }
  for (const SceneMarker& m : scene.markers) {
    if (IsGuide(m)) continue;
    for (const ScenePolyline& l : m.shape.lines) {
      line(l);
      anchor(m.at, true);
    }
    for (const ScenePolygon& g : m.shape.fills) {
      fill(g);
      anchor(m.at, true);
    }
    for (const SceneArc& a : m.shape.arcs) {
      arc(a);
      anchor(m.at, true);
    }
  }
  return outlines;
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

// Beyond kAllShown, a line, arc, solid or marker is shown when it covers a cell that nothing
// shown before it covers: more would fall on pixels already drawn. A text is shown when the
// coarser cell of its middle holds no text shown before it, so that the texts shown can be read.

// Cells over the frame, each covered or not.
class Coverage {
 public:
  Coverage(const SheetFrame& frame, int along) : left_(frame.left), top_(frame.top) {
    const double longer = std::max(frame.width, frame.height);
    cell_ = longer > 0 && std::isfinite(longer) ? longer / along : 1;
    auto count = [&](double side) {
      const double n = std::ceil(side / cell_);
      return n >= 1 && n <= along ? static_cast<int>(n) : n > along ? along : 1;
    };
    columns_ = count(frame.width);
    rows_ = count(frame.height);
    uncovered_ = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    covered_.assign(uncovered_, 0);
  }

  double Cell() const { return cell_; }

  // Covers the cell of the point; true when it was not covered. A point outside covers nothing.
  bool Cover(ScenePoint p) {
    const size_t at = At(p);
    if (at == kOutside || covered_[at]) return false;
    covered_[at] = 1;
    --uncovered_;
    return true;
  }
  bool IsFull() const { return uncovered_ == 0; }
  // Covers the cells along the segment; true when one was not covered.
  bool CoverSegment(ScenePoint a, ScenePoint b) {
    bool isFresh = Cover(a);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double steps =
        std::min(std::ceil(std::sqrt(dx * dx + dy * dy) / (cell_ / 2)), 4.0 * (columns_ + rows_));
    for (double k = 1; k <= steps; ++k) {
      isFresh |= Cover({a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps});
    }
    return isFresh;
  }
  bool IsCovered(ScenePoint p) const {
    const size_t at = At(p);
    return at == kOutside || covered_[at];
  }
  // Whether every cell the box meets is covered.
  bool IsCovered(const SceneBounds& b) const {
    const int c0 = std::max(Column(b.minX), 0), c1 = std::min(Column(b.maxX), columns_ - 1);
    const int r0 = std::max(Row(b.maxY), 0), r1 = std::min(Row(b.minY), rows_ - 1);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        if (!covered_[static_cast<size_t>(r) * static_cast<size_t>(columns_) +
                      static_cast<size_t>(c)])
          return false;
      }
    }
    return true;
  }
  // Covers the cells along the path, at steps of half a cell; true when one was not covered.
  bool CoverPath(const std::vector<ScenePoint>& points, bool isClosed) {
    bool isFresh = false;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
      const ScenePoint a = points[i];
      isFresh |= Cover(a);
      if (i + 1 == n && !isClosed) break;
      isFresh |= CoverSegment(a, points[(i + 1) % n]);
    }
    return isFresh;
  }
  // Covers the cells of the box; true when one was not covered.
  bool CoverBox(const SceneBounds& b) {
    bool isFresh = false;
    const int c0 = Column(b.minX), c1 = Column(b.maxX);
    const int r0 = Row(b.maxY), r1 = Row(b.minY);
    for (int r = std::max(r0, 0); r <= std::min(r1, rows_ - 1); ++r) {
      for (int c = std::max(c0, 0); c <= std::min(c1, columns_ - 1); ++c) {
        const size_t at =
            static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c);
        if (!covered_[at]) {
          covered_[at] = 1;
          --uncovered_;
          isFresh = true;
        }
      }
    }
    return isFresh;
  }

 private:
  static constexpr size_t kOutside = static_cast<size_t>(-1);

  // The cell's column or row of a coordinate; -1 before the first (or not a number), at most
  // one past the last.
  int Column(double x) const { return Index((x - left_) / cell_, columns_); }
  int Row(double y) const { return Index((top_ - y) / cell_, rows_); }
  static int Index(double at, int count) {
    const double cell = std::floor(at);
    return cell >= 0 ? static_cast<int>(std::min(cell, static_cast<double>(count))) : -1;
  }
  size_t At(ScenePoint p) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return kOutside;
    const int c = Column(p.x), r = Row(p.y);
    if (c < 0 || r < 0 || c >= columns_ || r >= rows_) return kOutside;
    return static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c);
  }

  double left_, top_, cell_ = 1;
  int columns_ = 1, rows_ = 1;
  size_t uncovered_ = 1;
  std::vector<uint8_t> covered_;
};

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
  std::vector<std::pair<ScenePoint, ScenePoint>> dimensionLines;
  for (const ScenePolyline& l : out.lines) {
    if (IsGuide(l) || !IsDimensionLine(l, lines)) continue;
    ends.push_back(l.points[0]);
    ends.push_back(l.points[1]);
    dimensionLines.emplace_back(l.points[0], l.points[1]);
  }
  if (ends.empty()) return out;
  auto nearestEnd = [&](ScenePoint middle) {
    size_t nearest = 0;
    double least = 0;
    for (size_t e = 0; e < ends.size(); ++e) {
      const double dx = middle.x - ends[e].x, dy = middle.y - ends[e].y;
      const double d = dx * dx + dy * dy;
      if (e == 0 || d < least) {
        nearest = e;
        least = d;
      }
    }
    return nearest;
  };
  const size_t count = answer.texts.size();
  std::vector<ScenePoint> centres;
  std::vector<bool> isValue;
  for (const SceneText& t : answer.texts) {
    isValue.push_back(!IsGuide(t) && !t.text.empty());
    centres.push_back(isValue.back() ? FootOn(dimensionLines, MiddleOf(t)) : MiddleOf(t));
  }
  // The largest factor up to `most` at which `isClear` holds, the value at 1 being clear: the
  // whole factor when it holds there, else found by halving the range.
  auto largest = [](double most, const auto& isClear) {
    if (isClear(most)) return most;
    double lo = 1, hi = most;
    for (int step = 0; step < 24; ++step) {
      const double mid = (lo + hi) / 2;
      (isClear(mid) ? lo : hi) = mid;
    }
    return lo;
  };
  // The marks at each end grow as far as they stay clear of the values they are clear of in the
  // answer, each value taken at the whole factor and its gap grown with it: the value is what
  // the panel is read for.
  std::vector<Anchor> anchors;
  const std::vector<Outline> before = OutlinesOf(answer, lines, &anchors);
  std::vector<size_t> endOf(before.size());
  for (size_t k = 0; k < before.size(); ++k) endOf[k] = nearestEnd(anchors[k].at);
  // Boxes that hold a primitive at every factor up to the whole, to pass over pairs far apart.
  std::vector<Quad> written, whole;
  std::vector<SceneBounds> writtenBox, wholeBox, valueReach;
  for (size_t i = 0; i < count; ++i) {
    written.push_back(QuadOf(answer.texts[i]));
    whole.push_back(QuadOf(GrownAbove(answer.texts[i], centres[i], factor, factor)));
    writtenBox.push_back(BoxOfPoints(CornersOf(written[i])));
    wholeBox.push_back(BoxOfPoints(CornersOf(whole[i])));
    valueReach.push_back(
        BoxOfPoints(CornersOf(whole[i]), {centres[i], written[i].corner[0], written[i].corner[1],
                                          written[i].corner[2], written[i].corner[3]}));
  }
  std::vector<SceneBounds> beforeBox, markReach;
  for (size_t k = 0; k < before.size(); ++k) {
    beforeBox.push_back(BoxOfPoints(before[k].points));
    Outline grown = before[k];
    Enlarger{ends[endOf[k]], factor}.Points(grown.points);
    SceneBounds reach = BoxOfPoints(grown.points, {ends[endOf[k]]});
    bool any = true;
    Widen(reach, any, beforeBox[k]);
    markReach.push_back(reach);
  }
  // Whether the value and the primitive meet in the answer.
  auto meetsWritten = [&](size_t i, size_t k) {
    return Overlap(writtenBox[i], beforeBox[k]) && Meets(written[i], before[k]);
  };
  std::vector<double> endFactor(ends.size(), factor);
  for (size_t e = 0; e < ends.size(); ++e) {
    std::vector<std::pair<size_t, size_t>> pairs;  // (outline, value) clear in the answer
    for (size_t k = 0; k < before.size(); ++k) {
      if (!anchors[k].grows || endOf[k] != e) continue;
      for (size_t i = 0; i < count; ++i) {
        if (isValue[i] && Overlap(markReach[k], wholeBox[i]) && !meetsWritten(i, k))
          pairs.emplace_back(k, i);
      }
    }
    if (pairs.empty()) continue;
    Outline o;  // the outline at the factor tried, its room kept from one try to the next
    endFactor[e] = largest(factor, [&](double g) {
      const Enlarger grow{ends[e], g};
      return std::none_of(pairs.begin(), pairs.end(), [&](const std::pair<size_t, size_t>& p) {
        // A box enlarged about a point is the enlarged outline's box.
        const SceneBounds& b = beforeBox[p.first];
        const ScenePoint low = grow({b.minX, b.minY}), high = grow({b.maxX, b.maxY});
        if (!Overlap({low.x, low.y, high.x, high.y}, wholeBox[p.second])) return false;
        o.points.assign(before[p.first].points.begin(), before[p.first].points.end());
        o.isFilled = before[p.first].isFilled;
        grow.Points(o.points);
        return Meets(whole[p.second], o);
      });
    });
  }
  auto about = [&](ScenePoint middle) {
    const size_t e = nearestEnd(middle);
    return Enlarger{ends[e], endFactor[e]};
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
    m.unit *= e.factor;
    for (ScenePolyline& l : m.shape.lines) e.Points(l.points);
    for (ScenePolygon& g : m.shape.fills) e.Points(g.points);
    for (SceneArc& a : m.shape.arcs) e.Arc(a);
  }
  // Each value grows about the point of its dimension line's line below its middle, so that it
  // keeps its side of the line and its gap grows with it; by less where it would meet a line, a
  // mark or another value it stands clear of in the answer.
  const std::vector<Outline> after = OutlinesOf(out, lines, nullptr);
  std::vector<SceneBounds> afterBox;
  for (const Outline& o : after) afterBox.push_back(BoxOfPoints(o.points));
  // A value stands first at the gap grown by the whole factor, as the marks grow; one that meets
  // something there at its own size grows its gap with its size.
  std::vector<bool> isLifted(count, true);
  auto text = [&](size_t i, double f) {
    return GrownAbove(answer.texts[i], centres[i], isLifted[i] ? factor : f, f);
  };
  // The values' places and sizes without their words, so that trying a size copies no text.
  std::vector<SceneText> shapes(answer.texts.begin(), answer.texts.end());
  for (SceneText& shape : shapes) {
    shape.text.clear();
    shape.font.clear();
  }
  auto grown = [&](size_t i, double f) {
    return QuadOf(GrownAbove(shapes[i], centres[i], isLifted[i] ? factor : f, f));
  };
  // First as large as the value stays clear of the lines and marks it is clear of in the answer.
  std::vector<double> grow(count, 1);
  for (size_t i = 0; i < count; ++i) {
    if (!isValue[i]) continue;
    std::vector<size_t> clearOf;
    for (size_t k = 0; k < before.size(); ++k) {
      if (Overlap(afterBox[k], valueReach[i]) && !meetsWritten(i, k)) clearOf.push_back(k);
    }
    auto isClear = [&](double f) {
      const Quad q = grown(i, f);
      const SceneBounds box = BoxOfPoints(CornersOf(q));
      return std::none_of(clearOf.begin(), clearOf.end(), [&](size_t k) {
        return Overlap(box, afterBox[k]) && Meets(q, after[k]);
      });
    };
    if (!isClear(1)) isLifted[i] = false;
    grow[i] = largest(factor, isClear);
  }
  // Then as large as it stays clear of the other values it is clear of, each grown alike up to
  // its own factor; two that still meet take the smaller factor of the two, at which both were
  // found clear.
  std::vector<std::vector<size_t>> others(count);
  for (size_t i = 0; i < count; ++i) {
    if (!isValue[i]) continue;
    for (size_t j = 0; j < count; ++j) {
      if (j != i && isValue[j] && Overlap(valueReach[i], valueReach[j]) &&
          !Meets(written[i], written[j]))
        others[i].push_back(j);
    }
  }
  std::vector<double> final = grow;
  for (size_t i = 0; i < count; ++i) {
    if (!isValue[i] || others[i].empty()) continue;
    final[i] = largest(grow[i], [&](double f) {
      const Quad q = grown(i, f);
      return std::none_of(others[i].begin(), others[i].end(),
                          [&](size_t j) { return Meets(q, grown(j, std::min(f, grow[j]))); });
    });
  }
  for (size_t i = 0; i < count; ++i) {
    for (size_t j : others[i]) {
      if (Meets(grown(i, final[i]), grown(j, final[j])))
        final[i] = final[j] = std::min(final[i], final[j]);
      // Two that meet even so stand as the answer has them.
      if (Meets(grown(i, final[i]), grown(j, final[j]))) {
        isLifted[i] = isLifted[j] = false;
        final[i] = final[j] = 1;
      }
    }
  }
  for (size_t i = 0; i < count; ++i) {
    if (isValue[i]) out.texts[i] = text(i, final[i]);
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

DimensionPreview::DimensionPreview(const TJGdata* host)
    : host_(host), hostCache_(std::make_unique<HostCache>()) {
  if (!host_) return;
  scaleNote_ = u"縮尺 1/";
  AppendFloat(scaleNote_, DimensionScale(*host_));
  // A host's file too large for the memory left is drawn without its entities.
  hostPicture_ = AnswerRefusal(
      [&] {
        auto scene = std::make_shared<const Scene>(ComposeBefore(*host_, false));
        std::vector<ScenePoint> lineEnds;
        lineEnds.reserve(2 * scene->lines.size());
        for (const ScenePolyline& l : scene->lines) {
          const bool isSegment = l.points.size() == 2 && !l.isClosed;
          const double nan = std::numeric_limits<double>::quiet_NaN();
          lineEnds.push_back(isSegment ? l.points[0] : ScenePoint{nan, nan});
          lineEnds.push_back(isSegment ? l.points[1] : ScenePoint{nan, nan});
        }
        std::vector<SceneBounds> lineBoxes = BoxesOf(scene->lines);
        LineBuckets buckets = LineBuckets::Of(lineBoxes, lineEnds);
        return HostPicture{scene,
                           std::move(lineBoxes),
                           BoxesOf(scene->arcs),
                           BoxesOf(scene->polygons),
                           BoxesOf(scene->texts),
                           BoxesOf(scene->markers),
                           std::move(lineEnds),
                           std::move(buckets)};
      },
      [] { return HostPicture{}; });
}

DimensionPreview::~DimensionPreview() = default;

DimensionPreview::LineBuckets DimensionPreview::LineBuckets::Of(
    const std::vector<SceneBounds>& boxes, const std::vector<ScenePoint>& lineEnds) {
  LineBuckets b;
  bool any = false;
  SceneBounds all;
  for (const SceneBounds& box : boxes) {
    if (box.minX <= box.maxX && std::isfinite(box.minX) && std::isfinite(box.maxX) &&
        std::isfinite(box.minY) && std::isfinite(box.maxY))
      Widen(all, any, box);
  }
  b.left = all.minX;
  b.bottom = all.minY;
  b.width = std::max((all.maxX - all.minX) / kSide, 1e-9);
  b.height = std::max((all.maxY - all.minY) / kSide, 1e-9);
  std::vector<uint32_t> bucketOf(boxes.size(), kNone);
  b.start.assign(static_cast<size_t>(kSide) * kSide + 1, 0);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const SceneBounds& box = boxes[i];
    if (!(box.minX <= box.maxX)) continue;  // no box: meets no frame
    const int c = b.Column(box.maxX), r = b.Row(box.maxY);
    if (!any || !std::isfinite(box.minX) || !std::isfinite(box.maxX) || !std::isfinite(box.minY) ||
        !std::isfinite(box.maxY) || box.maxX - box.minX > kReach * b.width ||
        box.maxY - box.minY > kReach * b.height) {
      b.large.push_back(static_cast<uint32_t>(i));
      continue;
    }
    bucketOf[i] = static_cast<uint32_t>(r) * kSide + static_cast<uint32_t>(c);
    ++b.start[bucketOf[i] + 1];
  }
  for (size_t k = 1; k < b.start.size(); ++k) b.start[k] += b.start[k - 1];
  b.reach.assign(static_cast<size_t>(kSide) * kSide, SceneBounds{1, 1, 0, 0});
  std::vector<bool> isReached(b.reach.size(), false);
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (bucketOf[i] == kNone) continue;
    bool isWidened = isReached[bucketOf[i]];
    Widen(b.reach[bucketOf[i]], isWidened, boxes[i]);
    isReached[bucketOf[i]] = true;
  }
  b.lines.resize(b.start.back());
  b.ends.resize(2 * static_cast<size_t>(b.start.back()));
  std::vector<uint32_t> next(b.start.begin(), b.start.end() - 1);
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (bucketOf[i] == kNone) continue;
    const size_t k = next[bucketOf[i]]++;
    b.lines[k] = static_cast<uint32_t>(i);
    b.ends[2 * k] = lineEnds[2 * i];
    b.ends[2 * k + 1] = lineEnds[2 * i + 1];
  }
  return b;
}

namespace {

// The bucket of a coordinate `at` buckets from the first, from 0 to `last`; 0 for one that is
// not a number.
int BucketIndex(double at, int last) {
  const double bucket = std::floor(at);
  return bucket >= 0 ? static_cast<int>(std::min(bucket, static_cast<double>(last))) : 0;
}

}  // namespace

int DimensionPreview::LineBuckets::Column(double x) const {
  return BucketIndex((x - left) / width, kSide - 1);
}

int DimensionPreview::LineBuckets::Row(double y) const {
  return BucketIndex((y - bottom) / height, kSide - 1);
}

Scene DimensionPreview::HostInFrame(const SheetFrame& frame, bool replacesSelection) const {
  HostCache& cache = *hostCache_;
  if (cache.isKept && cache.replacesSelection == replacesSelection &&
      cache.frame.left == frame.left && cache.frame.top == frame.top &&
      cache.frame.width == frame.width && cache.frame.height == frame.height &&
      cache.frame.paper == frame.paper) {
    return cache.scene;
  }
  const HostPicture& host = hostPicture_;
  const Scene& before = *host.scene;
  // Whether they are few enough to show all: counted until there are more.
  size_t inFrame = 0;
  for (const std::vector<SceneBounds>* boxes :
       {&host.lines, &host.arcs, &host.polygons, &host.texts, &host.markers}) {
    for (const SceneBounds& b : *boxes) {
      if (inFrame > kAllShown) break;
      if (Meets(b, frame)) ++inFrame;
    }
  }
  const bool isAll = inFrame <= kAllShown;
  Coverage cells(frame, kHostCells);
  Coverage textCells(frame, kTextCells);
  Scene shown;
  // The lines: all of them in their order, or those that cover a cell nothing covers before
  // them, taken a bucket at a time; a bucket whose cells are all covered is passed over whole.
  if (isAll) {
    for (size_t i = 0; i < host.lines.size(); ++i) {
      if (Meets(host.lines[i], frame)) shown.lines.push_back(before.lines[i]);
    }
  } else {
    std::vector<uint32_t> kept;
    auto consider = [&](uint32_t i) {
      if (!Meets(host.lines[i], frame)) return;
      const ScenePolyline& l = before.lines[i];
      // A line of two points is covered from the ends kept beside its box, without reading it.
      const ScenePoint* ends = &host.lineEnds[2 * static_cast<size_t>(i)];
      const bool isFresh = std::isnan(ends[0].x) ? cells.CoverPath(l.points, l.isClosed)
                                                 : cells.CoverSegment(ends[0], ends[1]);
      if (isFresh) kept.push_back(i);
    };
    for (uint32_t i : host.buckets.large) consider(i);
    const LineBuckets& b = host.buckets;
    const SceneBounds seen{frame.left, frame.top - frame.height, frame.left + frame.width,
                           frame.top};
    const int c0 = b.Column(seen.minX), c1 = b.Column(seen.maxX + LineBuckets::kReach * b.width);
    const int r0 = b.Row(seen.minY), r1 = b.Row(seen.maxY + LineBuckets::kReach * b.height);
    // First the first line of each bucket, which covers most cells; then the others of the
    // buckets whose cells are not all covered yet.
    for (int pass = 0; pass < 2; ++pass) {
      for (int r = r0; r <= r1 && !cells.IsFull(); ++r) {
        for (int c = c0; c <= c1; ++c) {
          const size_t at = static_cast<size_t>(r) * LineBuckets::kSide + static_cast<size_t>(c);
          uint32_t first = b.start[at];
          const uint32_t last = pass == 0 ? std::min(first + 1, b.start[at + 1]) : b.start[at + 1];
          if (pass == 1) ++first;
          if (first >= last || (pass == 1 && cells.IsCovered(b.reach[at]))) continue;
          for (uint32_t k = first; k < last; ++k) {
            // The ends kept in the bucket's order are read in turn; points outside the frame
            // cover nothing.
            const ScenePoint* ends = &b.ends[2 * static_cast<size_t>(k)];
            if (std::isnan(ends[0].x)) {
              consider(b.lines[k]);
            } else if (cells.CoverSegment(ends[0], ends[1])) {
              kept.push_back(b.lines[k]);
            }
          }
        }
      }
    }
    std::sort(kept.begin(), kept.end());
    for (uint32_t i : kept) shown.lines.push_back(before.lines[i]);
  }
  for (size_t i = 0; i < host.arcs.size() && !cells.IsFull(); ++i) {
    if (!Meets(host.arcs[i], frame)) continue;
    const SceneArc& a = before.arcs[i];
    if (!isAll) {
      std::vector<ScenePoint> points;
      AppendArcPoints(points, a);
      if (!cells.CoverPath(points, false)) continue;
    }
    shown.arcs.push_back(a);
  }
  for (size_t i = 0; i < host.polygons.size() && !cells.IsFull(); ++i) {
    if (!Meets(host.polygons[i], frame)) continue;
    if (isAll || cells.CoverBox(host.polygons[i])) shown.polygons.push_back(before.polygons[i]);
  }
  for (size_t i = 0; i < host.markers.size() && !cells.IsFull(); ++i) {
    if (!Meets(host.markers[i], frame)) continue;
    if (isAll || cells.CoverBox(host.markers[i])) shown.markers.push_back(before.markers[i]);
  }
  for (size_t i = 0; i < host.texts.size() && !textCells.IsFull(); ++i) {
    const SceneBounds& b = host.texts[i];
    if (!Meets(b, frame)) continue;
    if (!isAll) {
      if (textCells.IsCovered(ScenePoint{(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2})) continue;
      textCells.CoverBox(b);
    }
    shown.texts.push_back(before.texts[i]);
  }
  shown.paper = before.paper;
  if (replacesSelection) InTone(shown, Tone::Before);
  cache = HostCache{true, frame, replacesSelection, shown};
  return shown;
}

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
        if (host) result.beforeInFrame = HostInFrame(result.frame, replacesSelection);
        result.scaleNote = scaleNote_;
        return result;
      },
      [] { return PreviewResult{}; });
}

}  // namespace dimline
