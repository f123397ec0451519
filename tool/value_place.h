// Where the value text stands when it does not fit between the extension lines. With ValuePlace
// 0 it stays in the middle; with 1 or 2 a value that does not fit first makes room by turning
// the marks outside, and when it still does not fit it goes beyond one end of the dimension line
// (the measured point's with 1, the selected line's with 2), over the dimension line run on
// under it. In a chain an end shared with a neighbour is not free: the value goes beyond the
// other end when that one is free, or, between two neighbours, is lifted above its own middle
// (tool/chain_plan.h gives it a row). Planned as plain values; the generation sends them.
#pragma once

#include <cstdint>

#include "tool/dim_options.h"
#include "util/geometry.h"

namespace dimline {

// The values of ValuePlace, the items of its list.
enum ValuePlaceChoice : int32_t {
  kValueCentred = 0,
  kValueOutsideAtMeasuredPoint = 1,  // beyond D2
  kValueOutsideAtSelectedLine = 2,   // beyond D1
};

struct ValuePlacement {
  bool isReversed = false;  // the end marks are turned by 180 degrees
  bool isOutside = false;   // the value stands beyond an end instead of in the middle
  bool isAtD2 = false;      // beyond D2, else D1 (when outside)
  bool isLifted = false;    // between two neighbours: above its middle, on a row of its own
  PlanePoint centre;        // the value's middle on the dimension line (when outside)
  LineSegment extension;    // the dimension line run on under the value, from its end
};

// Which ends of a dimension may hold a value beyond them: an end of a whole chain is free, one
// shared with a neighbour is not. A single dimension has both.
struct FreeEnds {
  bool isD1Free = true;
  bool isD2Free = true;
};

// D1 and D2 are the dimension line's ends and len their distance; options hold the marks, the
// choice and TextGap and ReverseOverhang already multiplied by s; textWidth is the value's width
// in drawing units. Without a placement of its own (ValuePlace 0, or a value that fits) the marks
// are reversed exactly when they do not fit between the extension lines.
ValuePlacement PlaceValue(PlanePoint D1, PlanePoint D2, double len, double s,
                          const DimOptions& options, double textWidth, FreeEnds free = {});

}  // namespace dimline
