// How the host draws what it stores, where more than one part of the system must agree: the
// reader, the appends and the re-sending on one side, the tool's end marks and the view on the
// other. Each rule is stated here once.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "host/jww_records.h"
#include "util/geometry.h"

namespace dimline {

// A style number of 1 to 10 names a style of the table, which gives the text its size and
// colour; any other number is a free style whose values the text carries itself.
inline const TJwwMojisyu* NumberedStyle(const TextStyleTable& Mojisyu, int32_t cn) {
  if (cn < 1 || cn > 10) return nullptr;
  return &Mojisyu[static_cast<size_t>(cn)];
}

// The scale of a layer group. Layer-group numbers are one hex digit, so they stay within 0..15;
// the mask only keeps a number from elsewhere inside the table.
inline double LayerGroupScale(const std::array<double, 16>& scales, int32_t group) {
  return scales[static_cast<size_t>(group & 15)];
}

// A picture is drawn at a scale of 1 where the scale is 0 (within kEps): it has no other.
inline double DrawableScale(double scale) { return std::fabs(scale) <= kEps ? 1 : scale; }

// A marker's size factor of at most kEps draws the marker at size 1.
inline double MarkerSize(double bai) { return std::fabs(bai) <= kEps ? 1 : bai; }

// The colour number of a solid that is filled with its own RGB colour. A solid of any other
// colour is filled in that colour's pen, whatever RGB the reader stored with it: the reader
// keeps the RGB of the last "lc10" line and stamps it on every later solid.
inline constexpr int32_t kOwnFillColour = 10;
inline bool HasOwnFill(const TJwwEntAttr& att) { return att.Col == kOwnFillColour; }

// The room a point marker takes along a dimension line, millimetres on paper at size factor 1:
// the triangles and the arrow reach back 7.5, the slanted stroke and the wave 1.25 times the
// square root of 2, every other symbol 1.25.
inline constexpr double kMarkerArrowRoom = 7.5;
inline constexpr double kMarkerSymbolRoom = 1.25;
inline constexpr double kMarkerStrokeRoom = 1.25 * std::numbers::sqrt2;

// A line arrow (mark 0 of the dimension tool's lists), the triangles and the angle bracket point
// with their tip at the end they mark; every other marker is centred on it.
inline bool IsPointingMarker(int32_t code) {
  return code == 0 || code == 1 || code == 6 || code == 9 || code == 11;
}

inline double MarkerRoom(int32_t code) {
  if (code != 0 && IsPointingMarker(code)) return kMarkerArrowRoom;
  switch (code) {
    case 8:
    case 10:
      return kMarkerStrokeRoom;
    default:
      return kMarkerSymbolRoom;  // 2 to 5, 7 and the codes the host draws as a plain point
  }
}

}  // namespace dimline
