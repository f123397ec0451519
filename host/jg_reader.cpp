// The exchange-file reader of TJGdata: OpenTempFile hands the lines of the file to
// ParseLine, which splits a line into tokens (io/line_tokens.h) and gives it to the first row
// of the keyword table below whose keyword and token count fit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/answer_file.h"
#include "host/entity_rules.h"
#include "host/jg_data.h"
#include "host/jg_internals.h"
#include "io/line_tokens.h"
#include "io/number_read.h"
#include "io/text_lines.h"
#include "io/zero_text.h"
#include "util/file_system.h"
#include "util/files.h"
#include "util/refusal.h"
#include "util/text.h"

namespace dimline {

namespace {

// Two corner points of a solid within this distance on both axes are one point.
constexpr double kSolidPointEps = 1e-12;

// A line comes as UTF-16 units or, when it reads as itself, as its bytes (io/text_lines.h); the
// rows and handlers below take both alike.
template <class C>
using View = std::basic_string_view<C>;

// The tokens of one line with the number readers the rows use, which count the fields that spell
// no number they can read (and so give 0); ParseLine notes them after the row has run.
template <class C>
struct Line {
  const BasicTempLineTokens<C>& tokens;
  int n;
  mutable int32_t unread = 0;

  View<C> t(int i) const { return tokens[i]; }
  double Real(int i) const { return detail::TokenRealCounting(tokens[i], unread); }
  int32_t Int(int i) const {
    const View<C> token = tokens[i];
    const int32_t v = StrToIntZero(token);
    if (v == 0 && !detail::SpellsIntZero(token)) [[unlikely]]
      ++unread;
    return v;
  }
};

// Notes line `lineNo` once for each of the `unread` numbers it held. A file of 2 GiB may hold
// one line more than an int32_t counts; the last ones share its top.
[[gnu::noinline]] void NoteUnread(TJGdata& d, size_t lineNo, int32_t unread) {
  const auto line = static_cast<int32_t>(std::min<size_t>(lineNo, INT32_MAX));
  detail::Guarded(d, [&] {
    detail::TJGdataAccess::UnreadLines(d).insert(detail::TJGdataAccess::UnreadLines(d).end(),
                                                 static_cast<size_t>(unread), line);
  });
}

template <class C>
View<C> TailOf(View<C> s, size_t pos) {
  return pos < s.size() ? s.substr(pos) : View<C>();
}

template <class C>
void AppendText(std::u16string& out, View<C> s) {
  if constexpr (std::is_same_v<C, char16_t>) {
    out += s;
  } else {
    for (char c : s) out += UnitOf(c);
  }
}

template <class C>
void AssignText(std::u16string& out, View<C> s) {
  out.clear();
  AppendText(out, s);
}

template <class C>
bool SameText(View<C> s, std::u16string_view text) {
  if (s.size() != text.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (UnitOf(s[i]) != text[i]) return false;
  }
  return true;
}

// The position of `text` in `s`, or npos.
template <class C>
size_t Find(View<C> s, std::u16string_view text) {
  if constexpr (std::is_same_v<C, char16_t>) {
    return s.find(text);
  } else {
    if (text.empty()) return 0;
    // Each place of the first unit's low byte is a candidate; SameText rejects a wider unit.
    const char first = static_cast<char>(text[0]);
    for (size_t p = s.find(first); p != View<C>::npos && s.size() - p >= text.size();
         p = s.find(first, p + 1)) {
      if (SameText(s.substr(p, text.size()), text)) return p;
    }
    return View<C>::npos;
  }
}

// Layer-group and layer numbers are one hex digit, so they stay within 0..15.
template <class C>
int32_t HexDigitAt(View<C> s, size_t pos) {
  if (pos >= s.size()) return 0;
  const char16_t c = UnitOf(s[pos]);
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return 0;
}

template <class T>
void StoreAt(std::vector<T>& v, int64_t index, T value) {
  if (index >= 0 && static_cast<uint64_t>(index) < v.size()) v[static_cast<size_t>(index)] = value;
}

using entity_rules::NewRecord;

// A line and the line of a dimension leave the groups open; every other entity closes them.
void AfterLine(TJGdata& d) {
  d.w_Attr = 0;
  d.w_IPNo = 0;
}

void AfterEntity(TJGdata& d) {
  d.w_Attr = 0;
  d.w_IPNo = 0;
  d.w_CrvFl = false;
  d.w_DimFl = false;
}

// --- Settings of the host: file=, hk, hs, hzs, hcw, hch, hcd, hcc, bz, hn, hrgb.

template <class C>
void ReadFileName(TJGdata& d, const Line<C>& l) {
  AssignText(d.ZumenFile, TailOf(l.t(0), 5));
}

template <class C>
void ReadAxisAngle(TJGdata& d, const Line<C>& l) {
  d.Jikukaku = l.Real(1);
}

template <class C>
void ReadScales(TJGdata& d, const Line<C>& l) {
  for (int g = 0; g < 16; ++g) d.LGrpScale[static_cast<size_t>(g)] = l.Real(g + 1);
}

template <class C>
void ReadSheetSize(TJGdata& d, const Line<C>& l) {
  d.ZumenXsize = l.Real(1);
  d.ZumenYsize = l.Real(2);
}

template <class C>
void ReadStyleWidths(TJGdata& d, const Line<C>& l) {
  for (int k = 1; k <= 10; ++k) d.Mojisyu[static_cast<size_t>(k)].MjsW = l.Real(k);
}

template <class C>
void ReadStyleHeights(TJGdata& d, const Line<C>& l) {
  for (int k = 1; k <= 10; ++k) d.Mojisyu[static_cast<size_t>(k)].MjsH = l.Real(k);
}

template <class C>
void ReadStyleSpacings(TJGdata& d, const Line<C>& l) {
  for (int k = 1; k <= 10; ++k) d.Mojisyu[static_cast<size_t>(k)].MjsD = l.Real(k);
}

template <class C>
void ReadStyleColours(TJGdata& d, const Line<C>& l) {
  for (int k = 1; k <= 10; ++k) d.Mojisyu[static_cast<size_t>(k)].MjsC = l.Int(k);
}

template <class C>
void ReadZusun(TJGdata& d, const Line<C>&) {
  d.Zusun = true;
}

template <class C>
void ReadArea(TJGdata& d, const Line<C>& l) {
  d.AreaX1 = l.Real(1);
  d.AreaY1 = l.Real(2);
  d.AreaX2 = l.Real(3);
  d.AreaY2 = l.Real(4);
}

// Values beyond the 356 elements of RGB are ignored.
template <class C>
void ReadRgb(TJGdata& d, const Line<C>& l) {
  for (int i = 1; i < l.n && static_cast<size_t>(i - 1) < d.RGB.size(); ++i) {
    d.RGB[static_cast<size_t>(i - 1)] = l.Int(i);
  }
}

// --- Attribute lines: lgn, lyn, lg, ly, lc, lt, lw, cn$, cn, cc, z1 to z5, pn.

// A name is the rest of t0 and every further token, each after one space.
template <class C>
std::u16string NameOf(const Line<C>& l) {
  std::u16string name;
  AppendText(name, TailOf(l.t(0), 3));
  for (int i = 1; i < l.n; ++i) {
    name += u' ';
    AppendText(name, l.t(i));
  }
  return name;
}

template <class C>
void ReadGroupName(TJGdata& d, const Line<C>& l) {
  StoreAt(d.LGrpName, d.w_LGrp, NameOf(l));
}

template <class C>
void ReadLayerName(TJGdata& d, const Line<C>& l) {
  StoreAt(d.LayName, int64_t{d.w_LGrp} * 16 + d.w_Lay, NameOf(l));
}

template <class C>
void ReadGroup(TJGdata& d, const Line<C>& l) {
  const int32_t v = HexDigitAt(l.t(0), 2);
  if (d.w_FlgLGrp) {
    d.CurLGrp = v;
    d.w_FlgLGrp = false;
  }
  d.w_LGrp = v;
  if (l.n >= 2) StoreAt(d.LGrpStat, v, l.Int(1));
  d.w_CrvFl = false;
}

template <class C>
void ReadLayer(TJGdata& d, const Line<C>& l) {
  const int32_t v = HexDigitAt(l.t(0), 2);
  if (d.w_FlgLay) {
    d.CurLay = v;
    d.w_FlgLay = false;
  }
  d.w_Lay = v;
  if (l.n >= 2) StoreAt(d.LayStat, int64_t{d.w_LGrp} * 16 + v, l.Int(1));
  d.w_CrvFl = false;
}

// Colour, line type and width share one pattern: the first value of the kind is the host's.
void TakeFirst(bool& flag, int32_t& cur, int32_t& w, int32_t v) {
  if (flag) {
    cur = v;
    flag = false;
  }
  w = v;
}

template <class C>
void ReadColour(TJGdata& d, const Line<C>& l) {
  const int32_t v = StrToIntZero(TailOf(l.t(0), 2));
  TakeFirst(d.w_FlgCol, d.CurCol, d.w_Col, v);
  d.w_CrvFl = false;
  if (v == 10 && l.n >= 2) d.w_SlCol = l.Int(1);
}

template <class C>
void ReadLineType(TJGdata& d, const Line<C>& l) {
  TakeFirst(d.w_FlgLtp, d.CurLtp, d.w_Ltp, StrToIntZero(TailOf(l.t(0), 2)));
  d.w_CrvFl = false;
}

template <class C>
void ReadWidth(TJGdata& d, const Line<C>& l) {
  TakeFirst(d.w_FlgWid, d.CurWid, d.w_Wid, StrToIntZero(TailOf(l.t(0), 2)));
  d.w_CrvFl = false;
  d.WidF = true;
}

template <class C>
void ReadFont(TJGdata& d, const Line<C>& l) {
  const View<C> s = TailOf(l.t(0), 3);
  if (d.CurFont.empty()) AssignText(d.CurFont, s);
  AssignText(d.w_Font, s);
  d.w_CrvFl = false;
}

template <class C>
void ReadTextStyle(TJGdata& d, const Line<C>& l) {
  const int32_t v = StrToIntZero(TailOf(l.t(0), 2));
  const bool freeValues = v == 0 && l.n >= 5;
  if (d.w_FlgMjs) {
    d.CurMjs = v;
    if (freeValues) {
      d.CurMjsW = l.Real(1);
      d.CurMjsH = l.Real(2);
      d.CurMjsD = l.Real(3);
      d.CurMjsC = l.Int(4);
    }
    d.w_FlgMjs = false;
  }
  d.w_Mjs = v;
  if (freeValues) {
    d.w_MjsW = l.Real(1);
    d.w_MjsH = l.Real(2);
    d.w_MjsD = l.Real(3);
    d.w_MjsC = l.Int(4);
  }
  d.w_CrvFl = false;
}

// The code is the one decimal digit after "cc"; anything outside 0..8 becomes 0.
template <class C>
void ReadTextCode(TJGdata& d, const Line<C>& l) {
  const View<C> t0 = l.t(0);
  int32_t v = 0;
  if (t0.size() > 2 && UnitOf(t0[2]) >= u'0' && UnitOf(t0[2]) <= u'8') v = UnitOf(t0[2]) - u'0';
  d.w_Mbs = v;
  d.w_CrvFl = false;
}

template <class C>
void ReadAttrBit(TJGdata& d, const Line<C>& l) {
  const int32_t bit = int32_t{1} << (UnitOf(l.t(0)[1]) - u'1');
  d.w_Attr |= bit;
}

template <class C>
void ReadPointColour(TJGdata& d, const Line<C>& l) {
  d.w_PtCol = StrToIntZero(TailOf(l.t(0), 2));
  d.w_CrvFl = false;
}

// --- Groups: pl, msg, #.

template <class C>
void BeginPolyline(TJGdata& d, const Line<C>&) {
  ++d.w_CrvNo;
  d.w_CrvFl = true;
  d.w_DimFl = false;
}

template <class C>
void BeginDimension(TJGdata& d, const Line<C>&) {
  d.w_DimFl = true;
  d.w_CrvFl = false;
}

template <class C>
void EndGroup(TJGdata& d, const Line<C>&) {
  d.w_CrvFl = false;
  d.w_DimFl = false;
}

// --- Indicated points: hp, hhp.

// "hp", the number and an optional suffix; the last suffix found in the order "-", "ln", "ci",
// "ch" names how the point was indicated.
template <class C>
void ReadIndicatedPoint(TJGdata& d, const Line<C>& l) {
  static constexpr std::u16string_view kSuffixes[] = {u"-", u"ln", u"ci", u"ch"};
  const View<C> t0 = l.t(0);
  int32_t kind = 0;
  View<C> s = TailOf(t0, 2);
  for (int32_t k = 0; k < 4; ++k) {
    const size_t p = Find(t0, kSuffixes[k]);
    if (p == View<C>::npos) continue;
    s = p >= 2 ? t0.substr(2, p - 2) : View<C>();
    kind = k + 1;
  }
  const int32_t number = StrToIntZero(s);
  if (number < 1 || number > 99 || static_cast<size_t>(number) >= d.IPoints.size()) return;
  d.IPoints[static_cast<size_t>(number)] = TJwwIndPoint{true, l.Real(1), l.Real(2), kind};
  ++d.IPointN;
}

template <class C>
void ReadPointNumber(TJGdata& d, const Line<C>& l) {
  static constexpr std::u16string_view kSuffixes[] = {u"ln", u"ci", u"ch"};
  const View<C> t0 = l.t(0);
  size_t e = t0.size();
  for (std::u16string_view suffix : kSuffixes) {
    const size_t p = Find(t0, suffix);
    if (p != View<C>::npos && p >= 3) e = p - 3;
  }
  d.w_IPNo = StrToIntZero(TailOf(t0, 3).substr(0, e));
}

// --- Entities: ci, the text keywords, pt, BL, sl, sc, se, so, sg, and a line of four numbers.

template <class C>
void StoreCircle(TJGdata& d, const Line<C>& l) {
  TJwwEntCircle& c = NewRecord(d, kEntCirc, d.EntCircN, d.EntCirc);
  c.cx = l.Real(1);
  c.cy = l.Real(2);
  c.cr = l.Real(3);
  AfterEntity(d);
}

template <class C>
void StoreArc(TJGdata& d, const Line<C>& l) {
  TJwwEntArc& a = NewRecord(d, kEntArc, d.EntArcN, d.EntArc);
  a.cx = l.Real(1);
  a.cy = l.Real(2);
  a.cr = l.Real(3);
  a.sa = l.Real(4);
  a.ea = l.Real(5);
  a.he = l.Real(6);
  a.ka = l.Real(7);
  AfterEntity(d);
}

// The text kind is the place of the keyword in "ch cv cs cr co cp ct ck cz c2".
template <class C>
int32_t TextKind(View<C> t0) {
  for (int32_t k = 0; k < 10; ++k) {
    if (SameText(t0, entity_rules::kTextKeywords[k])) return k;
  }
  return 0;
}

// A text takes the size and colour of its style No1..No10, or of the free style otherwise.
template <class C>
void FillText(const TJGdata& d, TJwwEntText& t, int32_t kind, const Line<C>& l) {
  t.no = kind;
  d.SetTextStyle(t);
  t.x1 = l.Real(1);
  t.y1 = l.Real(2);
  t.x2 = l.Real(3);
  t.y2 = l.Real(4);
  t.fo = d.w_Font;
  AssignText(t.st, l.t(5));
}

// Inside a "msg" group the "cs" text completes a dimension with the line read before it.
template <class C>
void StoreText(TJGdata& d, const Line<C>& l) {
  const int32_t kind = TextKind(l.t(0));
  if (d.w_DimFl && kind == 2) {
    TJwwEntDim& dim = NewRecord(d, kEntDim, d.EntDimN, d.EntDim);
    dim.lin.att = d.EntSunLine.att;
    dim.lin.CrvNo = 0;
    dim.lin.x1 = d.EntSunLine.x1;
    dim.lin.y1 = d.EntSunLine.y1;
    dim.lin.x2 = d.EntSunLine.x2;
    dim.lin.y2 = d.EntSunLine.y2;
    d.SetEntAttr(dim.txt.att);
    FillText(d, dim.txt, kind, l);
  } else {
    TJwwEntText& t = NewRecord(d, kEntText, d.EntTextN, d.EntText);
    FillText(d, t, kind, l);
  }
  AfterEntity(d);
}

template <class C>
void StorePoint(TJGdata& d, const Line<C>& l) {
  TJwwEntPnt& p = NewRecord(d, kEntPnt, d.EntPntN, d.EntPnt);
  p.px = l.Real(1);
  p.py = l.Real(2);
  p.att.Col = d.w_PtCol;
  AfterEntity(d);
}

template <class C>
void StoreMarker(TJGdata& d, const Line<C>& l) {
  TJwwEntMark& m = NewRecord(d, kEntMark, d.EntMarkN, d.EntMark);
  m.px = l.Real(1);
  m.py = l.Real(2);
  m.att.Col = d.w_PtCol;
  m.bai = l.Real(3);
  m.ang = l.Real(4);
  m.cod = l.Int(5);
  AfterEntity(d);
}

template <class C>
void StoreBlock(TJGdata& d, const Line<C>& l) {
  TJwwEntBlk& b = NewRecord(d, kEntBlk, d.EntBlkN, d.EntBlk);
  b.px = l.Real(1);
  b.py = l.Real(2);
  AssignText(b.nam, l.t(3));
  AfterEntity(d);
}

struct Point {
  double x;
  double y;
};

bool SamePoint(Point a, Point b) {
  return std::fabs(a.x - b.x) <= kSolidPointEps && std::fabs(a.y - b.y) <= kSolidPointEps;
}

void AddSolid2(TJGdata& d, Point a, Point b) {
  TJwwEntSld2& s = NewRecord(d, kEntSld2, d.EntSld2N, d.EntSld2);
  s.Color = d.w_SlCol;
  s.x1 = a.x;
  s.y1 = a.y;
  s.x2 = b.x;
  s.y2 = b.y;
}

void AddSolid3(TJGdata& d, Point a, Point b, Point c) {
  TJwwEntSld3& s = NewRecord(d, kEntSld3, d.EntSld3N, d.EntSld3);
  s.Color = d.w_SlCol;
  s.x1 = a.x;
  s.y1 = a.y;
  s.x2 = b.x;
  s.y2 = b.y;
  s.x3 = c.x;
  s.y3 = c.y;
}

template <class C>
void StoreSolid2(TJGdata& d, const Line<C>& l) {
  AddSolid2(d, {l.Real(1), l.Real(2)}, {l.Real(3), l.Real(4)});
  AfterEntity(d);
}

// A three-point solid with two coinciding neighbours is a two-point one.
template <class C>
void StoreSolid3(TJGdata& d, const Line<C>& l) {
  const Point p1{l.Real(1), l.Real(2)}, p2{l.Real(3), l.Real(4)}, p3{l.Real(5), l.Real(6)};
  if (SamePoint(p1, p2)) {
    AddSolid2(d, p1, p3);
  } else if (SamePoint(p2, p3)) {
    AddSolid2(d, p1, p2);
  } else {
    AddSolid3(d, p1, p2, p3);
  }
  AfterEntity(d);
}

// A four-point solid drops repeated corners: the first rule that holds decides its form.
template <class C>
void StoreSolid4(TJGdata& d, const Line<C>& l) {
  const Point p1{l.Real(1), l.Real(2)}, p2{l.Real(3), l.Real(4)}, p3{l.Real(5), l.Real(6)},
      p4{l.Real(7), l.Real(8)};
  if (SamePoint(p1, p2) && SamePoint(p1, p3)) {
    AddSolid2(d, p1, p4);
  } else if (SamePoint(p2, p3) && SamePoint(p2, p4)) {
    AddSolid2(d, p1, p2);
  } else if (SamePoint(p1, p2) && SamePoint(p3, p4)) {
    AddSolid2(d, p1, p3);
  } else if (SamePoint(p4, p1) || SamePoint(p4, p2) || SamePoint(p4, p3)) {
    AddSolid3(d, p1, p2, p3);
  } else if (SamePoint(p3, p1) || SamePoint(p3, p2)) {
    AddSolid3(d, p1, p2, p4);
  } else if (SamePoint(p2, p1)) {
    AddSolid3(d, p1, p3, p4);
  } else {
    TJwwEntSld4& s = NewRecord(d, kEntSld4, d.EntSld4N, d.EntSld4);
    s.Color = d.w_SlCol;
    s.x1 = p1.x;
    s.y1 = p1.y;
    s.x2 = p2.x;
    s.y2 = p2.y;
    s.x3 = p3.x;
    s.y3 = p3.y;
    s.x4 = p4.x;
    s.y4 = p4.y;
  }
  AfterEntity(d);
}

// A filled arc of the kind stored in `count` records of `records`: its centre, radii, ratio and
// angles, then the ninth token, the fill rule ("sc", "se") or the inner radius ("so", "sg").
template <class C, int32_t kKind, auto kCount, auto kRecords>
void StoreArcSolid(TJGdata& d, const Line<C>& l) {
  auto& s = NewRecord(d, kKind, d.*kCount, d.*kRecords);
  s.Color = d.w_SlCol;
  s.cx = l.Real(1);
  s.cy = l.Real(2);
  s.cr = l.Real(3);
  s.he = l.Real(4);
  s.ka = l.Real(5);
  s.sa = l.Real(6);
  s.da = l.Real(7);
  if constexpr (std::is_same_v<std::remove_reference_t<decltype(s)>, TJwwEntSldC>) {
    s.fl = l.Int(8);
  } else {
    s.ri = l.Real(8);
  }
  AfterEntity(d);
}

// Any line of four tokens is a line; inside a "msg" group it is the dimension's line instead.
void StoreLineOf(TJGdata& d, double x1, double y1, double x2, double y2) {
  if (d.w_DimFl) {
    d.SetEntAttr(d.EntSunLine.att);
    d.EntSunLine.CrvNo = 0;
    d.EntSunLine.x1 = x1;
    d.EntSunLine.y1 = y1;
    d.EntSunLine.x2 = x2;
    d.EntSunLine.y2 = y2;
  } else {
    TJwwEntLine& line = NewRecord(d, kEntLine, d.EntLineN, d.EntLine);
    line.CrvNo = d.w_CrvFl ? d.w_CrvNo : 0;
    line.x1 = x1;
    line.y1 = y1;
    line.x2 = x2;
    line.y2 = y2;
  }
  AfterLine(d);
}

template <class C>
void StoreLine(TJGdata& d, const Line<C>& l) {
  StoreLineOf(d, l.Real(0), l.Real(1), l.Real(2), l.Real(3));
}

// --- The keyword table.

enum class Match : uint8_t { Is, Begins, Contains, AnyKeyword };
enum class Needs : uint8_t { Any, Exactly, AtLeast };

template <class C>
struct Row {
  std::u16string_view keyword;
  Match match;
  Needs needs;
  int count;
  void (*apply)(TJGdata&, const Line<C>&);
};

// Tried from the top; the first row whose keyword and token count fit takes the line. A line
// that fails a row's count goes on to the later rows; a line that no row takes is skipped.
template <class C>
constexpr Row<C> kRows[] = {
    {u"file=", Match::Contains, Needs::Any, 0, ReadFileName<C>},
    {u"hk", Match::Is, Needs::AtLeast, 2, ReadAxisAngle<C>},
    {u"hs", Match::Is, Needs::AtLeast, 17, ReadScales<C>},
    {u"hzs", Match::Is, Needs::AtLeast, 3, ReadSheetSize<C>},
    {u"hcw", Match::Is, Needs::AtLeast, 11, ReadStyleWidths<C>},
    {u"hch", Match::Is, Needs::AtLeast, 11, ReadStyleHeights<C>},
    {u"hcd", Match::Is, Needs::AtLeast, 11, ReadStyleSpacings<C>},
    {u"hcc", Match::Is, Needs::AtLeast, 11, ReadStyleColours<C>},
    {u"bz", Match::Is, Needs::Any, 0, ReadZusun<C>},
    {u"hn", Match::Is, Needs::AtLeast, 5, ReadArea<C>},
    {u"hrgb", Match::Is, Needs::AtLeast, 9, ReadRgb<C>},
    {u"lgn", Match::Begins, Needs::Any, 0, ReadGroupName<C>},
    {u"lyn", Match::Begins, Needs::Any, 0, ReadLayerName<C>},
    {u"lg", Match::Begins, Needs::Any, 0, ReadGroup<C>},
    {u"ly", Match::Begins, Needs::Any, 0, ReadLayer<C>},
    {u"lc", Match::Begins, Needs::Any, 0, ReadColour<C>},
    {u"lt", Match::Begins, Needs::Any, 0, ReadLineType<C>},
    {u"lw", Match::Begins, Needs::Any, 0, ReadWidth<C>},
    {u"cn$", Match::Begins, Needs::Any, 0, ReadFont<C>},
    {u"cn", Match::Begins, Needs::Any, 0, ReadTextStyle<C>},
    {u"cc", Match::Begins, Needs::Any, 0, ReadTextCode<C>},
    {u"z1", Match::Is, Needs::Any, 0, ReadAttrBit<C>},
    {u"z2", Match::Is, Needs::Any, 0, ReadAttrBit<C>},
    {u"z3", Match::Is, Needs::Any, 0, ReadAttrBit<C>},
    {u"z4", Match::Is, Needs::Any, 0, ReadAttrBit<C>},
    {u"z5", Match::Is, Needs::Any, 0, ReadAttrBit<C>},
    {u"pn", Match::Begins, Needs::Any, 0, ReadPointColour<C>},
    {u"pl", Match::Is, Needs::Any, 0, BeginPolyline<C>},
    {u"msg", Match::Is, Needs::Any, 0, BeginDimension<C>},
    {u"#", Match::Is, Needs::Any, 0, EndGroup<C>},
    {u"hp", Match::Begins, Needs::AtLeast, 3, ReadIndicatedPoint<C>},
    {u"hhp", Match::Begins, Needs::Any, 0, ReadPointNumber<C>},
    {u"ci", Match::Is, Needs::Exactly, 4, StoreCircle<C>},
    {u"ci", Match::Is, Needs::AtLeast, 8, StoreArc<C>},
    {u"ch", Match::Is, Needs::AtLeast, 6, StoreText<C>},
    {u"cv", Match::Is, Needs::AtLeast, 6, StoreText<C>},
    {u"cs", Match::Is, Needs::AtLeast, 6, StoreText<C>},
    {u"cr", Match::Is, Needs::AtLeast, 6, StoreText<C>},
    {u"co", Match::Is, Needs::AtLeast, 6, StoreText<C>},
    {u"cp", Match::Is, Needs::AtLeast, 6, StoreText<C>},
    {u"ct", Match::Is, Needs::AtLeast, 6, StoreText<C>},
    {u"ck", Match::Is, Needs::AtLeast, 6, StoreText<C>},
    {u"cz", Match::Is, Needs::AtLeast, 6, StoreText<C>},
    {u"c2", Match::Is, Needs::AtLeast, 6, StoreText<C>},
    {u"pt", Match::Is, Needs::Exactly, 3, StorePoint<C>},
    {u"pt", Match::Is, Needs::AtLeast, 6, StoreMarker<C>},
    {u"BL", Match::Is, Needs::AtLeast, 4, StoreBlock<C>},
    {u"sl", Match::Is, Needs::Exactly, 5, StoreSolid2<C>},
    {u"sl", Match::Is, Needs::Exactly, 7, StoreSolid3<C>},
    {u"sl", Match::Is, Needs::AtLeast, 9, StoreSolid4<C>},
    {u"sc", Match::Is, Needs::AtLeast, 9,
     StoreArcSolid<C, kEntSldC, &TJGdata::EntSldCN, &TJGdata::EntSldC>},
    {u"se", Match::Is, Needs::AtLeast, 9,
     StoreArcSolid<C, kEntSldE, &TJGdata::EntSldEN, &TJGdata::EntSldE>},
    {u"so", Match::Is, Needs::AtLeast, 9,
     StoreArcSolid<C, kEntSldO, &TJGdata::EntSldON, &TJGdata::EntSldO>},
    {u"sg", Match::Is, Needs::AtLeast, 9,
     StoreArcSolid<C, kEntSldG, &TJGdata::EntSldGN, &TJGdata::EntSldG>},
    {u"", Match::AnyKeyword, Needs::Exactly, 4, StoreLine<C>},
};

template <class C>
bool KeywordFits(const Row<C>& row, View<C> t0) {
  switch (row.match) {
    case Match::Is:
      return SameText(t0, row.keyword);
    case Match::Begins:
      return SameText(t0.substr(0, row.keyword.size()), row.keyword);
    case Match::Contains:
      return Find(t0, row.keyword) != View<C>::npos;
    case Match::AnyKeyword:
      return true;
  }
  return false;
}

template <class C>
bool CountFits(const Row<C>& row, int n) {
  switch (row.needs) {
    case Needs::Any:
      return true;
    case Needs::Exactly:
      return n == row.count;
    case Needs::AtLeast:
      return n >= row.count;
  }
  return false;
}

// Every keyword a first token must contain holds an equals sign, which ends the splitting: a
// first token that holds one is the only token.
constexpr bool ContainedKeywordsHoldEquals() {
  for (const Row<char16_t>& row : kRows<char16_t>) {
    if (row.match == Match::Contains && row.keyword.find(u'=') == std::u16string_view::npos)
      return false;
  }
  return true;
}
static_assert(ContainedKeywordsHoldEquals());

// For each first unit of t0 below 0x80, the rows whose keyword test can hold, in table order:
// the "is" and "begins" rows whose keyword starts with that unit and the rows that test no
// first unit, the "contains" rows only for a line of one token. A four-number line so meets one
// row instead of the whole table.
struct RowIndex {
  static constexpr auto& kKeywords = kRows<char16_t>;
  static constexpr size_t kRowCount = sizeof(kKeywords) / sizeof(kKeywords[0]);
  // Indexed first by whether the line is one token.
  uint8_t rows[2][128][kRowCount];
  uint8_t counts[2][128];
  uint8_t otherRows[2][kRowCount];  // for a first unit at or above 0x80
  uint8_t otherCount[2];

  constexpr RowIndex() : rows{}, counts{}, otherRows{}, otherCount{} {
    for (size_t one = 0; one < 2; ++one) {
      for (size_t r = 0; r < kRowCount; ++r) {
        const Match match = kKeywords[r].match;
        if (match == Match::Contains && one == 0) continue;
        const bool testsFirst = match == Match::Is || match == Match::Begins;
        for (size_t c = 0; c < 128; ++c) {
          if (!testsFirst || kKeywords[r].keyword[0] == c)
            rows[one][c][counts[one][c]++] = static_cast<uint8_t>(r);
        }
        if (!testsFirst) otherRows[one][otherCount[one]++] = static_cast<uint8_t>(r);
      }
    }
  }
};

constexpr RowIndex kRowIndex{};

// Gives the line to the first row of the table that takes it.
template <class C>
void ParseLine(TJGdata& d, BasicTempLineTokens<C>& tokens, View<C> line, size_t lineNo) {
  tokens.Split(line);
  const View<C> t0 = tokens[0];
  if (t0.empty()) return;
  const Line<C> l{tokens, tokens.Count()};
  const char16_t first = UnitOf(t0[0]);
  const bool ascii = first < 128;
  const size_t one = l.n == 1;
  const uint8_t* rows = ascii ? kRowIndex.rows[one][first] : kRowIndex.otherRows[one];
  const size_t count = ascii ? kRowIndex.counts[one][first] : kRowIndex.otherCount[one];
  for (size_t k = 0; k < count; ++k) {
    const Row<C>& row = kRows<C>[rows[k]];
    if (KeywordFits(row, t0) && CountFits(row, l.n)) {
      row.apply(d, l);
      if (l.unread != 0) [[unlikely]]
        NoteUnread(d, lineNo, l.unread);
      return;
    }
  }
}

}  // namespace

void detail::ParseExchangeLine(TJGdata& d, TempLineTokens& tokens, std::u16string_view line,
                               size_t lineNo) {
  ParseLine(d, tokens, line, lineNo);
}

namespace {

// The fewest bytes of a line that stores an entity, its line end included: a keyword, a blank,
// one unit and the blank that opens the last token ("pt 1 " is a point), then the line end.
constexpr size_t kShortestEntityLine = 6;

// Room for the lines a large selection mostly holds, one per line of the file, spares the arrays
// their copies while they grow; their lengths still grow in steps of 1000, and room never reached
// is never touched. A file of many short or empty lines cannot hold that many entities, so the
// room stays within what its `bytes` can hold; room the system refuses is left to the growth.
void ReserveEntityRoom(TJGdata& d, size_t lineBound, size_t bytes) {
  const size_t room = std::min(lineBound, bytes / kShortestEntityLine + 1);
  AnswerRefusal(
      [&] {
        d.EntNo.reserve(d.EntNo.size() + room);
        d.EntLine.reserve(d.EntLine.size() + room);
      },
      [] {});
}

// Whether a first line, blanks left out as StripBlanks leaves them out, is "hd": the answer
// replaces the host's selection.
template <class C>
bool IsReplaceLine(View<C> line) {
  std::u16string_view rest = u"hd";
  for (C c : line) {
    const char16_t unit = UnitOf(c);
    if (IsAllBlanks(std::u16string_view(&unit, 1))) continue;
    if (rest.empty() || unit != rest.front()) return false;
    rest.remove_prefix(1);
  }
  return rest.empty();
}

}  // namespace

// Each line is parsed as it comes, as its bytes when they read as themselves. With
// `replacesSelection`, the first line also tells whether the file replaces the selection.
void detail::ReadExchangeLines(TJGdata& d, TextLines& lines, size_t bytes,
                               bool* replacesSelection) {
  if (lines.Encoding() == TextEncoding::Utf8) d.MojiCode = true;
  ReserveEntityRoom(d, lines.LineCountBound(), bytes);
  TempByteLineTokens byteTokens;
  TempLineTokens tokens;
  TextLines::Line line;
  bool more = lines.Next(line);
  if (replacesSelection) {
    *replacesSelection =
        more && (line.isBytes ? IsReplaceLine(line.bytes) : IsReplaceLine(line.text));
  }
  for (size_t lineNo = 1; more; more = lines.Next(line), ++lineNo) {
    if (line.isBytes) {
      ParseLine(d, byteTokens, line.bytes, lineNo);
    } else {
      ParseExchangeLine(d, tokens, line.text, lineNo);
    }
  }
}

// The file is read in pieces: all of them are checked before any line is parsed.
bool TJGdata::OpenTempFile(const std::u16string& fn) {
  FileResult result;
  return OpenTempFile(fn, result);
}

namespace {

// Reads the exchange file's content into a fresh state, whatever the instance held before.
// `readAll` opens the content's TextLines and hands them, with whether they opened and the
// content's size, to the function it is given; it returns the result of reading the bytes.
template <class ReadAll>
bool ReadExchange(TJGdata& d, FileResult& result, bool* replacesSelection, const ReadAll& readAll) {
  d.DataInit();
  if (detail::TJGdataAccess::Refused(d)) {
    result = FileResult::OutOfMemory();
    return false;
  }
  bool parsed = false;
  size_t rejectedLine = 0;
  result = AnswerRefusal(
      [&] {
        FileResult read = readAll([&](TextLines& lines, bool isOpened, size_t size) {
          if (!isOpened) {
            rejectedLine = lines.RejectedLine();
            return;
          }
          detail::ReadExchangeLines(d, lines, size, replacesSelection);
          parsed = true;
        });
        if (detail::TJGdataAccess::Refused(d)) read = FileResult::OutOfMemory();
        return read;
      },
      [] { return FileResult::OutOfMemory(); });
  if (result.outOfMemory) {
    // What was stored before the refusal is given back, so that the run can go on as after any
    // file it could not read. The tables of fixed size keep their room, so that starting afresh
    // needs no memory; should it need some, the refusal is already reported.
    AnswerRefusal([&d] { d.DataInit(); }, [] {});
    return false;
  }
  if (result && !parsed) result = FileResult::NotText(rejectedLine);
  return result.ok;
}

bool OpenExchangeFile(TJGdata& d, const std::u16string& fn, FileResult& result,
                      bool* replacesSelection) {
  if (fn.empty()) {
    d.DataInit();
    result = FileResult::Failed(u"no file name", true);
    return false;
  }
  return ReadExchange(d, result, replacesSelection, [&fn](const auto& parse) {
    return ReadFileAt(fn, [&parse](size_t size, const ReadBytesAt& read) {
      TextLines lines;
      const bool isOpened = lines.Open(read, size);
      parse(lines, isOpened, size);
    });
  });
}

bool OpenExchangeText(TJGdata& d, std::string_view content, FileResult& result,
                      bool* replacesSelection) {
  return ReadExchange(d, result, replacesSelection, [content](const auto& parse) {
    TextLines lines;
    const bool isOpened = lines.Open(content);
    parse(lines, isOpened, content.size());
    return FileResult{};
  });
}

}  // namespace

bool TJGdata::OpenTempFile(const std::u16string& fn, FileResult& result) {
  return OpenExchangeFile(*this, fn, result, nullptr);
}

bool TJGdata::OpenTempText(std::string_view content) {
  FileResult result;
  return OpenTempText(content, result);
}

bool TJGdata::OpenTempText(std::string_view content, FileResult& result) {
  return OpenExchangeText(*this, content, result, nullptr);
}

bool OpenAnswerText(TJGdata& d, std::string_view content, FileResult& result,
                    bool& replacesSelection) {
  const bool read = OpenExchangeText(d, content, result, &replacesSelection);
  if (!read) replacesSelection = false;
  return read;
}

bool OpenAnswerFile(TJGdata& d, const std::u16string& fn, FileResult& result,
                    bool& replacesSelection) {
  const bool read = OpenExchangeFile(d, fn, result, &replacesSelection);
  if (!read) replacesSelection = false;
  return read;
}

}  // namespace dimline
