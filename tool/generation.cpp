#include "tool/generation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "host/draw_rules.h"
#include "host/entity_rules.h"
#include "tool/option_controls.h"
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

bool IsFinite(const SegmentPlan& p) {
  return IsFinite({p.yQ2, p.len, p.textWidth, p.marks.startSize, p.marks.endSize}) &&
         IsFinite(p.point.at) && IsFinite(p.D1) && IsFinite(p.D2) && IsFinite(p.T) &&
         IsFinite(p.secondLine) && IsFinite(p.marks.start) && IsFinite(p.marks.end);
}

// Every number the commands are made of: what is written to the host and what decides which
// commands are written.
bool IsFinite(const DimensionPlan& p) {
  const DimOptions& o = p.options;
  if (!IsFinite({p.s, p.theta, p.yQ3, p.yP2, p.alpha, p.dirX, p.dirY, p.style.W, p.style.H,
                 p.style.G, o.TextGap, o.PointGap, o.Overshoot, o.ReverseOverhang}) ||
      !IsFinite(p.P1) || !IsFinite(p.P2) || !IsFinite(p.Q3) || !IsFinite(p.stored)) {
    return false;
  }
  return std::all_of(p.segments.begin(), p.segments.end(),
                     [](const SegmentPlan& segment) { return IsFinite(segment); });
}

// The foot of the perpendicular from Q3 on the parallel to the selected line through `at`, and
// Q3 turned back about `at`.
struct Foot {
  PlanePoint R;     // Q3 turned back about `at`
  PlanePoint foot;  // (at.x, R.y) turned forward about `at`
};

Foot FootOnParallel(PlanePoint Q3, PlanePoint at, double theta) {
  const PlanePoint R = Rotate(Q3, at, -theta);
  return Foot{R, Rotate(PlanePoint{at.x, R.y}, at, theta)};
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
  const double k =
      LayerGroupScale(JG.LGrpScale, JG.CurLGrp) / LayerGroupScale(JG.LGrpScale, L.att.LGrp);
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

  const double s = LayerGroupScale(JG.LGrpScale, JG.CurLGrp);
  o.TextGap = o.TextGap * s;
  o.PointGap = o.PointGap * s;
  o.Overshoot = o.Overshoot * s;
  o.ReverseOverhang = o.ReverseOverhang * s;

  const PlanePoint Q3 = IndicatedPoint(JG, kDimensionLinePoint);
  const std::vector<MeasuredPoint> measured = MeasuredPoints(JG);
  const ChainLayout layout = LayoutChain(measured, P1, theta);
  if (layout.segments.empty()) return Refusal::ZeroLength;

  // D1 of a segment from the selected line: the foot of the perpendicular from Q3 on that line.
  const PlanePoint R = Rotate(Q3, P1, -theta);
  const PlanePoint lineFoot = Rotate(PlanePoint{P1.x, R.y}, P1, theta);
  // Positions along the selected line, in the frame turned back about P1.
  const double yQ3 = Rotate(Q3, P1, -theta).y;
  const double yP2 = Rotate(P2, P1, -theta).y;

  plan.segments.reserve(layout.segments.size());
  for (const ChainSegment& link : layout.segments) {
    SegmentPlan segment;
    segment.point = link.point;
    segment.neighbour = link.neighbour;
    segment.free = link.free;
    segment.D1 = link.neighbour
                     ? FootOnParallel(Q3, layout.segments[*link.neighbour].point.at, theta).foot
                     : lineFoot;
    segment.D2 = FootOnParallel(Q3, link.point.at, theta).foot;
    segment.yQ2 = Rotate(link.point.at, P1, -theta).y;
    segment.len = PointDistance(segment.D1.x, segment.D1.y, segment.D2.x, segment.D2.y);
    if (std::fabs(segment.len) < kEps) return Refusal::ZeroLength;
    plan.segments.push_back(std::move(segment));
  }
  plan.measuredPoints = static_cast<int>(measured.size());
  plan.skippedOnLine = layout.skippedOnLine;
  plan.skippedRepeated = layout.skippedRepeated;

  plan.s = s;
  plan.theta = theta;
  plan.P1 = P1;
  plan.P2 = P2;
  plan.Q3 = Q3;
  plan.yQ3 = yQ3;
  plan.yP2 = yP2;

  // Lengthening: the end nearer the dimension line moves to the point Overshoot beyond it, when
  // that makes the line longer; the line is never shortened.
  plan.stored = LineSegment{L.x1, L.y1, L.x2, L.y2};
  const double e = yQ3 >= P1.y ? yQ3 + o.Overshoot : yQ3 - o.Overshoot;
  const PlanePoint E = Rotate(PlanePoint{P1.x, e}, P1, theta);
  const double Lsel = Distance(P1, P2);
  const double back =
      LayerGroupScale(JG.LGrpScale, L.att.LGrp) / LayerGroupScale(JG.LGrpScale, JG.CurLGrp);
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

  plan.style = ChooseTextStyle(o, JG);
  double alpha = NormalizeDeg(theta);
  if (alpha >= 180) alpha = alpha - 180;
  if (alpha > kTextTurnLimit) alpha = alpha + 180;
  plan.alpha = alpha;
  const double alphaRad = Radians(alpha);
  plan.dirX = 10 * Cos(alphaRad);
  plan.dirY = 10 * Sin(alphaRad);

  const double g = std::max(o.TextGap, 0.0);
  std::vector<LiftedSpan> lifted;
  for (size_t i = 0; i < plan.segments.size(); ++i) {
    SegmentPlan& segment = plan.segments[i];
    const PlanePoint Q2 = segment.point.at;
    const double yQ2 = segment.yQ2;

    // The extension line at the measured point, from PointGap off it to Overshoot beyond the
    // dimension line.
    if (std::fabs(yQ3 - yQ2) - o.PointGap > kEps) {
      const PlanePoint R2 = FootOnParallel(Q3, Q2, theta).R;
      const bool isBelow = R2.y < Q2.y;
      const PlanePoint start =
          Rotate(PlanePoint{Q2.x, isBelow ? Q2.y - o.PointGap : Q2.y + o.PointGap}, Q2, theta);
      const PlanePoint end =
          Rotate(PlanePoint{Q2.x, isBelow ? R2.y - o.Overshoot : R2.y + o.Overshoot}, Q2, theta);
      segment.secondLine = LineSegment{start.x, start.y, end.x, end.y};
    }

    const PlanePoint D1 = segment.D1;
    const PlanePoint D2 = segment.D2;
    segment.text = DimValueText(PointDistance(D1.x, D1.y, D2.x, D2.y), o);
    segment.textWidth = EstimateTextWidth(segment.text, plan.style.W, plan.style.G);
    segment.placement = PlaceValue(D1, D2, segment.len, s, o, segment.textWidth * s, segment.free);
    if (segment.placement.isLifted) {
      const ChainSegment& link = layout.segments[i];
      const double w = segment.textWidth * s;
      lifted.push_back(LiftedSpan{(link.neighbourX + link.x) / 2, w / 2 + g});
    }
  }
  const std::vector<int32_t> rows = LiftRows(lifted);

  size_t nextLifted = 0;
  for (SegmentPlan& segment : plan.segments) {
    if (segment.placement.isLifted) segment.row = rows[nextLifted++];

    // The text is centred on the middle of the dimension line, or on its place beyond an end,
    // TextGap off the line (a lifted value a row higher for each row above the first), and never
    // reads from right to left or upside down.
    const double gap =
        segment.row > 1 ? o.TextGap + (segment.row - 1) * (plan.style.H * s + g) : o.TextGap;
    double ox = 0;
    double oy = 0;
    RotatePoint(-segment.textWidth * s / 2, gap, 0, 0, alpha, ox, oy);
    const PlanePoint D1 = segment.D1;
    const PlanePoint D2 = segment.D2;
    if (segment.placement.isOutside) {
      segment.T = PlanePoint{segment.placement.centre.x + ox, segment.placement.centre.y + oy};
    } else {
      segment.T = PlanePoint{(D1.x + D2.x) / 2 + ox, (D1.y + D2.y) / 2 + oy};
    }

    segment.marks = PlanEndMarks(D1, D2, s, o, segment.placement.isReversed);
    // The line under a value beyond an end is sent where that end's overhang would be, in its
    // place.
    if (segment.placement.isOutside) {
      EndMarkPlan& at = segment.placement.isAtD2 ? segment.marks.end : segment.marks.start;
      at.overhang = segment.placement.extension;
    }
  }
  if (!IsFinite(plan)) return Refusal::NotFinite;
  return plan;
}

std::optional<Refusal> GenerateAnswer(TJGdata& JG, const OptionControls& controls, RunView& view,
                                      AnswerOutline* outline) {
  const DimOptions options = TakeDimOptions(controls);
  std::variant<DimensionPlan, Refusal> planned = PlanDimension(JG, options);
  if (const Refusal* refusal = std::get_if<Refusal>(&planned)) {
    view.ShowMessage(RefusalMessage(*refusal));
    return *refusal;
  }
  const DimensionPlan& plan = std::get<DimensionPlan>(planned);
  const DimOptions& o = plan.options;
  AnswerOutline unused;
  AnswerOutline& sent = outline ? *outline : unused;
  sent = AnswerOutline{};
  sent.measuredPoints = plan.measuredPoints;
  sent.segments = static_cast<int>(plan.segments.size());
  sent.skippedOnLine = plan.skippedOnLine;
  sent.skippedRepeated = plan.skippedRepeated;
  int32_t lines = 0;  // the line entities sent so far
  auto sendLine = [&JG, &lines](const LineSegment& line, std::vector<int32_t>& role) {
    JG.S_Attr(kDimensionAttr);
    if (SendLine(JG, line)) role.push_back(lines++);
  };

  view.ShowStatus(u"処理中です");
  JG.SendMem(u"hd");

  TJwwEntLine& L = JG.EntLine[0];
  L.x1 = plan.stored.x1;
  L.y1 = plan.stored.y1;
  L.x2 = plan.stored.x2;
  L.y2 = plan.stored.y2;
  int32_t cn = 0;
  JG.S_EntLine(0, 0, cn, -1, -1, -1, -1, -1);
  if (!entity_rules::Coincide(L.x1, L.y1, L.x2, L.y2)) sent.extensionLines.push_back(lines++);

  JG.S_LGrp(JG.CurLGrp);
  JG.S_Lay(JG.CurLay);
  JG.S_Col(JG.CurCol, 0);
  JG.S_PCol(JG.CurCol, 0);
  JG.S_Ltp(JG.CurLtp, 0);
  JG.S_Wid(JG.CurWid);
  JG.S_Font(JG.CurFont);

  const TextStyle& st = plan.style;
  for (const SegmentPlan& segment : plan.segments) {
    if (segment.secondLine) sendLine(*segment.secondLine, sent.extensionLines);
    const PlanePoint D1 = segment.D1;
    const PlanePoint D2 = segment.D2;
    if (!o.DimObject) {
      sendLine(LineSegment{D1.x, D1.y, D2.x, D2.y}, sent.dimensionLines);
      JG.S_Mjs(st.n, st.W, st.H, st.G, st.C, 0);
      JG.S_Mbs(0);
      JG.S_Attr(kDimensionAttr);
      JG.S_Text(2, segment.T.x, segment.T.y, plan.dirX, plan.dirY, segment.text);
    } else {
      JG.S_Mjs(st.n, st.W, st.H, st.G, st.C, 0);
      JG.S_Dim(D1.x, D1.y, D2.x, D2.y, segment.T.x, segment.T.y, plan.dirX, plan.dirY,
               segment.text);
    }
    lines += SendEndMarks(JG, segment.marks);
  }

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
