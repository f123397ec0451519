/*
 * Computes the geometry of both end marks from the ends of the dimension line, then turns it into
 * host commands. Planning touches no host state, so PlanDimension can replace an overhang and
 * refuse numbers that are not finite before GenerateAnswer sends anything. Arrow lengths are
 * multiplied by s here, while the overhang arrives already multiplied.
 */
#include "tool/end_marks.h"

#include <cmath>

#include "host/draw_rules.h"
#include "util/geometry.h"
#include "util/trig.h"

namespace dimline {

namespace {

// A point on the ray from p at the angle (degrees) and the distance.
PlanePoint Along(PlanePoint p, double angle, double distance) {
  const double r = Radians(angle);
  return {p.x + distance * Cos(r), p.y + distance * Sin(r)};
}

// For `at` (10, 0) and `other` (0, 0), a is 0 and 15-degree arrow legs leave the tip at 195 and
// 165, back over the line; with turn 180 they leave at 375 and 345, outside it.
EndMarkPlan PlanOne(PlanePoint at, PlanePoint other, int32_t mark, double turn, bool isReversed,
                    double s, const DimOptions& options) {
  EndMarkPlan plan;
  plan.at = at;
  plan.a = VectorAngleDeg(at.x - other.x, at.y - other.y) + turn;
  if (plan.a >= 360) plan.a = plan.a - 360;
  if (isReversed && options.ReverseOverhang > kEps) {
    const PlanePoint far = Along(at, plan.a + 180, options.ReverseOverhang);
    plan.overhang = LineSegment{at.x, at.y, far.x, far.y};
  }
  if (mark == 0) {
    plan.isArrow = true;
    const double length = options.ArrowLen * s;
    const PlanePoint first = Along(at, plan.a + 180 + options.ArrowAngle, length);
    const PlanePoint second = Along(at, plan.a + 180 - options.ArrowAngle, length);
    plan.arrowLines[0] = LineSegment{at.x, at.y, first.x, first.y};
    plan.arrowLines[1] = LineSegment{at.x, at.y, second.x, second.y};
  } else {
    plan.markerScale = options.MarkScale;
    plan.markerCode = mark;
  }
  return plan;
}

// Markers are left out of the count, because GenerateAnswer uses it to number line entities.
int32_t SendOne(TJGdata& JG, const EndMarkPlan& plan) {
  int32_t sent = 0;
  if (plan.overhang) {
    JG.S_Attr(kDimensionAttr);
    sent += SendLine(JG, *plan.overhang);
  }
  if (plan.isArrow) {
    for (const LineSegment& line : plan.arrowLines) {
      JG.S_Attr(kDimensionAttr);
      sent += SendLine(JG, line);
    }
  } else {
    JG.S_Attr(kDimensionAttr);
    JG.S_Mark(plan.at.x, plan.at.y, plan.markerScale, plan.a, plan.markerCode);
  }
  return sent;
}

}  // namespace

// An arrow of length 3 at 15 degrees takes 3 * cos 15, about 2.9.
double MarkBaseSize(int32_t mark, double arrowLen, double arrowAngle) {
  if (mark == 0) return arrowLen * Cos(Radians(arrowAngle));
  return MarkerRoom(mark);
}

double MarkSize(int32_t mark, double s, const DimOptions& options) {
  double size = MarkBaseSize(mark, options.ArrowLen, options.ArrowAngle);
  if (mark > 0) size = size * options.MarkScale;
  return size * s;
}

// Rooms that add up to exactly len still fit.
bool MarksDoNotFit(double startSize, double endSize, double len) {
  return startSize + endSize > len;
}

EndMarksPlan PlanEndMarks(PlanePoint D1, PlanePoint D2, double s, const DimOptions& options,
                          bool isReversed) {
  EndMarksPlan plan;
  plan.startSize = MarkSize(options.StartMark, s, options);
  plan.endSize = MarkSize(options.EndMark, s, options);
  plan.isReversed = isReversed;
  const double turn = plan.isReversed ? 180 : 0;
  plan.start = PlanOne(D1, D2, options.StartMark, turn, plan.isReversed, s, options);
  plan.end = PlanOne(D2, D1, options.EndMark, turn, plan.isReversed, s, options);
  return plan;
}

int32_t SendEndMarks(TJGdata& JG, const EndMarksPlan& plan) {
  // A separate statement, since the operands of + have no fixed evaluation order and the start
  // mark must go first.
  const int32_t start = SendOne(JG, plan.start);
  return start + SendOne(JG, plan.end);
}

bool SendLine(TJGdata& JG, const LineSegment& line) {
  const int32_t before = JG.SentLineN();
  JG.S_Line(line.x1, line.y1, line.x2, line.y2);
  // A dropped line leaves the host's counter unchanged.
  return JG.SentLineN() > before;
}

}  // namespace dimline
