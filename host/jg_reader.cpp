// The exchange-file reader of TJGdata: OpenTempFile hands the lines of the file to
// ParseTempLine, which splits a line into tokens (jg_tokens.h) and gives it to the first row of
// the keyword table below whose keyword and token count fit.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/jg_data.h"
#include "host/jg_tokens.h"
#include "host/temp_text_lines.h"
#include "util/file_system.h"
#include "util/files.h"
#include "util/number_text.h"

namespace dimline {

namespace {

// Two corner points of a solid within this distance on both axes are one point.
constexpr double kSolidPointEps = 1e-12;

// The tokens of one line with the number readers the rows use.
struct Line {
  const TempLineTokens& tokens;
  int n;

  std::u16string_view t(int i) const { return tokens[i]; }
  double Real(int i) const { return TokenReal(tokens[i]); }
  int32_t Int(int i) const { return StrToIntZero(tokens[i]); }
};

std::u16string_view TailOf(std::u16string_view s, size_t pos) {
  return pos < s.size() ? s.substr(pos) : std::u16string_view();
}

// Layer-group and layer numbers are one hex digit, so they stay within 0..15.
int32_t HexDigitAt(std::u16string_view s, size_t pos) {
  if (pos >= s.size()) return 0;
  const char16_t c = s[pos];
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return 0;
}

template <class T>
void StoreAt(std::vector<T>& v, int64_t index, T value) {
  if (index >= 0 && static_cast<uint64_t>(index) < v.size()) v[static_cast<size_t>(index)] = value;
}

// Stores a new record of a kind: its entry in the order list, then its slot in an array that
// grows in steps of 1000 elements.
template <class T>
T& NewRecord(TJGdata& d, EntKind kind, int32_t& count, std::vector<T>& records) {
  d.SetEntNo(kind, count);
  ++count;
  if (count % 1000 == 1 || records.size() < static_cast<size_t>(count)) {
    records.resize((static_cast<size_t>(count) + 999) / 1000 * 1000);
  }
  T& record = records[static_cast<size_t>(count) - 1];
  record = T{};
  d.SetEntAttr(record.att);
  return record;
}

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

// --- Settings of the host (rows 1 to 11).

void ReadFileName(TJGdata& d, const Line& l) {
  std::u16string_view t0 = l.t(0);
  d.ZumenFile.assign(TailOf(t0, 5));
}

void ReadAxisAngle(TJGdata& d, const Line& l) { d.Jikukaku = l.Real(1); }

void ReadScales(TJGdata& d, const Line& l) {
  for (int g = 0; g < 16; ++g) d.LGrpScale[static_cast<size_t>(g)] = l.Real(g + 1);
}

void ReadSheetSize(TJGdata& d, const Line& l) {
  d.ZumenXsize = l.Real(1);
  d.ZumenYsize = l.Real(2);
}

void ReadStyleWidths(TJGdata& d, const Line& l) {
  for (int k = 1; k <= 10; ++k) d.Mojisyu[static_cast<size_t>(k)].MjsW = l.Real(k);
}

void ReadStyleHeights(TJGdata& d, const Line& l) {
  for (int k = 1; k <= 10; ++k) d.Mojisyu[static_cast<size_t>(k)].MjsH = l.Real(k);
}

void ReadStyleSpacings(TJGdata& d, const Line& l) {
  for (int k = 1; k <= 10; ++k) d.Mojisyu[static_cast<size_t>(k)].MjsD = l.Real(k);
}

void ReadStyleColours(TJGdata& d, const Line& l) {
  for (int k = 1; k <= 10; ++k) d.Mojisyu[static_cast<size_t>(k)].MjsC = l.Int(k);
}

void ReadZusun(TJGdata& d, const Line&) { d.Zusun = true; }

void ReadArea(TJGdata& d, const Line& l) {
  d.AreaX1 = l.Real(1);
  d.AreaY1 = l.Real(2);
  d.AreaX2 = l.Real(3);
  d.AreaY2 = l.Real(4);
}

// Values beyond the 356 elements of RGB are ignored.
void ReadRgb(TJGdata& d, const Line& l) {
  for (int i = 1; i < l.n && static_cast<size_t>(i - 1) < d.RGB.size(); ++i) {
    d.RGB[static_cast<size_t>(i - 1)] = l.Int(i);
  }
}

// --- Attribute lines (rows 12 to 23).

// A name is the rest of t0 and every further token, each after one space.
std::u16string NameOf(const Line& l) {
  std::u16string name(TailOf(l.t(0), 3));
  for (int i = 1; i < l.n; ++i) {
    name += u' ';
    name += l.t(i);
  }
  return name;
}

void ReadGroupName(TJGdata& d, const Line& l) { StoreAt(d.LGrpName, d.w_LGrp, NameOf(l)); }

void ReadLayerName(TJGdata& d, const Line& l) {
  StoreAt(d.LayName, int64_t{d.w_LGrp} * 16 + d.w_Lay, NameOf(l));
}

void ReadGroup(TJGdata& d, const Line& l) {
  const int32_t v = HexDigitAt(l.t(0), 2);
  if (d.w_FlgLGrp) {
    d.CurLGrp = v;
    d.w_FlgLGrp = false;
  }
  d.w_LGrp = v;
  if (l.n >= 2) StoreAt(d.LGrpStat, v, l.Int(1));
  d.w_CrvFl = false;
}

void ReadLayer(TJGdata& d, const Line& l) {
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

void ReadColour(TJGdata& d, const Line& l) {
  const int32_t v = StrToIntZero(TailOf(l.t(0), 2));
  TakeFirst(d.w_FlgCol, d.CurCol, d.w_Col, v);
  d.w_CrvFl = false;
  if (v == 10 && l.n >= 2) d.w_SlCol = l.Int(1);
}

void ReadLineType(TJGdata& d, const Line& l) {
  TakeFirst(d.w_FlgLtp, d.CurLtp, d.w_Ltp, StrToIntZero(TailOf(l.t(0), 2)));
  d.w_CrvFl = false;
}

void ReadWidth(TJGdata& d, const Line& l) {
  TakeFirst(d.w_FlgWid, d.CurWid, d.w_Wid, StrToIntZero(TailOf(l.t(0), 2)));
  d.w_CrvFl = false;
  d.WidF = true;
}

void ReadFont(TJGdata& d, const Line& l) {
  std::u16string_view s = TailOf(l.t(0), 3);
  if (d.CurFont.empty()) d.CurFont.assign(s);
  d.w_Font.assign(s);
  d.w_CrvFl = false;
}

void ReadTextStyle(TJGdata& d, const Line& l) {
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
void ReadTextCode(TJGdata& d, const Line& l) {
  std::u16string_view t0 = l.t(0);
  int32_t v = 0;
  if (t0.size() > 2 && t0[2] >= u'0' && t0[2] <= u'8') v = t0[2] - u'0';
  d.w_Mbs = v;
  d.w_CrvFl = false;
}

void ReadAttrBit(TJGdata& d, const Line& l) {
  const int32_t bit = int32_t{1} << (l.t(0)[1] - u'1');
  d.w_Attr |= bit;
}

void ReadPointColour(TJGdata& d, const Line& l) {
  d.w_PtCol = StrToIntZero(TailOf(l.t(0), 2));
  d.w_CrvFl = false;
}

// --- Groups (rows 24 to 26).

void BeginPolyline(TJGdata& d, const Line&) {
  ++d.w_CrvNo;
  d.w_CrvFl = true;
  d.w_DimFl = false;
}

void BeginDimension(TJGdata& d, const Line&) {
  d.w_DimFl = true;
  d.w_CrvFl = false;
}

void EndGroup(TJGdata& d, const Line&) {
  d.w_CrvFl = false;
  d.w_DimFl = false;
}

// --- Indicated points (rows 27 and 28).

// "hp", the number and an optional suffix; the last suffix found in the order "-", "ln", "ci",
// "ch" names how the point was indicated.
void ReadIndicatedPoint(TJGdata& d, const Line& l) {
  static constexpr std::u16string_view kSuffixes[] = {u"-", u"ln", u"ci", u"ch"};
  std::u16string_view t0 = l.t(0);
  int32_t kind = 0;
  std::u16string_view s = TailOf(t0, 2);
  for (int32_t k = 0; k < 4; ++k) {
    const size_t p = t0.find(kSuffixes[k]);
    if (p == std::u16string_view::npos) continue;
    s = p >= 2 ? t0.substr(2, p - 2) : std::u16string_view();
    kind = k + 1;
  }
  const int32_t number = StrToIntZero(s);
  if (number < 1 || number > 99 || static_cast<size_t>(number) >= d.IPoints.size()) return;
  d.IPoints[static_cast<size_t>(number)] = TJwwIndPoint{true, l.Real(1), l.Real(2), kind};
  ++d.IPointN;
}

void ReadPointNumber(TJGdata& d, const Line& l) {
  static constexpr std::u16string_view kSuffixes[] = {u"ln", u"ci", u"ch"};
  std::u16string_view t0 = l.t(0);
  size_t e = t0.size();
  for (std::u16string_view suffix : kSuffixes) {
    const size_t p = t0.find(suffix);
    if (p != std::u16string_view::npos && p >= 3) e = p - 3;
  }
  d.w_IPNo = StrToIntZero(TailOf(t0, 3).substr(0, e));
}

// --- Entities (rows 29 to 42).

void StoreCircle(TJGdata& d, const Line& l) {
  TJwwEntCircle& c = NewRecord(d, kEntCirc, d.EntCircN, d.EntCirc);
  c.cx = l.Real(1);
  c.cy = l.Real(2);
  c.cr = l.Real(3);
  AfterEntity(d);
}

void StoreArc(TJGdata& d, const Line& l) {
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
int32_t TextKind(std::u16string_view t0) {
  static constexpr std::u16string_view kKinds[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                   u"cp", u"ct", u"ck", u"cz", u"c2"};
  for (int32_t k = 0; k < 10; ++k) {
    if (t0 == kKinds[k]) return k;
  }
  return 0;
}

// A text takes the size and colour of its style No1..No10, or of the free style otherwise.
void FillText(const TJGdata& d, TJwwEntText& t, int32_t kind, const Line& l) {
  t.no = kind;
  d.SetTextStyle(t);
  t.x1 = l.Real(1);
  t.y1 = l.Real(2);
  t.x2 = l.Real(3);
  t.y2 = l.Real(4);
  t.fo = d.w_Font;
  t.st.assign(l.t(5));
}

// Inside a "msg" group the "cs" text completes a dimension with the line read before it.
void StoreText(TJGdata& d, const Line& l) {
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

void StorePoint(TJGdata& d, const Line& l) {
  TJwwEntPnt& p = NewRecord(d, kEntPnt, d.EntPntN, d.EntPnt);
  p.px = l.Real(1);
  p.py = l.Real(2);
  p.att.Col = d.w_PtCol;
  AfterEntity(d);
}

void StoreMarker(TJGdata& d, const Line& l) {
  TJwwEntMark& m = NewRecord(d, kEntMark, d.EntMarkN, d.EntMark);
  m.px = l.Real(1);
  m.py = l.Real(2);
  m.att.Col = d.w_PtCol;
  m.bai = l.Real(3);
  m.ang = l.Real(4);
  m.cod = l.Int(5);
  AfterEntity(d);
}

void StoreBlock(TJGdata& d, const Line& l) {
  TJwwEntBlk& b = NewRecord(d, kEntBlk, d.EntBlkN, d.EntBlk);
  b.px = l.Real(1);
  b.py = l.Real(2);
  b.nam.assign(l.t(3));
  AfterEntity(d);
}

struct Point {
  double x;
  double y;
};

bool Coincide(Point a, Point b) {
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

void StoreSolid2(TJGdata& d, const Line& l) {
  AddSolid2(d, {l.Real(1), l.Real(2)}, {l.Real(3), l.Real(4)});
  AfterEntity(d);
}

// A three-point solid with two coinciding neighbours is a two-point one.
void StoreSolid3(TJGdata& d, const Line& l) {
  const Point p1{l.Real(1), l.Real(2)}, p2{l.Real(3), l.Real(4)}, p3{l.Real(5), l.Real(6)};
  if (Coincide(p1, p2)) {
    AddSolid2(d, p1, p3);
  } else if (Coincide(p2, p3)) {
    AddSolid2(d, p1, p2);
  } else {
    AddSolid3(d, p1, p2, p3);
  }
  AfterEntity(d);
}

// A four-point solid drops repeated corners: the first rule that holds decides its form.
void StoreSolid4(TJGdata& d, const Line& l) {
  const Point p1{l.Real(1), l.Real(2)}, p2{l.Real(3), l.Real(4)}, p3{l.Real(5), l.Real(6)},
      p4{l.Real(7), l.Real(8)};
  if (Coincide(p1, p2) && Coincide(p1, p3)) {
    AddSolid2(d, p1, p4);
  } else if (Coincide(p2, p3) && Coincide(p2, p4)) {
    AddSolid2(d, p1, p2);
  } else if (Coincide(p1, p2) && Coincide(p3, p4)) {
    AddSolid2(d, p1, p3);
  } else if (Coincide(p4, p1) || Coincide(p4, p2) || Coincide(p4, p3)) {
    AddSolid3(d, p1, p2, p3);
  } else if (Coincide(p3, p1) || Coincide(p3, p2)) {
    AddSolid3(d, p1, p2, p4);
  } else if (Coincide(p2, p1)) {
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

template <class T>
void FillArcSolid(const TJGdata& d, T& s, const Line& l) {
  s.Color = d.w_SlCol;
  s.cx = l.Real(1);
  s.cy = l.Real(2);
  s.cr = l.Real(3);
  s.he = l.Real(4);
  s.ka = l.Real(5);
  s.sa = l.Real(6);
  s.da = l.Real(7);
}

void StoreSolidC(TJGdata& d, const Line& l) {
  TJwwEntSldC& s = NewRecord(d, kEntSldC, d.EntSldCN, d.EntSldC);
  FillArcSolid(d, s, l);
  s.fl = l.Int(8);
  AfterEntity(d);
}

void StoreSolidE(TJGdata& d, const Line& l) {
  TJwwEntSldC& s = NewRecord(d, kEntSldE, d.EntSldEN, d.EntSldE);
  FillArcSolid(d, s, l);
  s.fl = l.Int(8);
  AfterEntity(d);
}

void StoreSolidO(TJGdata& d, const Line& l) {
  TJwwEntSldD& s = NewRecord(d, kEntSldO, d.EntSldON, d.EntSldO);
  FillArcSolid(d, s, l);
  s.ri = l.Real(8);
  AfterEntity(d);
}

void StoreSolidG(TJGdata& d, const Line& l) {
  TJwwEntSldD& s = NewRecord(d, kEntSldG, d.EntSldGN, d.EntSldG);
  FillArcSolid(d, s, l);
  s.ri = l.Real(8);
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

void StoreLine(TJGdata& d, const Line& l) {
  StoreLineOf(d, l.Real(0), l.Real(1), l.Real(2), l.Real(3));
}

// The line that fills most of a large selection: four plain decimals separated by blanks, read
// straight from its bytes. The tokens are what splitting would give (no blank before the first
// or after the last, nothing but digits, signs and stops in them), the first unit of the first
// token starts no keyword, so the table would hand the line to StoreLine; PlainDecimal gives the
// values TokenReal would. False, with nothing stored, for any other line.
bool StoreFourDecimals(TJGdata& d, std::string_view bytes) {
  double v[4];
  size_t at = 0;
  const size_t n = bytes.size();
  for (int k = 0; k < 4; ++k) {
    if (k > 0) {
      const size_t blanks = at;
      while (at < n && (bytes[at] == ' ' || bytes[at] == '\t')) ++at;
      if (at == blanks) return false;
    }
    // The token runs to the next blank; the decimal must fill it.
    size_t length = 0;
    if (!PlainDecimalAt(bytes.substr(at), length, v[k])) return false;
    at += length;
    if (at < n && bytes[at] != ' ' && bytes[at] != '\t') return false;
  }
  if (at != n) return false;
  StoreLineOf(d, v[0], v[1], v[2], v[3]);
  return true;
}

// --- The keyword table.

enum class Match : uint8_t { Is, Begins, Contains, AnyKeyword };
enum class Needs : uint8_t { Any, Exactly, AtLeast };

struct Row {
  std::u16string_view keyword;
  Match match;
  Needs needs;
  int count;
  void (*apply)(TJGdata&, const Line&);
};

// Tried from the top; the first row whose keyword and token count fit takes the line. A line
// that fails a row's count goes on to the later rows; a line that no row takes is skipped.
constexpr Row kRows[] = {
    {u"file=", Match::Contains, Needs::Any, 0, ReadFileName},
    {u"hk", Match::Is, Needs::AtLeast, 2, ReadAxisAngle},
    {u"hs", Match::Is, Needs::AtLeast, 17, ReadScales},
    {u"hzs", Match::Is, Needs::AtLeast, 3, ReadSheetSize},
    {u"hcw", Match::Is, Needs::AtLeast, 11, ReadStyleWidths},
    {u"hch", Match::Is, Needs::AtLeast, 11, ReadStyleHeights},
    {u"hcd", Match::Is, Needs::AtLeast, 11, ReadStyleSpacings},
    {u"hcc", Match::Is, Needs::AtLeast, 11, ReadStyleColours},
    {u"bz", Match::Is, Needs::Any, 0, ReadZusun},
    {u"hn", Match::Is, Needs::AtLeast, 5, ReadArea},
    {u"hrgb", Match::Is, Needs::AtLeast, 9, ReadRgb},
    {u"lgn", Match::Begins, Needs::Any, 0, ReadGroupName},
    {u"lyn", Match::Begins, Needs::Any, 0, ReadLayerName},
    {u"lg", Match::Begins, Needs::Any, 0, ReadGroup},
    {u"ly", Match::Begins, Needs::Any, 0, ReadLayer},
    {u"lc", Match::Begins, Needs::Any, 0, ReadColour},
    {u"lt", Match::Begins, Needs::Any, 0, ReadLineType},
    {u"lw", Match::Begins, Needs::Any, 0, ReadWidth},
    {u"cn$", Match::Begins, Needs::Any, 0, ReadFont},
    {u"cn", Match::Begins, Needs::Any, 0, ReadTextStyle},
    {u"cc", Match::Begins, Needs::Any, 0, ReadTextCode},
    {u"z1", Match::Is, Needs::Any, 0, ReadAttrBit},
    {u"z2", Match::Is, Needs::Any, 0, ReadAttrBit},
    {u"z3", Match::Is, Needs::Any, 0, ReadAttrBit},
    {u"z4", Match::Is, Needs::Any, 0, ReadAttrBit},
    {u"z5", Match::Is, Needs::Any, 0, ReadAttrBit},
    {u"pn", Match::Begins, Needs::Any, 0, ReadPointColour},
    {u"pl", Match::Is, Needs::Any, 0, BeginPolyline},
    {u"msg", Match::Is, Needs::Any, 0, BeginDimension},
    {u"#", Match::Is, Needs::Any, 0, EndGroup},
    {u"hp", Match::Begins, Needs::AtLeast, 3, ReadIndicatedPoint},
    {u"hhp", Match::Begins, Needs::Any, 0, ReadPointNumber},
    {u"ci", Match::Is, Needs::Exactly, 4, StoreCircle},
    {u"ci", Match::Is, Needs::AtLeast, 8, StoreArc},
    {u"ch", Match::Is, Needs::AtLeast, 6, StoreText},
    {u"cv", Match::Is, Needs::AtLeast, 6, StoreText},
    {u"cs", Match::Is, Needs::AtLeast, 6, StoreText},
    {u"cr", Match::Is, Needs::AtLeast, 6, StoreText},
    {u"co", Match::Is, Needs::AtLeast, 6, StoreText},
    {u"cp", Match::Is, Needs::AtLeast, 6, StoreText},
    {u"ct", Match::Is, Needs::AtLeast, 6, StoreText},
    {u"ck", Match::Is, Needs::AtLeast, 6, StoreText},
    {u"cz", Match::Is, Needs::AtLeast, 6, StoreText},
    {u"c2", Match::Is, Needs::AtLeast, 6, StoreText},
    {u"pt", Match::Is, Needs::Exactly, 3, StorePoint},
    {u"pt", Match::Is, Needs::AtLeast, 6, StoreMarker},
    {u"BL", Match::Is, Needs::AtLeast, 4, StoreBlock},
    {u"sl", Match::Is, Needs::Exactly, 5, StoreSolid2},
    {u"sl", Match::Is, Needs::Exactly, 7, StoreSolid3},
    {u"sl", Match::Is, Needs::AtLeast, 9, StoreSolid4},
    {u"sc", Match::Is, Needs::AtLeast, 9, StoreSolidC},
    {u"se", Match::Is, Needs::AtLeast, 9, StoreSolidE},
    {u"so", Match::Is, Needs::AtLeast, 9, StoreSolidO},
    {u"sg", Match::Is, Needs::AtLeast, 9, StoreSolidG},
    {u"", Match::AnyKeyword, Needs::Exactly, 4, StoreLine},
};

bool KeywordFits(const Row& row, std::u16string_view t0) {
  switch (row.match) {
    case Match::Is:
      return t0 == row.keyword;
    case Match::Begins:
      return t0.substr(0, row.keyword.size()) == row.keyword;
    case Match::Contains:
      return t0.find(row.keyword) != std::u16string_view::npos;
    case Match::AnyKeyword:
      return true;
  }
  return false;
}

bool CountFits(const Row& row, int n) {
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

// For each first unit of t0 below 0x80, the rows whose keyword test can hold, in table order:
// the "is" and "begins" rows whose keyword starts with that unit and the rows that test no
// first unit. A four-number line so meets two rows instead of the whole table.
struct RowIndex {
  static constexpr size_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);
  uint8_t rows[128][kRowCount];
  uint8_t counts[128];
  uint8_t otherRows[kRowCount];  // for a first unit at or above 0x80
  uint8_t otherCount;

  constexpr RowIndex() : rows{}, counts{}, otherRows{}, otherCount(0) {
    for (size_t r = 0; r < kRowCount; ++r) {
      const bool testsFirst = kRows[r].match == Match::Is || kRows[r].match == Match::Begins;
      for (size_t c = 0; c < 128; ++c) {
        if (!testsFirst || kRows[r].keyword[0] == c) rows[c][counts[c]++] = static_cast<uint8_t>(r);
      }
      if (!testsFirst) otherRows[otherCount++] = static_cast<uint8_t>(r);
    }
  }
};

constexpr RowIndex kRowIndex{};

}  // namespace

void TJGdata::ParseTempLine(std::u16string_view line) {
  thread_local TempLineTokens tokens;
  tokens.Split(line);
  const std::u16string_view t0 = tokens[0];
  if (t0.empty()) return;
  const Line l{tokens, tokens.Count()};
  const bool ascii = t0[0] < 128;
  const uint8_t* rows = ascii ? kRowIndex.rows[t0[0]] : kRowIndex.otherRows;
  const size_t count = ascii ? kRowIndex.counts[t0[0]] : kRowIndex.otherCount;
  for (size_t k = 0; k < count; ++k) {
    const Row& row = kRows[rows[k]];
    if (KeywordFits(row, t0) && CountFits(row, l.n)) {
      row.apply(*this, l);
      return;
    }
  }
}

namespace {

// Parses the whole content of an exchange file; false when its encoding rejects its bytes. The
// lines are decoded one at a time as they are parsed, and the lines of plain bytes only when the
// fast reading of four decimals does not take them.
bool ParseTempBytes(TJGdata& d, std::string_view content) {
  TempTextLines lines;
  if (!lines.Open(content)) return false;
  if (lines.Encoding() == TextEncoding::Utf8) d.MojiCode = true;
  // Most lines of a large selection are lines: room for one per line of the file spares the
  // arrays their copies while they grow. Their lengths still grow in steps of 1000, and room
  // never used is never touched.
  const size_t lineBound = lines.LineCountBound();
  d.EntNo.reserve(d.EntNo.size() + lineBound);
  d.EntLine.reserve(d.EntLine.size() + lineBound);
  std::string_view bytes;
  std::u16string_view line;
  std::u16string widened;
  bool ascii = false;
  while (lines.NextLine(bytes, line, ascii)) {
    if (!ascii) {
      d.ParseTempLine(line);
    } else if (!StoreFourDecimals(d, bytes)) {
      widened.resize(bytes.size());
      for (size_t i = 0; i < bytes.size(); ++i) widened[i] = static_cast<char16_t>(bytes[i]);
      d.ParseTempLine(widened);
    }
  }
  return true;
}

}  // namespace

// The file is read whole and parsed where it was read, without a copy.
bool TJGdata::OpenTempFile(const std::u16string& fn) {
  FileResult result;
  return OpenTempFile(fn, result);
}

bool TJGdata::OpenTempFile(const std::u16string& fn, FileResult& result) {
  MojiCode = false;
  if (fn.empty()) {
    result = FileResult::Failed(u"no file name", true);
    return false;
  }
  bool parsed = false;
  result = ReadFileBytes(
      fn, [this, &parsed](std::string_view content) { parsed = ParseTempBytes(*this, content); });
  if (result && !parsed) result = FileResult::Failed(u"its bytes are not text in its encoding");
  return result.ok;
}

}  // namespace dimline
