// A chain of dimensions (直列寸法) from one selected extension line: the measured points kept, the
// segment of each, which ends of the whole chain are free, and the rows of the values lifted
// between two neighbours. Positions are taken along the dimension direction, x of a point turned
// back about P1 by -theta; the selected line stands at P1.x. A single dimension is the chain of
// one segment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/jg_data.h"
#include "tool/value_place.h"
#include "util/geometry.h"

namespace dimline {

// A measured point: its number in the exchange file ("hp2", "hp4" to "hp99") and its place.
struct MeasuredPoint {
  int32_t no = 0;
  PlanePoint at;
};

// The point the dimension lines run through.
inline constexpr int32_t kDimensionLinePoint = 3;

// The place of indicated point `no`; (0, 0) when the file did not give it.
PlanePoint IndicatedPoint(const TJGdata& JG, int32_t no);

// Point 2, then each of the points 4 to 99 that the file gave, in the order of their numbers.
std::vector<MeasuredPoint> MeasuredPoints(const TJGdata& JG);

// One segment, from its neighbour towards the selected line (N; none: the selected line itself)
// to its measured point (M).
struct ChainSegment {
  MeasuredPoint point;              // M
  double x = 0;                     // x of M
  std::optional<size_t> neighbour;  // N, an index into ChainLayout::segments
  double neighbourX = 0;            // x of N, or of the selected line
  FreeEnds free;                    // D1 lies at N, D2 at M
};

struct ChainLayout {
  std::vector<ChainSegment> segments;  // in the order of the points kept
  int skippedOnLine = 0;               // points on the selected line's own line
  int skippedRepeated = 0;             // points at the place of a point kept before them
};

// Keeps each point that lies off the selected line and off every point kept before it (within
// kEps along the dimension direction). A single point is kept wherever it lies: a single
// dimension is refused on its measured length instead.
ChainLayout LayoutChain(std::span<const MeasuredPoint> points, PlanePoint P1, double theta);

// A value lifted between two neighbours: it spans middle - halfSpan to middle + halfSpan along
// the dimension line.
struct LiftedSpan {
  double middle = 0;
  double halfSpan = 0;
};

// The row of each lifted value, in the order given, from 2 up: walking the values from the
// smallest middle to the largest, each takes the lowest row whose last value ends at or before
// its own start, so that no two values meet.
std::vector<int32_t> LiftRows(std::span<const LiftedSpan> spans);

}  // namespace dimline
