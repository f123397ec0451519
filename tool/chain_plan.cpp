#include "tool/chain_plan.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace dimline {

namespace {

// The first and the last measured point's numbers; 3 is the dimension line's point.
constexpr int32_t kFirstMeasuredPoint = 2;
constexpr int32_t kFirstFurtherPoint = 4;
constexpr int32_t kLastFurtherPoint = 99;

// x of `p` turned back about `P1`: its place along the dimension direction.
double AlongDimension(PlanePoint p, PlanePoint P1, double theta) {
  double x = 0;
  double y = 0;
  RotatePoint(p.x, p.y, P1.x, P1.y, -theta, x, y);
  return x;
}

}  // namespace

PlanePoint IndicatedPoint(const TJGdata& JG, int32_t no) {
  const size_t k = static_cast<size_t>(no);
  return k < JG.IPoints.size() ? PlanePoint{JG.IPoints[k].x, JG.IPoints[k].y} : PlanePoint{};
}

std::vector<MeasuredPoint> MeasuredPoints(const TJGdata& JG) {
  std::vector<MeasuredPoint> points;
  // Point 2 counts whether or not the file gave it, as a single dimension always took it.
  points.push_back(MeasuredPoint{kFirstMeasuredPoint, IndicatedPoint(JG, kFirstMeasuredPoint)});
  for (int32_t no = kFirstFurtherPoint; no <= kLastFurtherPoint; ++no) {
    const size_t k = static_cast<size_t>(no);
    if (k < JG.IPoints.size() && JG.IPoints[k].flg) {
      points.push_back(MeasuredPoint{no, IndicatedPoint(JG, no)});
    }
  }
  return points;
}

ChainLayout LayoutChain(std::span<const MeasuredPoint> points, PlanePoint P1, double theta) {
  ChainLayout layout;
  const double xL = P1.x;
  for (const MeasuredPoint& point : points) {
    const double x = AlongDimension(point.at, P1, theta);
    if (points.size() > 1) {
      if (std::fabs(x - xL) < kEps) {
        ++layout.skippedOnLine;
        continue;
      }
      const bool isRepeated =
          std::any_of(layout.segments.begin(), layout.segments.end(),
                      [x](const ChainSegment& kept) { return std::fabs(x - kept.x) < kEps; });
      if (isRepeated) {
        ++layout.skippedRepeated;
        continue;
      }
    }
    ChainSegment segment;
    segment.point = point;
    segment.x = x;
    layout.segments.push_back(segment);
  }

  // The chain's ends: the smallest and the largest place of the selected line and the points.
  double least = xL;
  double most = xL;
  for (const ChainSegment& segment : layout.segments) {
    least = std::min(least, segment.x);
    most = std::max(most, segment.x);
  }
  auto isFree = [least, most](double x) { return x == least || x == most; };

  // N: of the points on M's side nearer the selected line, the farthest from it.
  for (ChainSegment& segment : layout.segments) {
    const double side = segment.x - xL;
    segment.neighbourX = xL;
    for (size_t k = 0; k < layout.segments.size(); ++k) {
      const double other = layout.segments[k].x - xL;
      const bool isSameSide = (other < 0) == (side < 0);
      if (!isSameSide || std::fabs(other) >= std::fabs(side)) continue;
      if (!segment.neighbour || std::fabs(other) > std::fabs(segment.neighbourX - xL)) {
        segment.neighbour = k;
        segment.neighbourX = layout.segments[k].x;
      }
    }
    segment.free = FreeEnds{isFree(segment.neighbourX), isFree(segment.x)};
  }
  return layout;
}

std::vector<int32_t> LiftRows(std::span<const LiftedSpan> spans) {
  std::vector<size_t> order(spans.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [spans](size_t a, size_t b) { return spans[a].middle < spans[b].middle; });
  constexpr int32_t kFirstLiftedRow = 2;
  std::vector<double> rowEnds;  // where the last value of each row from 2 up ends
  std::vector<int32_t> rows(spans.size(), kFirstLiftedRow);
  for (size_t k : order) {
    const double start = spans[k].middle - spans[k].halfSpan;
    const double end = spans[k].middle + spans[k].halfSpan;
    size_t row = 0;
    while (row < rowEnds.size() && rowEnds[row] > start) ++row;
    if (row == rowEnds.size()) {
      rowEnds.push_back(end);
    } else {
      rowEnds[row] = end;
    }
    rows[k] = kFirstLiftedRow + static_cast<int32_t>(row);
  }
  return rows;
}

}  // namespace dimline
