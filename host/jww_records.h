// Entity records of the host's drawing, as the exchange file carries them. Each field names the
// keyword or value of the file it comes from. Coordinates and lengths are drawing units (the
// host's millimetres at the layer group's scale; millimetres on paper after "bz"), angles degrees
// counter-clockwise from the x axis, colours the host's colour numbers (1..9, 101..116) unless
// noted; fill colours are RGB values r + 256*g + 65536*b.
#pragma once

#include <array>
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

// The attributes every entity carries, as the lines before it in the file set them.
struct TJwwEntAttr {
  int32_t IPNo = 0;  // indicated-point number ("hhp") the entity was picked with, 0 for none
  int32_t LGrp = 0;  // layer group 0..15
  int32_t Lay = 0;   // layer 0..15
  int32_t Col = 1;   // colour number ("lc")
  int32_t Ltp = 1;   // line type ("lt")
  int32_t Wid = 0;   // line width ("lw")
  int32_t Attr = 0;  // attribute bits: z1=1 z2=2 z3=4 (dimension) z4=8 z5=16

  bool operator==(const TJwwEntAttr&) const = default;
};

// A line: four numbers without a keyword.
struct TJwwEntLine {
  TJwwEntAttr att;
  int32_t CrvNo = 0;      // polyline group number ("pl"), counted from 1 in the file; 0 outside one
  double x1 = 0, y1 = 0;  // start point
  double x2 = 0, y2 = 0;  // end point
};

// A circle ("ci" with three numbers).
struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0, cy = 0;  // centre
  double cr = 0;          // radius
};

// An arc or ellipse ("ci" with seven numbers).
struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0, cy = 0;  // centre
  double cr = 0;          // radius (of the major axis for an ellipse)
  double sa = 0, ea = 0;  // start angle and arc angle, in the order the host gives them
  double he = 0;          // flattening ratio, 1 for a circular arc
  double ka = 0;          // tilt of the major axis
};

// A text ("ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2"); att.Col is the colour of
// its text style.
struct TJwwEntText {
  TJwwEntAttr att;
  int32_t no = 0;         // text kind 0..9 by keyword: ch cv cs cr co cp ct ck cz c2
  int32_t cc = 0;         // "cc" code 0..8 in force (the text's reference point)
  int32_t cn = 0;         // text style ("cn") 1..10 for No1..No10, anything else a free style
  double mw = 0;          // character width, mm on paper
  double mh = 0;          // character height, mm on paper
  double md = 0;          // character spacing, mm on paper
  double x1 = 0, y1 = 0;  // start point
  double x2 = 0, y2 = 0;  // direction of the text line, a vector from the start point
  std::u16string fo;      // font name in force, with its "<" and ">"
  std::u16string st;      // the text after the double quote, blanks and quotes kept
};

// A point ("pt" with two numbers); att.Col is the point colour ("pn").
struct TJwwEntPnt {
  TJwwEntAttr att;
  double px = 0, py = 0;  // position
};

// A point marker ("pt" with five numbers); att.Col is the point colour ("pn").
struct TJwwEntMark {
  TJwwEntAttr att;
  double px = 0, py = 0;  // position
  double bai = 0;         // size factor
  double ang = 0;         // angle
  int32_t cod = 0;        // marker code, -7..11
};

// A dimension object ("msg", its line, then its "cs" value text).
struct TJwwEntDim {
  TJwwEntAttr att;  // of the dimension as a whole
  TJwwEntLine lin;  // the dimension line
  TJwwEntText txt;  // the value text, kind 2
};

// A block insertion ("BL"); the writer has no command for blocks.
struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0, py = 0;  // insertion point
  std::u16string nam;     // block name
};

// A filled area of two points ("sl" with four numbers): a thick line.
struct TJwwEntSld2 {
  TJwwEntAttr att;
  int32_t Color = 0;      // fill colour ("lc10"), RGB; used while att.Col is 10
  double x1 = 0, y1 = 0;  // first point
  double x2 = 0, y2 = 0;  // second point
};

// A filled triangle ("sl" with six numbers).
struct TJwwEntSld3 {
  TJwwEntAttr att;
  int32_t Color = 0;      // fill colour ("lc10"), RGB; used while att.Col is 10
  double x1 = 0, y1 = 0;  // corners in order
  double x2 = 0, y2 = 0;
  double x3 = 0, y3 = 0;
};

// A filled quadrilateral ("sl" with eight numbers).
struct TJwwEntSld4 {
  TJwwEntAttr att;
  int32_t Color = 0;      // fill colour ("lc10"), RGB; used while att.Col is 10
  double x1 = 0, y1 = 0;  // corners in order
  double x2 = 0, y2 = 0;
  double x3 = 0, y3 = 0;
  double x4 = 0, y4 = 0;
};

// "sc" and "se" solids: circle or arc areas with an integer fill code.
struct TJwwEntSldC {
  TJwwEntAttr att;
  int32_t Color = 0;      // fill colour ("lc10"), RGB; used while att.Col is 10
  double cx = 0, cy = 0;  // centre
  double cr = 0;          // radius
  double he = 0;          // flattening ratio
  double ka = 0;          // tilt
  double sa = 0, da = 0;  // the two angles of the arc part
  int32_t fl = 0;         // fill code; the commands send -1, 0, 5, 100 ("sc"), 0, 100 ("se")
};

// "so" and "sg" solids: circle or arc areas with an inner radius. The commands send only a ring
// whose inner radius lies below cr; the reader stores whatever the file holds.
struct TJwwEntSldD {
  TJwwEntAttr att;
  int32_t Color = 0;      // fill colour ("lc10"), RGB; used while att.Col is 10
  double cx = 0, cy = 0;  // centre
  double cr = 0;          // outer radius
  double he = 0;          // flattening ratio
  double ka = 0;          // tilt
  double sa = 0, da = 0;  // the two angles of the arc part
  double ri = 0;          // inner radius, any value as read
};

// One segment of a polyline collected by S_PLineSet.
struct TJwwPLine {
  double x1 = 0, y1 = 0;  // start point
  double x2 = 0, y2 = 0;  // end point
};

// A point the user indicated ("hp1" to "hp99").
struct TJwwIndPoint {
  bool flg = false;     // the host sent this point
  double x = 0, y = 0;  // position
  int32_t sta = 0;      // how it was indicated, by suffix: 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch"
};

// One entry of the order list EntNo.
struct TJwwEntNo {
  int32_t yn = 0;  // entity kind code (EntKind)
  int32_t no = 0;  // 0-based index in the array of that kind
};

// Why the commands sent nothing for an entity (TJGdata::NotSent).
enum class NotSentReason : int32_t {
  Block = 1,   // a block insertion, which no command sends
  SolidCode,   // an "sc" or "se" solid of a fill code its command refuses
  Degenerate,  // points that coincide; a radius, ratio or direction of at most 1e-10; a blank
               // text; a ring whose inner radius is not within its outer one
  NotANumber,  // a value that is not a finite number (NaN, infinite), or one so large that its
               // written form would read back as 0 (as large as the largest double)
};

// One entity, or one free text style, that the commands did not send.
struct TJwwNotSent {
  int32_t yn = 0;      // entity kind code (EntKind); 0 for a free text style S_Mjs did not send
  int32_t no = -1;     // index in the array of that kind when it was re-sent (S_Ent...), else -1
  int32_t place = -1;  // position in EntNo when S_EntAll or S_EntAllp sent it, else -1
  NotSentReason reason = NotSentReason::Degenerate;
};

// One of the host's text styles No1..No10 ("hcw", "hch", "hcd", "hcc").
struct TJwwMojisyu {
  double MjsW = 3.0;  // character width, mm on paper
  double MjsH = 3.0;  // character height, mm on paper
  double MjsD = 0.0;  // character spacing, mm on paper
  int32_t MjsC = 2;   // colour number
};

// The text styles No1 to No10 of the head of the exchange file (Mojisyu), element n for style
// No n; element 0 is unused.
using TextStyleTable = std::array<TJwwMojisyu, 11>;

}  // namespace dimline
