// The marks at the two ends of a dimension line: line arrows or the host's point markers,
// reversed to point inward from outside when they do not fit between the extension lines, with
// the dimension line then run on beyond each end. Planned as plain values, then sent.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "host/jg_data.h"
#include "tool/dim_options.h"
#include "util/geometry.h"

namespace dimline {

// The room one mark takes along the dimension line in millimetres on paper, before MarkScale
// and the layer-group scale: a line arrow's length along the line, or the marker's room
// (MarkerRoom, draw_rules.h).
double MarkBaseSize(int32_t mark, double arrowLen, double arrowAngle);
// The room of one mark in drawing units: its base size, a marker's times MarkScale, times s.
double MarkSize(int32_t mark, double s, const DimOptions& options);
// The marks are reversed when their rooms together exceed the dimension's length.
bool MarksDoNotFit(double startSize, double endSize, double len);

// One end's mark.
struct EndMarkPlan {
  double a = 0;  // the mark's angle in degrees; without reversal it points outward through the end
  // The dimension line run on beyond a reversed mark, or under a value placed beyond this end.
  std::optional<LineSegment> overhang;
  bool isArrow = false;
  std::array<LineSegment, 2> arrowLines{};  // tip first, when isArrow
  // The marker, when not an arrow: at the end point, scaled by MarkScale, turned to a, code.
  double markerScale = 0;
  int32_t markerCode = 0;
  PlanePoint at;
};

struct EndMarksPlan {
  double startSize = 0, endSize = 0;  // room of the two marks in drawing units
  bool isReversed = false;
  EndMarkPlan start, end;
};

// s is the scale of the current layer group; options.ReverseOverhang is already multiplied by s.
// The marks are reversed as `isReversed` says (the value's placement decides, value_place.h).
EndMarksPlan PlanEndMarks(PlanePoint D1, PlanePoint D2, double s, const DimOptions& options,
                          bool isReversed);

// Sends the start mark completely, then the end mark, each line and marker preceded by the
// dimension attribute; returns how many lines were sent (a degenerate one is dropped).
int32_t SendEndMarks(TJGdata& JG, const EndMarksPlan& plan);

// Sends one line; true when it was sent, false when it was dropped as degenerate (or its memory
// refused).
bool SendLine(TJGdata& JG, const LineSegment& line);

}  // namespace dimline
