// Runs the generation on thousands of random cases, reads each answer back with the reader,
// builds the scene and checks what a draughtsman checks on the picture. The checks measure the
// scene; they do not reuse the generation's own steps. A failing case is printed as the host's
// exchange file and the options, so that it can be rerun alone (DIMLINE_DRAWING_CASE=N) or with
// dimline --batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "drawing_support.h"
#include "host/jg_data.h"
#include "host/jg_internals.h"
#include "io/number_write.h"
#include "test_support.h"
#include "tool/dim_options.h"
#include "tool/generation.h"
#include "tool/option_controls.h"
#include "tool/run_view.h"
#include "util/encoding.h"
#include "util/regional.h"
#include "view/markers.h"
#include "view/scene.h"

namespace dimline {
namespace {

constexpr int kCases = 4000;
constexpr uint64_t kSeed = 20261215;

// ---- Random cases ------------------------------------------------------------------------------

struct Case {
  int number = 0;
  std::vector<std::u16string> hostLines;
  OptionControls controls;
  // Values the checks need, in the host's own units.
  std::array<double, 16> scales{};
  int32_t curGroup = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the selected line, its group's units
  int32_t lineGroup = 0;
  double q2x = 0, q2y = 0, q3x = 0, q3y = 0;  // current group's units
};

std::u16string Num(double v) { return FloatToText(v); }

std::u16string Joined(std::initializer_list<std::u16string> parts) {
  std::u16string s;
  for (const std::u16string& p : parts) {
    if (!s.empty()) s += u' ';
    s += p;
  }
  return s;
}

Case MakeCase(int number) {
  std::mt19937_64 rng(kSeed + static_cast<uint64_t>(number));
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<>(lo, hi)(rng);
  };
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); };
  auto chance = [&](double p) { return uniform(0, 1) < p; };
  static constexpr double kScaleChoices[] = {1, 2, 5, 10, 20, 30, 50, 100, 200};

  Case c;
  c.number = number;
  for (double& s : c.scales) s = kScaleChoices[pick(0, 8)];
  c.curGroup = pick(0, 3);
  c.lineGroup = chance(0.5) ? c.curGroup : pick(0, 3);
  const double sCur = c.scales[static_cast<size_t>(c.curGroup)];
  const double sLine = c.scales[static_cast<size_t>(c.lineGroup)];

  // The selected line on paper: its direction, sometimes exactly along an axis or a diagonal.
  double phi = uniform(0, 360);
  if (chance(0.15)) phi = 45.0 * pick(0, 7);
  const double ux = std::cos(phi / 180 * std::numbers::pi),
               uy = std::sin(phi / 180 * std::numbers::pi);
  const double lengthPaper = uniform(5, 150);
  const double ox = uniform(-100, 100), oy = uniform(-100, 100);  // paper
  // Measured point and dimension point, as positions along and across the line, on paper.
  const double along2 = uniform(-0.6, 1.6) * lengthPaper;
  const double across2 =
      (chance(0.5) ? 1 : -1) * (chance(0.3) ? uniform(0.3, 15) : uniform(15, 150));
  double along3 = uniform(-0.8, 1.8) * lengthPaper;
  if (chance(0.1)) along3 = along2 + uniform(-6, 6);  // the measured point near the dimension line
  const double across3 = uniform(-200, 200);
  auto at = [&](double along, double across, double s, double& x, double& y) {
    x = (ox + along * ux - across * uy) * s;
    y = (oy + along * uy + across * ux) * s;
  };
  at(0, 0, sLine, c.x1, c.y1);
  at(lengthPaper, 0, sLine, c.x2, c.y2);
  if (chance(0.5)) {
    std::swap(c.x1, c.x2);
    std::swap(c.y1, c.y2);
  }
  at(along2, across2, sCur, c.q2x, c.q2y);
  at(along3, across3, sCur, c.q3x, c.q3y);

  // The host's file.
  std::u16string hs = u"hs";
  for (double s : c.scales) hs += u" " + Num(s);
  c.hostLines.push_back(hs);
  const char16_t* keys[] = {u"hcw", u"hch", u"hcd", u"hcc"};
  for (int k = 0; k < 4; ++k) {
    std::u16string line = keys[k];
    for (int n = 1; n <= 10; ++n) {
      line += u' ';
      line += k == 3 ? IntToText(pick(1, 9))
                     : Num(std::round(uniform(k == 2 ? 0 : 1, k == 2 ? 2 : 6) * 10) / 10);
    }
    c.hostLines.push_back(line);
  }
  c.hostLines.push_back(u"lg" + std::u16string(1, u"0123456789ABCDEF"[c.curGroup]));
  c.hostLines.push_back(u"ly" + IntToText(pick(0, 15)).substr(0, 1));
  c.hostLines.push_back(u"lc" + IntToText(pick(1, 9)));
  c.hostLines.push_back(u"lt" + IntToText(pick(1, 9)));
  const int32_t mjs = pick(0, 12);
  c.hostLines.push_back(mjs == 0 ? u"cn0 " + Num(2.5) + u" 3 0.5 " + IntToText(pick(1, 9))
                                 : u"cn" + IntToText(mjs));
  c.hostLines.push_back(u"cn\"$<ＭＳ ゴシック>");
  c.hostLines.push_back(Joined({u"hp2", Num(c.q2x), Num(c.q2y)}));
  c.hostLines.push_back(Joined({u"hp3", Num(c.q3x), Num(c.q3y)}));
  c.hostLines.push_back(u"lg" + std::u16string(1, u"0123456789ABCDEF"[c.lineGroup]));
  c.hostLines.push_back(u"z3");
  c.hostLines.push_back(Joined({Num(c.x1), Num(c.y1), Num(c.x2), Num(c.y2)}));

  // The options, within what the dialog accepts.
  OptionControls& o = c.controls;
  o.startMark = chance(0.5) ? 0 : pick(0, 11);
  o.endMark = chance(0.5) ? 0 : pick(0, 11);
  o.textKind = pick(0, 10);
  o.precision = chance(0.6) ? pick(0, 3) : pick(0, 8);
  o.rounding = pick(0, 2);
  o.zeroShow = pick(0, 1);
  o.unitKind = pick(0, 1);
  o.comma = chance(0.5);
  o.addUnit = chance(0.5);
  o.fullWidth = chance(0.3);
  o.dimObject = chance(0.3);
  static const char16_t* kAffixes[] = {u"", u"", u"R=", u" (typ.)", u"約", u"   "};
  o.prefix = kAffixes[pick(0, 5)];
  o.suffix = kAffixes[pick(0, 5)];
  auto field = [&](double lo, double hi) { return Num(std::round(uniform(lo, hi) * 100) / 100); };
  o.markScale = field(0.5, 2);
  o.arrowLen = field(1, 5);
  o.arrowAngle = field(10, 60);
  o.textGap = field(0, 3);
  o.pointGap = chance(0.2) ? u"0" : field(0, 5);
  o.overshoot = field(0.5, 5);
  o.reverseOverhang = chance(0.2) ? u"0" : field(0, 5);
  return c;
}

// The case as a host file and the options of dimline --batch.
std::string Describe(const Case& c) {
  std::string s = "case " + std::to_string(c.number) +
                  " (rerun alone: DIMLINE_DRAWING_CASE=" + std::to_string(c.number) +
                  ")\n-- JWC_TEMP.TXT:\n";
  for (const std::u16string& l : c.hostLines) s += Utf16ToUtf8(l) + "\n";
  const OptionControls& o = c.controls;
  auto set = [&](const char* name, const std::u16string& v) {
    s += std::string(" --set ") + name + "=" + Utf16ToUtf8(v);
  };
  s += "-- options:";
  set("StartMark", IntToText(o.startMark));
  set("EndMark", IntToText(o.endMark));
  set("MarkScale", o.markScale);
  set("ArrowLen", o.arrowLen);
  set("ArrowAngle", o.arrowAngle);
  set("TextKind", IntToText(o.textKind));
  set("Prefix", u"'" + o.prefix + u"'");
  set("Suffix", u"'" + o.suffix + u"'");
  set("Precision", IntToText(o.precision));
  set("Rounding", IntToText(o.rounding));
  set("ZeroShow", IntToText(o.zeroShow));
  set("UnitKind", IntToText(o.unitKind));
  set("Comma", IntToText(o.comma));
  set("AddUnit", IntToText(o.addUnit));
  set("FullWidth", IntToText(o.fullWidth));
  set("DimObject", IntToText(o.dimObject));
  set("TextGap", o.textGap);
  set("PointGap", o.pointGap);
  set("Overshoot", o.overshoot);
  set("ReverseOverhang", o.reverseOverhang);
  return s + "\n";
}

// ---- Plane helpers -----------------------------------------------------------------------------

struct V {
  double x = 0, y = 0;
};
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator*(double k, V a) { return {k * a.x, k * a.y}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y; }
double Cross(V a, V b) { return a.x * b.y - a.y * b.x; }
double Norm(V a) { return std::hypot(a.x, a.y); }
V Unit(V a) { return (1 / Norm(a)) * a; }
V Of(ScenePoint p) { return {p.x, p.y}; }
// Distance of p from the line through a in the direction u (a unit vector).
double Off(V p, V a, V u) { return std::abs(Cross(u, p - a)); }

// ---- The checks --------------------------------------------------------------------------------

class Checker {
 public:
  Checker(const Case& c, const Scene& scene, const DimOptions& o) : c_(c), scene_(scene), o_(o) {
    const double s0 = c.scales[0];
    sCur_ = c.scales[static_cast<size_t>(c.curGroup)];
    const double kLine = s0 / c.scales[static_cast<size_t>(c.lineGroup)];
    const double kCur = s0 / sCur_;
    a_ = {c.x1 * kLine, c.y1 * kLine};
    b_ = {c.x2 * kLine, c.y2 * kLine};
    q2_ = {c.q2x * kCur, c.q2y * kCur};
    q3_ = {c.q3x * kCur, c.q3y * kCur};
    u_ = Unit(b_ - a_);
    paper_ = s0;
    const double extent = std::max({Norm(a_), Norm(b_), Norm(q2_), Norm(q3_), paper_});
    tol_ = 1e-9 * extent;
  }

  std::vector<std::string> Run() {
    Classify();
    if (!problems_.empty()) return problems_;
    CheckExtensionLines();
    CheckDimensionLine();
    CheckText();
    CheckMarks();
    CheckValue();
    return problems_;
  }

 private:
  void Problem(const std::string& what) { problems_.push_back(what); }
  bool Near(double a, double b) const { return std::abs(a - b) <= tol_; }
  bool Same(V a, V b) const { return Norm(a - b) <= tol_; }
  bool Parallel(V d) const { return std::abs(Cross(Unit(d), u_)) <= 1e-9; }
  bool Perpendicular(V d) const { return std::abs(Dot(Unit(d), u_)) <= 1e-9; }

  void Classify() {
    if (scene_.lines.empty() || scene_.lines[0].source.kind != kEntLine ||
        scene_.lines[0].source.index != 0) {
      return Problem("the answer does not begin with the selected line");
    }
    sel_ = {Of(scene_.lines[0].points[0]), Of(scene_.lines[0].points[1])};
    // The dimension line: perpendicular to the selected line, one end on it, the other on the
    // parallel through the measured point.
    for (size_t i = 1; i < scene_.lines.size(); ++i) {
      const ScenePolyline& l = scene_.lines[i];
      const V p = Of(l.points[0]), q = Of(l.points[1]);
      if (Parallel(q - p)) {
        second_.push_back({p, q});
      } else if (Perpendicular(q - p) && !dim_ &&
                 ((Off(p, a_, u_) <= tol_ && Off(q, q2_, u_) <= tol_) ||
                  (Off(q, a_, u_) <= tol_ && Off(p, q2_, u_) <= tol_))) {
        dim_ = Off(p, a_, u_) <= tol_ ? std::array<V, 2>{p, q} : std::array<V, 2>{q, p};
        dimIsObject_ = l.source.kind == kEntDim;
      } else {
        others_.push_back({p, q});
      }
    }
    if (!dim_) Problem("no dimension line from the selected line to the measured point's parallel");
  }

  // The selected line is never shortened and passes the dimension line by the overshoot; the
  // second starts the point gap from the measured point and passes it by the overshoot.
  void CheckExtensionLines() {
    const V d1 = (*dim_)[0], d2 = (*dim_)[1];
    const double over = o_.Overshoot * paper_;
    if (!Parallel(sel_[1] - sel_[0])) Problem("the selected line turned");
    if (Off(sel_[0], a_, u_) > tol_ || Off(sel_[1], a_, u_) > tol_)
      Problem("the selected line moved sideways");
    // Positions along the selected line, from D1.
    double t0 = Dot(sel_[0] - d1, u_), t1 = Dot(sel_[1] - d1, u_);
    double r0 = Dot(a_ - d1, u_), r1 = Dot(b_ - d1, u_);
    // Ends of the read line in the order sent (the first sent end is the stored first end).
    const bool firstMoved = !Near(t0, r0), secondMoved = !Near(t1, r1);
    if (firstMoved && secondMoved) Problem("both ends of the selected line moved");
    const double lo = std::min(t0, t1), hi = std::max(t0, t1);
    if (lo > std::min(r0, r1) + tol_ || hi < std::max(r0, r1) - tol_)
      Problem("the selected line was shortened");
    if (lo > tol_ || hi < -tol_) Problem("the selected line does not reach the dimension line");
    // A dimension line beyond an end of the read line always gets the overshoot. One that
    // crosses the read line may leave it short of the overshoot: the end nearer the point the
    // line is measured from is not lengthened (counted, not failed).
    const bool crossesRead = std::min(r0, r1) <= tol_ && std::max(r0, r1) >= -tol_;
    if (std::max(hi, -lo) < over - tol_) {
      if (crossesRead) {
        shortOfOvershoot = true;
      } else {
        Problem("the selected line passes the dimension line by less than the overshoot");
      }
    }
    if ((firstMoved && !Near(std::abs(t0), over)) || (secondMoved && !Near(std::abs(t1), over)))
      Problem("a lengthened end is not the overshoot beyond the dimension line");

    // The second extension line, present exactly when the measured point lies farther from the
    // dimension line than the point gap (compared in the current group's drawing units).
    const double gap = o_.PointGap * paper_;
    const double h = std::abs(Dot(q2_ - d2, u_));
    const double hCur = h * sCur_ / paper_, gapCur = o_.PointGap * sCur_;
    const bool borderline = std::abs(hCur - gapCur - 1e-10) <= 1e-7 * (1 + hCur);
    if (!borderline && (second_.size() == 1) != (hCur - gapCur > 1e-10))
      Problem(second_.empty() ? "the second extension line is missing"
                              : "a second extension line where the point gap leaves none");
    if (second_.size() > 1) Problem("more than one line parallel to the selected one");
    if (second_.size() == 1) {
      const V w = Dot(d2 - q2_, u_) >= 0 ? u_ : -1 * u_;  // from the point to the line
      const V start = q2_ + gap * w;
      const V end = d2 + over * w;
      const std::array<V, 2>& l = second_[0];
      if (!(Same(l[0], start) && Same(l[1], end)))
        Problem("the second extension line does not run from the point gap to the overshoot");
    }
  }

  void CheckDimensionLine() {
    const V d1 = (*dim_)[0], d2 = (*dim_)[1];
    if (Off(q3_, d1, Unit(d2 - d1)) > tol_)
      Problem("the dimension line misses the indicated point 3");
    if (dimIsObject_ != o_.DimObject) Problem("dimension object and option differ");
  }

  // The value text's box sits on the middle of the dimension line, the text gap off it, reading
  // from left to right or upward.
  void CheckText() {
    if (scene_.texts.size() != 1) return Problem("not exactly one text");
    const SceneText& t = scene_.texts[0];
    const V d1 = (*dim_)[0], d2 = (*dim_)[1];
    const V dir = Of(t.dir);
    if (std::abs(Cross(dir, Unit(d2 - d1))) > 1e-9)
      Problem("the text does not run along the dimension line");
    if (!(dir.x > 1e-9 || (std::abs(dir.x) <= 1e-9 && dir.y > 0)))
      Problem("the text reads from right to left or downward");
    const V up{-dir.y, dir.x};
    const V bottomMiddle = Of(t.origin) + (t.width / 2) * dir;
    const V expected = 0.5 * (d1 + d2) + (o_.TextGap * paper_) * up;
    if (!Same(bottomMiddle, expected))
      Problem("the text box is not centred the text gap off the middle");
  }

  // Line arrows and markers at both ends, inward when they fit, else outward with the overhang.
  void CheckMarks() {
    const V d1 = (*dim_)[0], d2 = (*dim_)[1];
    const double len = Norm(d2 - d1);
    const V dd = Unit(d2 - d1);
    struct End {
      V at, outward;
      int32_t mark;
      double room = 0;
      std::vector<std::array<V, 2>> arrow;
      const SceneMarker* marker = nullptr;
    } ends[2] = {{d1, -1 * dd, o_.StartMark, 0, {}, nullptr}, {d2, dd, o_.EndMark, 0, {}, nullptr}};
    std::vector<std::array<V, 2>> overhang, rest;
    for (const auto& l : others_) {
      bool used = false;
      for (End& e : ends) {
        for (int k = 0; k < 2 && !used; ++k) {
          if (!Same(l[static_cast<size_t>(k)], e.at)) continue;
          const std::array<V, 2> out{l[static_cast<size_t>(k)], l[static_cast<size_t>(1 - k)]};
          if (std::abs(Cross(Unit(out[1] - out[0]), dd)) <= 1e-9) {
            overhang.push_back(out);
          } else {
            e.arrow.push_back(out);
          }
          used = true;
        }
      }
      if (!used) rest.push_back(l);
    }
    if (!rest.empty()) Problem("a line that belongs to nothing");
    for (End& e : ends) {
      if (e.mark == 0) {
        if (e.arrow.size() != 2) {
          Problem("a line arrow without two lines at its end");
          return;
        }
        e.room = std::abs(Dot(e.arrow[0][1] - e.at, dd));
      } else {
        for (const SceneMarker& m : scene_.markers)
          if (Same(Of(m.at), e.at) && !e.marker) e.marker = &m;
        if (!e.marker) {
          Problem("a marker missing at its end");
          return;
        }
        // The room the symbol takes, measured on its drawn shape against its angle.
        const double a = e.marker->angle / 180 * std::numbers::pi;
        const V back{-std::cos(a), -std::sin(a)};
        double reach = 0;
        const MarkerShape shape = ShapeOf(*e.marker);
        for (const auto& l : shape.lines)
          for (ScenePoint p : l.points) reach = std::max(reach, Dot(Of(p) - e.at, back));
        for (const auto& g : shape.fills)
          for (ScenePoint p : g.points) reach = std::max(reach, Dot(Of(p) - e.at, back));
        for (const auto& c : shape.arcs)
          reach = std::max(reach, c.rx + Dot(Of(c.centre) - e.at, back));
        e.room = reach;
      }
    }
    const double rooms = ends[0].room + ends[1].room;
    if (std::abs(rooms - len) <= 1e-6 * (1 + len)) return;  // too close to tell
    const bool reversed = rooms > len;
    for (const End& e : ends) {
      const V pointing = reversed ? -1 * e.outward : e.outward;  // where the tip points
      if (e.mark == 0) {
        const double angle = o_.ArrowAngle / 180 * std::numbers::pi;
        for (const auto& l : e.arrow) {
          const V w = l[1] - l[0];
          if (!Near(Norm(w), o_.ArrowLen * paper_))
            Problem("an arrow line is not the arrow length");
          if (std::abs(Dot(Unit(w), -1 * pointing) - std::cos(angle)) > 1e-9)
            Problem(reversed ? "a reversed arrow does not open away from the middle"
                             : "an arrow does not open towards the middle");
        }
        if (std::abs(Cross(e.arrow[0][1] - e.at, dd) + Cross(e.arrow[1][1] - e.at, dd)) > tol_)
          Problem("the two lines of an arrow are not symmetric");
      } else {
        const double a = e.marker->angle / 180 * std::numbers::pi;
        if (Norm(V{std::cos(a), std::sin(a)} - pointing) > 1e-9)
          Problem(reversed ? "a reversed marker does not point inward"
                           : "a marker does not point outward");
        if (e.marker->code != e.mark) Problem("a marker of the wrong code");
        if (!Near(e.marker->unit, o_.MarkScale * paper_)) Problem("a marker of the wrong size");
      }
    }
    const bool wantsOverhang = reversed && o_.ReverseOverhang > 1e-10;
    if (overhang.size() != (wantsOverhang ? 2u : 0u)) {
      Problem(wantsOverhang ? "reversed marks without both overhang lines"
                            : "an overhang line where the marks fit");
      return;
    }
    for (const auto& l : overhang) {
      const End& e = Same(l[0], d1) ? ends[0] : ends[1];
      const V w = l[1] - l[0];
      if (!Near(Norm(w), o_.ReverseOverhang * paper_) || Dot(w, e.outward) <= 0)
        Problem("an overhang line is not the overhang outward");
    }
  }

  // The value text: prefix, the measured length in the chosen format, unit, suffix.
  void CheckValue() {
    const V d1 = (*dim_)[0], d2 = (*dim_)[1];
    const double measured = Norm(d2 - d1) / paper_ * sCur_;  // drawing units of the current group
    std::u16string t = value_;
    auto cut = [&](const std::u16string& affix, bool front) {
      if (affix.find_first_not_of(u' ') == std::u16string::npos) return true;
      if (t.size() < affix.size()) return false;
      if (front ? t.compare(0, affix.size(), affix) != 0
                : t.compare(t.size() - affix.size(), affix.size(), affix) != 0)
        return false;
      t = front ? t.substr(affix.size()) : t.substr(0, t.size() - affix.size());
      return true;
    };
    if (!cut(o_.Prefix, true) || !cut(o_.Suffix, false)) return Problem("prefix or suffix missing");
    if (o_.AddUnit && !cut(o_.UnitKind == 1 ? u"ｍ" : u"mm", false)) return Problem("unit missing");
    std::string n;
    for (char16_t ch : t) {
      if (o_.FullWidth && ch >= u'０' && ch <= u'９') {
        n += static_cast<char>('0' + (ch - u'０'));
      } else if (o_.FullWidth && (ch == u'．' || ch == u'，')) {
        n += ch == u'．' ? '.' : ',';
      } else if (!o_.FullWidth && ((ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u',')) {
        n += static_cast<char>(ch);
      } else {
        return Problem("a character that is not part of the number: " + Utf16ToUtf8(t));
      }
    }
    const size_t point = n.find('.');
    const std::string whole = n.substr(0, point);
    const std::string frac = point == std::string::npos ? "" : n.substr(point + 1);
    if (point != std::string::npos && frac.empty()) Problem("a point without decimals");
    if (o_.ZeroShow == 1 ? frac.size() != static_cast<size_t>(o_.Precision)
                         : frac.size() > static_cast<size_t>(o_.Precision) ||
                               (!frac.empty() && frac.back() == '0'))
      Problem("the decimals do not follow precision and zeros");
    // Thousands separators every three digits from the point, and only with the option.
    std::string digits;
    for (size_t i = 0; i < whole.size(); ++i) {
      if (whole[i] != ',') {
        digits += whole[i];
        continue;
      }
      if (!o_.Comma || i == 0 || (whole.size() - i - 1) % 4 != 3) Problem("a misplaced separator");
    }
    if (o_.Comma && digits.size() > 3 && whole.find(',') == std::string::npos)
      Problem("separators missing");
    double v = 0;
    for (char ch : digits) v = v * 10 + (ch - '0');
    double scale = 1;
    for (char ch : frac) {
      scale /= 10;
      v += (ch - '0') * scale;
    }
    const double x = o_.UnitKind == 1 ? measured / 1000 : measured;
    const double unit = std::pow(10.0, -o_.Precision);
    const double eps = 1e-9 * (1 + x);
    bool ok = false;
    switch (o_.Rounding) {
      case 0:  // truncated
        ok = v <= x + eps && x - v < unit + eps;
        break;
      case 1:  // up, once the remainder reaches a tenth of the last decimal
        ok = v >= x - 0.1 * unit - eps && v <= x + 0.9 * unit + eps;
        break;
      default:  // half
        ok = std::abs(v - x) <= 0.5 * unit + eps;
    }
    if (!ok) Problem("the value " + n + " does not round the measured " + std::to_string(x));
  }

 public:
  std::u16string value_;
  bool shortOfOvershoot = false;

 private:
  const Case& c_;
  const Scene& scene_;
  const DimOptions& o_;
  double sCur_ = 1, paper_ = 1, tol_ = 0;
  V a_, b_, q2_, q3_, u_;
  std::array<V, 2> sel_;
  std::optional<std::array<V, 2>> dim_;
  bool dimIsObject_ = false;
  std::vector<std::array<V, 2>> second_, others_;
  std::vector<std::string> problems_;
};

std::string FileBytes(const std::vector<std::u16string>& lines) {
  std::string bytes = "\xEF\xBB\xBF";
  for (const std::u16string& l : lines) bytes += Utf16ToUtf8(l) + "\r\n";
  return bytes;
}

// Runs one case; returns what failed, the case description first.
// Every this many cases, the host's file and the answer go through files as the host and the
// tool exchange them; the others hand the same lines to the reader's line parser, which keeps
// thousands of cases to seconds (also under Wine, where each file costs milliseconds).
constexpr int kThroughFilesEvery = 100;

// Reads `lines` as the reader reads an exchange file: from a file written in UTF-8 when
// `throughFile`, else line by line.
bool ReadLines(TJGdata& d, const std::vector<std::u16string>& lines, bool throughFile,
               const std::u16string& path) {
  if (!throughFile) {
    for (const std::u16string& l : lines) ParseTempLine(d, l);
    return true;
  }
  test::WriteBytes(path, FileBytes(lines));
  return d.OpenTempFile(path);
}

// Runs one case; returns what failed.
std::vector<std::string> RunCase(const Case& c, const test::ScratchDir& dir, int& shortCases) {
  const bool throughFiles = c.number % kThroughFilesEvery == 0;
  const std::u16string exchangePath = dir.Path(u"JWC_TEMP.TXT");
  TJGdata JG;
  if (!ReadLines(JG, c.hostLines, throughFiles, exchangePath))
    return {"the host file was not read"};
  const SceneSettings settings = SettingsOf(JG);
  JG.S_Init();
  test::RecordingView view;
  // Without files, the answer stays in the output buffer.
  const bool isGenerated =
      throughFiles ? RunGaibuProc(JG, c.controls, exchangePath, view) == GenerationOutcome::Written
                   : !GenerateAnswer(JG, c.controls, view);
  if (!isGenerated)
    return {"the generation refused or failed: " +
            Utf16ToUtf8(view.messages.empty() ? u"" : view.messages.back())};
  TJGdata answer;
  if (throughFiles) {
    if (!answer.OpenTempFile(exchangePath)) return {"the answer was not read"};
  } else {
    ReadLines(answer, test::SentLines(JG), false, exchangePath);
  }
  Scene scene;
  AddEntities(scene, answer, settings, Tone::Drawn);

  const DimOptions o = TakeDimOptions(c.controls);
  Checker checker(c, scene, o);
  // The value text is read from the answer and checked on its own terms.
  checker.value_ = scene.texts.empty() ? u"" : scene.texts[0].text;
  std::vector<std::string> problems = checker.Run();
  if (checker.shortOfOvershoot) ++shortCases;
  return problems;
}

TEST(DrawingChecks, RandomCasesLookRightOnPaper) {
  SetUserSeparators(NumberSeparators{u'.', u','});
  test::ScratchDir dir;
  int first = 0, last = kCases;
  if (const char* only = std::getenv("DIMLINE_DRAWING_CASE")) {
    first = std::atoi(only);
    last = first + 1;
  }
  const auto start = std::chrono::steady_clock::now();
  int failed = 0;
  int shortCases = 0;
  for (int i = first; i < last; ++i) {
    const Case c = MakeCase(i);
    const std::vector<std::string> problems = RunCase(c, dir, shortCases);
    if (problems.empty()) continue;
    if (++failed <= 5) {
      std::string text;
      for (const std::string& p : problems) text += "  " + p + "\n";
      ADD_FAILURE() << text << Describe(c);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "[ drawing checks ] %d cases, %d failed, %.2f s; %d left the selected line short of "
      "the overshoot where the dimension line crosses it\n",
      last - first, failed, seconds, shortCases);
  EXPECT_EQ(failed, 0);
}

}  // namespace
}  // namespace dimline
