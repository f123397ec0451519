#include "tool/generation.h"

#include <cmath>
#include <cstdlib>

#include "tool/layer_scale.h"
#include "util/geometry.h"
#include "util/trig.h"

namespace dimline {

namespace {

// Text directions up to a hair above 90 degrees still read upward; beyond it the text is turned
// over so that it never reads from right to left.
constexpr double kTextTurnLimit = 90.0000000001;

PlanePoint Rotate(PlanePoint p, PlanePoint centre, double angle) {
  PlanePoint r;
  RotatePoint(p.x, p.y, centre.x, centre.y, angle, r.x, r.y);
  return r;
}

double Distance(PlanePoint a, PlanePoint b) { return PointDistance(a.x, a.y, b.x, b.y); }

bool IsFinite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

bool IsFinite(PlanePoint p) { return IsFinite({p.x, p.y}); }
bool IsFinite(const LineSegment& l) { return IsFinite({l.x1, l.y1, l.x2, l.y2}); }
bool IsFinite(const std::optional<LineSegment>& l) { return !l || IsFinite(*l); }

bool IsFinite(const EndMarkPlan& m) {
  return IsFinite({m.a, m.markerScale}) && IsFinite(m.at) && IsFinite(m.overhang) &&
         IsFinite(m.arrowLines[0]) && IsFinite(m.arrowLines[1]);
}

// Every number the commands are made of: what is written to the host and what decides which
// commands are written.
bool IsFinite(const DimensionPlan& p) {
  const DimOptions& o = p.options;
  return IsFinite({p.s, p.theta, p.yQ2, p.yQ3, p.yP2, p.len, p.textWidth, p.alpha, p.dirX, p.dirY,
                   p.style.W, p.style.H, p.style.G, o.TextGap, o.PointGap, o.Overshoot,
                   o.ReverseOverhang, p.marks.startSize, p.marks.endSize}) &&
         IsFinite(p.P1) && IsFinite(p.P2) && IsFinite(p.Q2) && IsFinite(p.Q3) && IsFinite(p.D1) &&
         IsFinite(p.D2) && IsFinite(p.T) && IsFinite(p.stored) && IsFinite(p.secondLine) &&
         IsFinite(p.marks.start) && IsFinite(p.marks.end);
}

}  // namespace

std::u16string RefusalMessage(Refusal refusal) {
  switch (refusal) {
    case Refusal::NoLine:
      return u"寸法補助線が選択されていませんので作図出来ません";
    case Refusal::NoDimensionAttribute:
      return u"指定した線分に寸法属性がありません（寸法補助線ではない可能性が高い）ので作図出来ませ"
             u"ん";
    case Refusal::ZeroLength:
      return u"寸法が「0」になりますので作図出来ません";
    case Refusal::NotFinite:
      return u"座標を計算出来ませんので作図出来ません";
  }
  return {};
}

std::variant<DimensionPlan, Refusal> PlanDimension(const TJGdata& JG, const DimOptions& options) {
  // The selection must hold a line before EntLine[0] can be read.
  if (JG.EntLineN <= 0 || JG.EntLine.empty()) return Refusal::NoLine;

  DimensionPlan plan;
  plan.options = options;
  DimOptions& o = plan.options;

  // The selected line in the units of the current layer group.
  const TJwwEntLine& L = JG.EntLine[0];
  const double k = LayerGroupScale(JG, JG.CurLGrp) / LayerGroupScale(JG, L.att.LGrp);
  PlanePoint P1{L.x1 * k, L.y1 * k};
  PlanePoint P2{L.x2 * k, L.y2 * k};

  // Direction of the dimension line, 0 <= theta < 180, with P1 to P2 along theta + 90.
  double theta = VectorAngleDeg(P2.x - P1.x, P2.y - P1.y) - 90;
  if (theta < 0) theta = theta + 360;
  if (theta >= 180) {
    theta = theta - 180;
    ExchangeReals(P1.x, P2.x);
    ExchangeReals(P1.y, P2.y);
    plan.isExchanged = true;
  }

  if ((L.att.Attr & kDimensionAttr) == 0) return Refusal::NoDimensionAttribute;

  const double s = LayerGroupScale(JG, JG.CurLGrp);
  o.TextGap = o.TextGap * s;
  o.PointGap = o.PointGap * s;
  o.Overshoot = o.Overshoot * s;
  o.ReverseOverhang = o.ReverseOverhang * s;

  auto indicated = [&JG](size_t k2) {
    return k2 < JG.IPoints.size() ? PlanePoint{JG.IPoints[k2].x, JG.IPoints[k2].y} : PlanePoint{};
  };
  const PlanePoint Q2 = indicated(2);
  const PlanePoint Q3 = indicated(3);

  // D1: the foot of the perpendicular from Q3 on the selected line.
  const PlanePoint R = Rotate(Q3, P1, -theta);
  const PlanePoint D1 = Rotate(PlanePoint{P1.x, R.y}, P1, theta);
  // D2: the foot of the perpendicular from Q3 on the parallel through Q2.
  const PlanePoint R2 = Rotate(Q3, Q2, -theta);
  const PlanePoint D2 = Rotate(PlanePoint{Q2.x, R2.y}, Q2, theta);
  // Positions along the selected line, in the frame turned back about P1.
  const double yQ2 = Rotate(Q2, P1, -theta).y;
  const double yQ3 = Rotate(Q3, P1, -theta).y;
  const double yP2 = Rotate(P2, P1, -theta).y;

  const double len = PointDistance(D1.x, D1.y, D2.x, D2.y);
  if (std::fabs(len) < kEps) return Refusal::ZeroLength;

  plan.s = s;
  plan.theta = theta;
  plan.P1 = P1;
  plan.P2 = P2;
  plan.Q2 = Q2;
  plan.Q3 = Q3;
  plan.D1 = D1;
  plan.D2 = D2;
  plan.yQ2 = yQ2;
  plan.yQ3 = yQ3;
  plan.yP2 = yP2;
  plan.len = len;

  // Lengthening: the end nearer the dimension line moves to the point Overshoot beyond it, when
  // that makes the line longer; the line is never shortened.
  plan.stored = LineSegment{L.x1, L.y1, L.x2, L.y2};
  const double e = yQ3 >= P1.y ? yQ3 + o.Overshoot : yQ3 - o.Overshoot;
  const PlanePoint E = Rotate(PlanePoint{P1.x, e}, P1, theta);
  const double Lsel = Distance(P1, P2);
  const double back = LayerGroupScale(JG, L.att.LGrp) / LayerGroupScale(JG, JG.CurLGrp);
  bool moveP1 = false;
  bool moveP2 = false;
  if (std::fabs(yP2 - yQ3) < std::fabs(P1.y - yQ3)) {
    moveP2 = Distance(P1, E) > Lsel;
  } else {
    moveP1 = Distance(P2, E) > Lsel;
  }
  if (moveP1 || moveP2) {
    // P2 is the stored end (x2, y2) unless the ends were exchanged.
    const bool movesStoredSecond = moveP2 != plan.isExchanged;
    if (movesStoredSecond) {
      plan.stored.x2 = E.x * back;
      plan.stored.y2 = E.y * back;
    } else {
      plan.stored.x1 = E.x * back;
      plan.stored.y1 = E.y * back;
    }
  }

  // The second extension line, from PointGap off the measured point to Overshoot beyond the
  // dimension line.
  if (std::fabs(yQ3 - yQ2) - o.PointGap > kEps) {
    const bool isBelow = R2.y < Q2.y;
    const PlanePoint start =
        Rotate(PlanePoint{Q2.x, isBelow ? Q2.y - o.PointGap : Q2.y + o.PointGap}, Q2, theta);
    const PlanePoint end =
        Rotate(PlanePoint{Q2.x, isBelow ? R2.y - o.Overshoot : R2.y + o.Overshoot}, Q2, theta);
    plan.secondLine = LineSegment{start.x, start.y, end.x, end.y};
  }

  plan.text = DimValueText(PointDistance(D1.x, D1.y, D2.x, D2.y), o);
  plan.style = ChooseTextStyle(o, JG);

  // The text is centred on the middle of the dimension line, or on its place beyond an end,
  // TextGap off the line, and never reads from right to left or upside down.
  plan.textWidth = EstimateTextWidth(plan.text, plan.style.W, plan.style.G);
  plan.placement = PlaceValue(D1, D2, len, s, o, plan.textWidth * s);
  double alpha = NormalizeDeg(theta);
  if (alpha >= 180) alpha = alpha - 180;
  if (alpha > kTextTurnLimit) alpha = alpha + 180;
  plan.alpha = alpha;
  double ox = 0;
  double oy = 0;
  RotatePoint(-plan.textWidth * s / 2, o.TextGap, 0, 0, alpha, ox, oy);
  if (plan.placement.isOutside) {
    plan.T = PlanePoint{plan.placement.centre.x + ox, plan.placement.centre.y + oy};
  } else {
    plan.T = PlanePoint{(D1.x + D2.x) / 2 + ox, (D1.y + D2.y) / 2 + oy};
  }
  const double alphaRad = Radians(alpha);
  plan.dirX = 10 * Cos(alphaRad);
  plan.dirY = 10 * Sin(alphaRad);

  plan.marks = PlanEndMarks(D1, D2, s, o, plan.placement.isReversed);
  // The line under a value beyond an end is sent where that end's overhang would be, in its place.
  if (plan.placement.isOutside) {
    EndMarkPlan& at = plan.placement.isAtD2 ? plan.marks.end : plan.marks.start;
    at.overhang = plan.placement.extension;
  }
  if (!IsFinite(plan)) return Refusal::NotFinite;
  return plan;
}

std::optional<Refusal> GenerateAnswer(TJGdata& JG, const OptionControls& controls, RunView& view) {
  const DimOptions options = TakeDimOptions(controls);
  std::variant<DimensionPlan, Refusal> planned = PlanDimension(JG, options);
  if (const Refusal* refusal = std::get_if<Refusal>(&planned)) {
    view.ShowMessage(RefusalMessage(*refusal));
    return *refusal;
  }
  const DimensionPlan& plan = std::get<DimensionPlan>(planned);
  const DimOptions& o = plan.options;

  view.ShowStatus(u"処理中です");
  JG.SendMem(u"hd");

  TJwwEntLine& L = JG.EntLine[0];
  L.x1 = plan.stored.x1;
  L.y1 = plan.stored.y1;
  L.x2 = plan.stored.x2;
  L.y2 = plan.stored.y2;
  int32_t cn = 0;
  JG.S_EntLine(0, 0, cn, -1, -1, -1, -1, -1);

  JG.S_LGrp(JG.CurLGrp);
  JG.S_Lay(JG.CurLay);
  JG.S_Col(JG.CurCol, 0);
  JG.S_PCol(JG.CurCol, 0);
  JG.S_Ltp(JG.CurLtp, 0);
  JG.S_Wid(JG.CurWid);
  JG.S_Font(JG.CurFont);

  if (plan.secondLine) {
    JG.S_Attr(kDimensionAttr);
    JG.S_Line(plan.secondLine->x1, plan.secondLine->y1, plan.secondLine->x2, plan.secondLine->y2);
  }

  const TextStyle& st = plan.style;
  if (!o.DimObject) {
    JG.S_Attr(kDimensionAttr);
    JG.S_Line(plan.D1.x, plan.D1.y, plan.D2.x, plan.D2.y);
    JG.S_Mjs(st.n, st.W, st.H, st.G, st.C, 0);
    JG.S_Mbs(0);
    JG.S_Attr(kDimensionAttr);
    JG.S_Text(2, plan.T.x, plan.T.y, plan.dirX, plan.dirY, plan.text);
  } else {
    JG.S_Mjs(st.n, st.W, st.H, st.G, st.C, 0);
    JG.S_Dim(plan.D1.x, plan.D1.y, plan.D2.x, plan.D2.y, plan.T.x, plan.T.y, plan.dirX, plan.dirY,
             plan.text);
  }

  SendEndMarks(JG, plan.marks);

  JG.S_Mjs(JG.CurMjs, JG.CurMjsW, JG.CurMjsH, JG.CurMjsD, JG.CurMjsC, 0);
  return std::nullopt;
}

GenerationOutcome RunGaibuProc(TJGdata& JG, const OptionControls& controls,
                               const std::u16string& exchangePath, RunView& view) {
  FileResult written;
  return RunGaibuProc(JG, controls, exchangePath, view, written);
}

GenerationOutcome RunGaibuProc(TJGdata& JG, const OptionControls& controls,
                               const std::u16string& exchangePath, RunView& view,
                               FileResult& written) {
  if (GenerateAnswer(JG, controls, view)) return GenerationOutcome::Refused;
  view.ShowStatus(u"ファイル生成中です");
  return JG.SaveTempFile(exchangePath, written) ? GenerationOutcome::Written
                                                : GenerationOutcome::WriteFailed;
}

}  // namespace dimline
