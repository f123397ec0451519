#include "tool/value_place.h"

#include <algorithm>

#include "host/draw_rules.h"
#include "tool/end_marks.h"

namespace dimline {

namespace {

// The room a mark takes inside the dimension line: a pointing mark its size, or nothing once it
// is turned outside; a centred one its whole size either way, as its symbol reaches across the
// end.
double RoomInside(int32_t mark, double size, bool isReversed) {
  if (IsPointingMarker(mark)) return isReversed ? 0 : size;
  return size;
}

// How far a value beyond the end clears that end's mark: a reversed pointing mark's whole size,
// a centred one's whole size, nothing for a pointing mark that points outward.
double RoomOutside(int32_t mark, double size, bool isReversed) {
  if (IsPointingMarker(mark)) return isReversed ? size : 0;
  return size;
}

}  // namespace

ValuePlacement PlaceValue(PlanePoint D1, PlanePoint D2, double len, double s,
                          const DimOptions& options, double textWidth, FreeEnds free) {
  const int32_t S = options.StartMark;
  const int32_t E = options.EndMark;
  const double sizeS = MarkSize(S, s, options);
  const double sizeE = MarkSize(E, s, options);
  const bool rev0 = MarksDoNotFit(sizeS, sizeE, len);
  ValuePlacement placement;
  placement.isReversed = rev0;
  const int32_t choice = options.ValuePlace;
  if (choice != kValueOutsideAtMeasuredPoint && choice != kValueOutsideAtSelectedLine) {
    return placement;
  }

  const double w = textWidth;
  const double g = std::max(options.TextGap, 0.0);
  auto fits = [&](bool isReversed) {
    return w + 2 * g + RoomInside(S, sizeS, isReversed) + RoomInside(E, sizeE, isReversed) <=
           len + kEps;
  };
  if (fits(rev0)) return placement;
  const bool hasPointing = IsPointingMarker(S) || IsPointingMarker(E);
  if (!rev0 && hasPointing && fits(true)) {
    placement.isReversed = true;
    return placement;
  }

  // Beyond the chosen end when it is free, else beyond the other; the marks keep their own turn.
  const bool wantsD2 = choice == kValueOutsideAtMeasuredPoint;
  const bool isChosenFree = wantsD2 ? free.isD2Free : free.isD1Free;
  const bool isOtherFree = wantsD2 ? free.isD1Free : free.isD2Free;
  if (!isChosenFree && !isOtherFree) {
    placement.isLifted = true;
    return placement;
  }
  placement.isOutside = true;
  placement.isAtD2 = isChosenFree ? wantsD2 : !wantsD2;
  const PlanePoint P = placement.isAtD2 ? D2 : D1;
  const double ux = (D2.x - D1.x) / len;
  const double uy = (D2.y - D1.y) / len;
  const double vx = placement.isAtD2 ? ux : -ux;
  const double vy = placement.isAtD2 ? uy : -uy;
  const double out = placement.isAtD2 ? RoomOutside(E, sizeE, placement.isReversed)
                                      : RoomOutside(S, sizeS, placement.isReversed);
  const double c = out + g;
  placement.centre = PlanePoint{P.x + vx * (c + w / 2), P.y + vy * (c + w / 2)};
  const double reach = std::max(c + w, options.ReverseOverhang);
  placement.extension = LineSegment{P.x, P.y, P.x + vx * reach, P.y + vy * reach};
  return placement;
}

}  // namespace dimline
