// Entity appends: attribute setters that change the current attributes without sending anything,
// and appends that store entities in the drawing state as if the reader had read them, either
// with the current attributes or with explicit ones. Their tolerances are those of the entity
// commands (host/entity_rules.h); the reader's merging of solid points is another rule.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/entity_kinds.h"
#include "host/entity_rules.h"
#include "host/jg_data.h"
#include "host/jg_internals.h"
#include "util/color.h"
#include "util/geometry.h"
#include "util/text.h"

namespace dimline {
namespace {

using detail::Guarded;
using entity_rules::AllReadable;
using entity_rules::Coincide;
using entity_rules::IsBlankText;
using entity_rules::IsNullDirection;
using entity_rules::IsNullRatio;
using entity_rules::IsTooSmall;
using entity_rules::NewRecord;

// The attribute record of the entity stored last, whatever its kind.
TJwwEntAttr* LastAttr(TJGdata& d) {
  const TJwwEntNo& en = d.EntNo[static_cast<size_t>(d.EntN) - 1];
  TJwwEntAttr* att = nullptr;
  VisitEntity(d, en.yn, en.no, [&att](auto& record) { att = &record.att; });
  return att;
}

// Runs the plain append `append` and gives the record it stored, if it stored one, the
// attributes `at`.
template <class Append>
void AppendWithAttr(TJGdata& d, const TJwwEntAttr& at, Append&& append) {
  const int32_t before = d.EntN;
  std::forward<Append>(append)();
  if (d.EntN <= before) return;
  if (TJwwEntAttr* att = LastAttr(d)) *att = at;
}

}  // namespace

// --- Attribute setters.

void TJGdata::A_LGrp(int32_t lgrp) { w_LGrp = lgrp; }

void TJGdata::A_Lay(int32_t lay) { w_Lay = lay; }

void TJGdata::A_Col(int32_t col, int32_t mode) {
  if (mode == 1) col = GetColorItems(col);
  w_Col = col;
  aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
  if (mode == 1) ltp = GetLtypeItems(ltp);
  w_Ltp = ltp;
}

void TJGdata::A_Wid(int32_t wid) { w_Wid = ResolveWidth(wid); }

// The free-style values are stored whatever the style; they matter only while no style 1..10 is
// in force.
void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  if (mode == 1) col = GetColorItems(col);
  ResolveTextStyle(mjs, mw, mh, md, col);
  w_MjsW = mw;
  w_MjsH = mh;
  w_MjsD = md;
  w_MjsC = col;
  w_Mjs = mjs;
  aCol = GetColorDisp(col);
}

void TJGdata::A_Mbs(int32_t mbs) { w_Mbs = (mbs < 0 || mbs > 8) ? 0 : mbs; }

void TJGdata::A_Font(std::u16string_view fnt) {
  Guarded(*this, [&] { w_Font = entity_rules::IsEmptyFontName(fnt) ? CurFont : fnt; });
}

void TJGdata::A_PCol(int32_t col, int32_t mode) {
  if (mode == 1) col = GetColorItems(col);
  w_PtCol = col;
  aCol = GetColorDisp(col);
}

void TJGdata::A_SCol(int32_t col) {
  col = entity_rules::FillColourOrZero(col);
  w_SlCol = col;
  aSCol = GetColorDisp(col);
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
  w_SlCol = PackRGB(entity_rules::RgbComponentOrZero(r), entity_rules::RgbComponentOrZero(g),
                    entity_rules::RgbComponentOrZero(b));
  aSCol = w_SlCol;
}

// Bit 16 wins over bit 8, as "z5" does over "z4"; higher bits are dropped.
void TJGdata::A_Attr(int32_t att) {
  w_Attr = 0;
  if ((att & 1) != 0) w_Attr += 1;
  if ((att & 2) != 0) w_Attr += 2;
  if ((att & 4) != 0) w_Attr += 4;
  if ((att & 8) != 0 && (att & 16) == 0) w_Attr += 8;
  if ((att & 16) != 0) w_Attr += 16;
}

// --- Entity appends with the current attributes.

// Each append checks its entity as its command does, non-finite values included, and stores it
// Guarded (host/jg_internals.h): a refusal of memory stores nothing and is kept instead of thrown.

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
  if (Coincide(ax1, ay1, ax2, ay2) || !AllReadable(ax1, ay1, ax2, ay2)) return;
  Guarded(*this, [&] {
    TJwwEntLine& e = NewRecord(*this, kEntLine, EntLineN, EntLine);
    e.CrvNo = 0;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
  });
}

void TJGdata::A_Ten(double ax, double ay) {
  if (!AllReadable(ax, ay)) return;
  Guarded(*this, [&] {
    TJwwEntPnt& e = NewRecord(*this, kEntPnt, EntPntN, EntPnt);
    e.px = ax;
    e.py = ay;
    e.att.Col = w_PtCol;
  });
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) {
  if (!AllReadable(ax, ay, abai, aang)) return;
  Guarded(*this, [&] {
    TJwwEntMark& e = NewRecord(*this, kEntMark, EntMarkN, EntMark);
    e.px = ax;
    e.py = ay;
    e.att.Col = w_PtCol;
    e.bai = MarkerSize(abai);
    e.ang = aang;
    e.cod = entity_rules::MarkerCode(acod);
  });
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
  if (IsTooSmall(ar) || !AllReadable(ax, ay, ar)) return;
  Guarded(*this, [&] {
    TJwwEntCircle& e = NewRecord(*this, kEntCirc, EntCircN, EntCirc);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
  });
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
  if (IsTooSmall(ar) || !AllReadable(ax, ay, ar, asa, aea, ah, aka)) return;
  Guarded(*this, [&] {
    TJwwEntArc& e = NewRecord(*this, kEntArc, EntArcN, EntArc);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.sa = asa;
    e.ea = aea;
    e.he = IsNullRatio(ah) ? 1 : ah;
    e.ka = aka;
  });
}

namespace {

// Style, "cc" code, geometry, font and content of an appended text; its colour is its style's.
// The strings are made before the record is stored, so they take no memory here.
void FillText(const TJGdata& d, TJwwEntText& t, int32_t no, double x1, double y1, double x2,
              double y2, std::u16string&& fo, std::u16string&& st) {
  t.no = no;
  d.SetTextStyle(t);
  t.x1 = x1;
  t.y1 = y1;
  t.x2 = x2;
  t.y2 = y2;
  t.fo = std::move(fo);
  t.st = std::move(st);
}

}  // namespace

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     std::u16string_view am) {
  if (ano < 0 || ano > 9) ano = 0;
  if (IsNullDirection(ax2, ay2) || !AllReadable(ax1, ay1, ax2, ay2) || IsBlankText(am)) return;
  Guarded(*this, [&] {
    std::u16string fo = w_Font;
    std::u16string st(am);
    TJwwEntText& e = NewRecord(*this, kEntText, EntTextN, EntText);
    FillText(*this, e, ano, ax1, ay1, ax2, ay2, std::move(fo), std::move(st));
  });
}

// A blank value text becomes the length of the line.
void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
  const bool blank = IsBlankText(m);
  const double measured = blank ? entity_rules::MeasuredLength(lx1, ly1, lx2, ly2) : 0;
  if (Coincide(lx1, ly1, lx2, ly2) || IsNullDirection(tx2, ty2) ||
      !AllReadable(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, measured)) {
    return;
  }
  Guarded(*this, [&] {
    std::u16string fo = w_Font;
    std::u16string value = blank ? FloatToText(measured) : std::u16string(m);
    TJwwEntDim& e = NewRecord(*this, kEntDim, EntDimN, EntDim);
    SetEntAttr(e.lin.att);
    e.lin.CrvNo = 0;
    e.lin.x1 = lx1;
    e.lin.y1 = ly1;
    e.lin.x2 = lx2;
    e.lin.y2 = ly2;
    SetEntAttr(e.txt.att);
    FillText(*this, e.txt, 2, tx1, ty1, tx2, ty2, std::move(fo), std::move(value));
  });
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
  if (Coincide(ax1, ay1, ax2, ay2) || !AllReadable(ax1, ay1, ax2, ay2)) return;
  Guarded(*this, [&] {
    TJwwEntSld2& e = NewRecord(*this, kEntSld2, EntSld2N, EntSld2);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
  });
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
  if (Coincide(ax1, ay1, ax2, ay2) || Coincide(ax2, ay2, ax3, ay3) ||
      Coincide(ax3, ay3, ax1, ay1) || !AllReadable(ax1, ay1, ax2, ay2, ax3, ay3)) {
    return;
  }
  Guarded(*this, [&] {
    TJwwEntSld3& e = NewRecord(*this, kEntSld3, EntSld3N, EntSld3);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
  });
}

// A repeated point leaves the triangle that remains, or nothing when the repetition folds the
// quadrilateral.
void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
  if (!AllReadable(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4)) return;
  switch (entity_rules::ReduceSolid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4)) {
    case entity_rules::Solid4Form::Triangle123:
      A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
      return;
    case entity_rules::Solid4Form::Triangle124:
      A_Solid3(ax1, ay1, ax2, ay2, ax4, ay4);
      return;
    case entity_rules::Solid4Form::Triangle134:
      A_Solid3(ax1, ay1, ax3, ay3, ax4, ay4);
      return;
    case entity_rules::Solid4Form::Nothing:
      return;
    case entity_rules::Solid4Form::Quad:
      break;
  }
  Guarded(*this, [&] {
    TJwwEntSld4& e = NewRecord(*this, kEntSld4, EntSld4N, EntSld4);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
    e.x4 = ax4;
    e.y4 = ay4;
  });
}

namespace {

void FillArea(TJwwEntSldC& e, int32_t color, double ax, double ay, double ar, double ah, double aka,
              double asa, double ada, int32_t acod) {
  e.Color = color;
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
  e.he = ah;
  e.ka = aka;
  e.sa = asa;
  e.da = ada;
  e.fl = acod;
}

void FillRing(TJwwEntSldD& e, int32_t color, double ax, double ay, double ar, double ah, double aka,
              double asa, double ada, double ari) {
  e.Color = color;
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
  e.he = ah;
  e.ka = aka;
  e.sa = asa;
  e.da = ada;
  e.ri = ari;
}

}  // namespace

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
  if (IsTooSmall(ar) || IsNullRatio(ah)) return;
  if (!entity_rules::IsSolidCCode(acod)) return;
  if (!AllReadable(ax, ay, ar, ah, aka, asa, ada)) return;
  Guarded(*this, [&] {
    FillArea(NewRecord(*this, kEntSldC, EntSldCN, EntSldC), w_SlCol, ax, ay, ar, ah, aka, asa, ada,
             acod);
  });
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
  if (IsTooSmall(ar) || IsNullRatio(ah)) return;
  if (!entity_rules::IsSolidDCode(acod)) return;
  if (!AllReadable(ax, ay, ar, ah, aka, asa, ada)) return;
  Guarded(*this, [&] {
    FillArea(NewRecord(*this, kEntSldE, EntSldEN, EntSldE), w_SlCol, ax, ay, ar, ah, aka, asa, ada,
             acod);
  });
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (entity_rules::IsRingDropped(ar, ah, ari)) return;
  if (!AllReadable(ax, ay, ar, ah, aka, asa, ada, ari)) return;
  Guarded(*this, [&] {
    FillRing(NewRecord(*this, kEntSldO, EntSldON, EntSldO), w_SlCol, ax, ay, ar, ah, aka, asa, ada,
             ari);
  });
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (entity_rules::IsRingDropped(ar, ah, ari)) return;
  if (!AllReadable(ax, ay, ar, ah, aka, asa, ada, ari)) return;
  Guarded(*this, [&] {
    FillRing(NewRecord(*this, kEntSldG, EntSldGN, EntSldG), w_SlCol, ax, ay, ar, ah, aka, asa, ada,
             ari);
  });
}

// --- Entity appends with explicit attributes: the plain append, then the attributes replaced on
// the record it stored. The fill colour of a solid stays the current one.

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  AppendWithAttr(*this, at, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
  AppendWithAttr(*this, at, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                     int32_t acod) {
  AppendWithAttr(*this, at, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
  AppendWithAttr(*this, at, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
  AppendWithAttr(*this, at, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2,
                     double ay2, std::u16string_view am) {
  AppendWithAttr(*this, at, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

// The dimension's line and text take the explicit attributes too, but a text of a style 1..10
// keeps its style's colour.
void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, std::u16string_view m) {
  const int32_t before = EntDimN;
  A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
  if (EntDimN <= before) return;
  TJwwEntDim& e = EntDim[static_cast<size_t>(EntDimN) - 1];
  e.att = at;
  e.lin.att = at;
  e.txt.att = at;
  if (const TJwwMojisyu* style = NumberedStyle(Mojisyu, e.txt.cn)) e.txt.att.Col = style->MjsC;
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  AppendWithAttr(*this, at, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
  AppendWithAttr(*this, at, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

// When the points reduce to a triangle, that triangle is the record that takes the attributes.
void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
  AppendWithAttr(*this, at, [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
  AppendWithAttr(*this, at, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
  AppendWithAttr(*this, at, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  AppendWithAttr(*this, at, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  AppendWithAttr(*this, at, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}

}  // namespace dimline
