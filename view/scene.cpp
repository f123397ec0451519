#include "view/scene.h"

#include <algorithm>
#include <cmath>

#include "host/draw_rules.h"
#include "host/entity_kinds.h"
#include "io/number_write.h"
#include "util/geometry.h"
#include "view/markers.h"
#include "view/pen.h"

namespace dimline {

namespace {

constexpr double kCrossArm = 2.0;      // mm on paper
constexpr double kLabelHeight = 2.5;   // mm on paper
constexpr double kPointRadius = 0.35;  // mm on paper
constexpr double kSolidEdge = 0.35;    // width of a two-point solid, mm on paper
constexpr int32_t kGuideGrey = 0x808080;

// Scene units per drawing unit of layer group g.
double GroupFactor(const SceneSettings& st, int32_t g) {
  const double own = LayerGroupScale(st.LGrpScale, g);
  if (std::abs(own) <= kEps) return 1;
  return st.LGrpScale[0] / own;
}

double Paper(const SceneSettings& st) { return DrawableScale(st.LGrpScale[0]); }

ScenePen PenOf(const TJwwEntAttr& att, double paper) {
  ScenePen pen;
  pen.rgb = PenColor(att.Col);
  pen.width = StrokeWidth(att.Wid) * paper;
  for (double d : DashPattern(att.Ltp)) pen.dashes.push_back(d * paper);
  return pen;
}

ScenePen ThinPen(int32_t rgb, double paper) { return ScenePen{rgb, StrokeWidth(0) * paper, {}}; }

std::u16string FontName(std::u16string_view fo) {
  if (!fo.empty() && fo.front() == u'<') fo.remove_prefix(1);
  if (!fo.empty() && fo.back() == u'>') fo.remove_suffix(1);
  return std::u16string(fo);
}

// Appends the points of an elliptic arc from `start` through `sweep` degrees (AppendArcPoints).
void AppendEllipseArc(std::vector<ScenePoint>& pts, ScenePoint c, double rx, double ry, double tilt,
                      double start, double sweep) {
  AppendArcPoints(pts, SceneArc{c, rx, ry, tilt, start, sweep, {}, Tone::Drawn, {}});
}

// A sweep of 0 or of a whole turn and more is the whole ellipse.
double SweepOf(double sweep) {
  if (std::abs(sweep) <= kEps || std::abs(sweep) >= 360 - kEps) return 360;
  return sweep;
}

class Builder {
 public:
  Builder(Scene& scene, const TJGdata& d, const SceneSettings& st, Tone tone)
      : scene_(scene), d_(d), st_(st), tone_(tone), paper_(Paper(st)) {}

  // Scene units per unit of a coordinate of layer group g: a file that holds "bz" gives
  // millimetres on paper, which are `paper_` scene units in every group.
  double Factor(int32_t g) const { return d_.Zusun ? paper_ : GroupFactor(st_, g); }

  void Add(const TJwwEntLine& l, SceneSource src) {
    const double k = Factor(l.att.LGrp);
    scene_.lines.push_back(ScenePolyline{
        {{l.x1 * k, l.y1 * k}, {l.x2 * k, l.y2 * k}}, false, PenOf(l.att, paper_), tone_, src});
  }

  void Add(const TJwwEntCircle& c, SceneSource src) {
    const double k = Factor(c.att.LGrp);
    scene_.arcs.push_back(SceneArc{
        {c.cx * k, c.cy * k}, c.cr * k, c.cr * k, 0, 0, 360, PenOf(c.att, paper_), tone_, src});
  }

  void Add(const TJwwEntArc& a, SceneSource src) {
    const double k = Factor(a.att.LGrp);
    scene_.arcs.push_back(SceneArc{{a.cx * k, a.cy * k},
                                   a.cr * k,
                                   a.cr * a.he * k,
                                   a.ka,
                                   a.sa,
                                   SweepOf(a.ea),
                                   PenOf(a.att, paper_),
                                   tone_,
                                   src});
  }

  void Add(const TJwwEntText& t, SceneSource src) {
    const double k = Factor(t.att.LGrp);
    double w = t.mw, h = t.mh, g = t.md;
    int32_t col = t.att.Col;
    if (const TJwwMojisyu* style = NumberedStyle(st_.Mojisyu, t.cn)) {
      w = style->MjsW;
      h = style->MjsH;
      g = style->MjsD;
      col = style->MjsC;
    }
    const double n = std::hypot(t.x2, t.y2);
    SceneText out;
    out.origin = {t.x1 * k, t.y1 * k};
    out.dir = n > kEps ? ScenePoint{t.x2 / n, t.y2 / n} : ScenePoint{1, 0};
    out.width = EstimateTextWidth(t.st, w, g) * paper_;
    out.height = h * paper_;
    out.spacing = g * paper_;
    out.text = t.st;
    out.font = FontName(t.fo);
    out.rgb = PenColor(col);
    out.tone = tone_;
    out.source = src;
    scene_.texts.push_back(std::move(out));
  }

  void Add(const TJwwEntPnt& p, SceneSource src) {
    const double k = Factor(p.att.LGrp);
    ScenePolygon dot{{}, PenColor(p.att.Col), tone_, src};
    AppendEllipseArc(dot.points, {p.px * k, p.py * k}, kPointRadius * paper_, kPointRadius * paper_,
                     0, 0, 360);
    scene_.polygons.push_back(std::move(dot));
  }

  void Add(const TJwwEntMark& m, SceneSource src) {
    const double k = Factor(m.att.LGrp);
    SceneMarker marker{{m.px * k, m.py * k},
                       m.ang,
                       MarkerSize(m.bai) * paper_,
                       m.cod,
                       ThinPen(PenColor(m.att.Col), paper_),
                       tone_,
                       src,
                       {}};
    marker.shape = ShapeOf(marker);
    scene_.markers.push_back(std::move(marker));
  }

  void Add(const TJwwEntDim& d, SceneSource src) {
    Add(d.lin, src);
    Add(d.txt, src);
  }

  void Add(const TJwwEntBlk& b, SceneSource src) {
    const double k = Factor(b.att.LGrp);
    const ScenePoint p{b.px * k, b.py * k};
    const double r = 1.0 * paper_;
    const ScenePen pen = ThinPen(PenColor(b.att.Col), paper_);
    scene_.lines.push_back(ScenePolyline{
        {{p.x + r, p.y}, {p.x, p.y + r}, {p.x - r, p.y}, {p.x, p.y - r}}, true, pen, tone_, src});
    AddLabel(b.nam, {p.x + 1.5 * r, p.y + 0.5 * r}, pen.rgb, src);
  }

  template <class Sld>
  int32_t FillColor(const Sld& s) const {
    return HasOwnFill(s.att) ? s.Color : PenColor(s.att.Col);
  }

  void Add(const TJwwEntSld2& s, SceneSource src) {
    const double k = Factor(s.att.LGrp);
    const double dx = (s.x2 - s.x1) * k, dy = (s.y2 - s.y1) * k;
    const double n = std::hypot(dx, dy);
    if (n <= kEps) return;
    const double ox = -dy / n * kSolidEdge * paper_ / 2, oy = dx / n * kSolidEdge * paper_ / 2;
    const ScenePoint a{s.x1 * k, s.y1 * k}, b{s.x2 * k, s.y2 * k};
    scene_.polygons.push_back(ScenePolygon{
        {{a.x + ox, a.y + oy}, {b.x + ox, b.y + oy}, {b.x - ox, b.y - oy}, {a.x - ox, a.y - oy}},
        FillColor(s),
        tone_,
        src});
  }

  void Add(const TJwwEntSld3& s, SceneSource src) {
    const double k = Factor(s.att.LGrp);
    scene_.polygons.push_back(
        ScenePolygon{{{s.x1 * k, s.y1 * k}, {s.x2 * k, s.y2 * k}, {s.x3 * k, s.y3 * k}},
                     FillColor(s),
                     tone_,
                     src});
  }

  void Add(const TJwwEntSld4& s, SceneSource src) {
    const double k = Factor(s.att.LGrp);
    scene_.polygons.push_back(ScenePolygon{
        {{s.x1 * k, s.y1 * k}, {s.x2 * k, s.y2 * k}, {s.x3 * k, s.y3 * k}, {s.x4 * k, s.y4 * k}},
        FillColor(s),
        tone_,
        src});
  }

  // A sector of the ellipse ("sc" and "se"): centre, arc, back to the centre.
  void Add(const TJwwEntSldC& s, SceneSource src) {
    const double k = Factor(s.att.LGrp);
    const ScenePoint c{s.cx * k, s.cy * k};
    ScenePolygon p{{}, FillColor(s), tone_, src};
    const double sweep = SweepOf(s.da);
    if (sweep != 360) p.points.push_back(c);
    AppendEllipseArc(p.points, c, s.cr * k, s.cr * s.he * k, s.ka, s.sa, sweep);
    scene_.polygons.push_back(std::move(p));
  }

  // A part of a ring ("so" and "sg"): the outer arc forward, the inner arc of radius ri back.
  void Add(const TJwwEntSldD& s, SceneSource src) {
    const double k = Factor(s.att.LGrp);
    const ScenePoint c{s.cx * k, s.cy * k};
    ScenePolygon p{{}, FillColor(s), tone_, src};
    const double sweep = SweepOf(s.da);
    AppendEllipseArc(p.points, c, s.cr * k, s.cr * s.he * k, s.ka, s.sa, sweep);
    AppendEllipseArc(p.points, c, s.ri * k, s.ri * s.he * k, s.ka, s.sa + sweep, -sweep);
    scene_.polygons.push_back(std::move(p));
  }

  void AddLabel(std::u16string_view text, ScenePoint at, int32_t rgb, SceneSource src) {
    SceneText label;
    label.origin = at;
    label.width = EstimateTextWidth(text, kLabelHeight, 0) * paper_;
    label.height = kLabelHeight * paper_;
    label.text = std::u16string(text);
    label.rgb = rgb;
    label.tone = tone_;
    label.source = src;
    scene_.texts.push_back(std::move(label));
  }

  void All() {
    for (const TJwwEntNo& e : d_.EntNo) {
      VisitEntity(d_, e.yn, e.no, [&](const auto& record) {
        Add(record, SceneSource{e.yn, e.no});
      });
    }
  }

 private:
  Scene& scene_;
  const TJGdata& d_;
  const SceneSettings& st_;
  Tone tone_;
  double paper_;
};

}  // namespace

SceneSettings SettingsOf(const TJGdata& d) {
  SceneSettings st;
  st.LGrpScale = d.LGrpScale;
  st.Mojisyu = d.Mojisyu;
  st.CurLGrp = d.CurLGrp;
  return st;
}

void AddEntities(Scene& scene, const TJGdata& d, const SceneSettings& settings, Tone tone) {
  scene.paper = Paper(settings);
  Builder(scene, d, settings, tone).All();
}

void AddIndicatedPoints(Scene& scene, const TJGdata& d, const SceneSettings& settings,
                        const std::vector<int32_t>& numbers) {
  const double paper = Paper(settings);
  const double k = d.Zusun ? paper : GroupFactor(settings, settings.CurLGrp);
  const double arm = kCrossArm * paper;
  Builder labels(scene, d, settings, Tone::Guide);
  for (int32_t n : numbers) {
    if (n < 1 || static_cast<size_t>(n) >= d.IPoints.size()) continue;
    const TJwwIndPoint& p = d.IPoints[static_cast<size_t>(n)];
    if (!p.flg) continue;
    const ScenePoint c{p.x * k, p.y * k};
    const ScenePen pen = ThinPen(kGuideGrey, paper);
    const SceneSource src{0, n};
    scene.lines.push_back(ScenePolyline{
        {{c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}}, false, pen, Tone::Guide, src});
    scene.lines.push_back(ScenePolyline{
        {{c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}}, false, pen, Tone::Guide, src});
    labels.AddLabel(IntToText(n), {c.x + arm, c.y - arm - kLabelHeight * paper * 0.3}, kGuideGrey,
                    src);
  }
}

Scene ScaleBarBelow(const Scene& scene) {
  Scene bar;
  SceneBounds b;
  if (!BoundsOf(scene, b)) return bar;
  const double paper = scene.paper;
  bar.paper = paper;
  const double y = b.minY - 6 * paper;
  const double x = b.minX;
  const double tick = 1 * paper;
  const ScenePen pen{kGuideGrey, StrokeWidth(0) * paper, {}};
  bar.lines.push_back(
      ScenePolyline{{{x, y + tick}, {x, y}, {x + 10 * paper, y}, {x + 10 * paper, y + tick}},
                    false,
                    pen,
                    Tone::Guide,
                    {}});
  std::u16string label = u"10 mm on paper, 1:";
  AppendFloat(label, paper);
  SceneText t;
  t.origin = {x + 11.5 * paper, y};
  t.height = 2 * paper;
  t.width = EstimateTextWidth(label, 2, 0) * paper;
  t.text = label;
  t.rgb = kGuideGrey;
  t.tone = Tone::Guide;
  bar.texts.push_back(std::move(t));
  return bar;
}

}  // namespace dimline
