// Entity records of the host's drawing, as the exchange file carries them.
// Angles are degrees, lengths drawing units, colours host colour numbers unless noted.
#pragma once

#include <cstdint>
#include <string>

namespace dimline {

// Entity kind codes, the `yn` of the order list.
enum EntKind : int32_t {
  kEntLine = 1,
  kEntCirc = 2,
  kEntArc = 3,
  kEntText = 4,
  kEntPnt = 5,
  kEntMark = 6,
  kEntDim = 7,
  kEntBlk = 8,
  kEntSld2 = 9,
  kEntSld3 = 10,
  kEntSld4 = 11,
  kEntSldC = 12,
  kEntSldE = 13,
  kEntSldO = 14,
  kEntSldG = 15,
};

// The attribute bit (z3) that marks an entity as part of a dimension: dimension lines, their
// extension lines and their marks carry it.
inline constexpr int32_t kDimensionAttr = 4;

struct TJwwEntAttr {
  int32_t IPNo = 0;  // indicated-point number ("hhp") the entity was picked with
  int32_t LGrp = 0;  // layer group 0..15
  int32_t Lay = 0;   // layer 0..15
  int32_t Col = 1;   // colour number ("lc")
  int32_t Ltp = 1;   // line type ("lt")
  int32_t Wid = 0;   // line width ("lw")
  int32_t Attr = 0;  // attribute bits: z1=1 z2=2 z3=4 (dimension) z4=8 z5=16

  bool operator==(const TJwwEntAttr&) const = default;
};

struct TJwwEntLine {
  TJwwEntAttr att;
  int32_t CrvNo = 0;  // polyline group number ("pl"), 0 outside a group
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;  // centre and radius
};

struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;
  double sa = 0, ea = 0;  // start angle and arc angle
  double he = 0;          // flattening ratio
  double ka = 0;          // tilt
};

struct TJwwEntText {
  TJwwEntAttr att;
  int32_t no = 0;                 // text kind 0..9 ("ch" .. "c2")
  int32_t cc = 0;                 // "cc" code 0..8
  int32_t cn = 0;                 // text style 1..10, anything else a free style
  double mw = 0, mh = 0, md = 0;  // character width, height, spacing (paper mm)
  double x1 = 0, y1 = 0;          // start point
  double x2 = 0, y2 = 0;          // direction vector
  std::u16string fo;              // font, between "<" and ">"
  std::u16string st;              // the text itself
};

struct TJwwEntPnt {
  TJwwEntAttr att;
  double px = 0, py = 0;
};

struct TJwwEntMark {
  TJwwEntAttr att;
  double px = 0, py = 0;
  double bai = 0;   // size factor
  double ang = 0;   // angle
  int32_t cod = 0;  // marker code
};

struct TJwwEntDim {
  TJwwEntAttr att;  // of the dimension as a whole
  TJwwEntLine lin;  // the dimension line
  TJwwEntText txt;  // the value text, kind 2
};

struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0, py = 0;  // insertion point
  std::u16string nam;     // block name
};

struct TJwwEntSld2 {
  TJwwEntAttr att;
  int32_t Color = 0;  // fill colour, RGB
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntSld3 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

struct TJwwEntSld4 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

// "sc" and "se" solids: circle or arc areas with an integer fill code.
struct TJwwEntSldC {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  int32_t fl = 0;
};

// "so" and "sg" solids: circle or arc areas with an inner radius below cr.
struct TJwwEntSldD {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  double ri = 0;
};

struct TJwwPLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwIndPoint {
  bool flg = false;  // the point was given
  double x = 0, y = 0;
  int32_t sta = 0;  // suffix: 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch"
};

struct TJwwEntNo {
  int32_t yn = 0;  // entity kind code
  int32_t no = 0;  // index in the array of that kind
};

struct TJwwMojisyu {
  double MjsW = 3.0, MjsH = 3.0, MjsD = 0.0;  // width, height, spacing (paper mm)
  int32_t MjsC = 2;                           // colour number
};

}  // namespace dimline
