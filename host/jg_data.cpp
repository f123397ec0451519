#include "host/jg_data.h"

#include <utility>

#include "host/draw_rules.h"
#include "host/entity_array.h"
#include "host/entity_kinds.h"
#include "host/jg_internals.h"

namespace dimline {

// The writer records this font as already sent until the first font command, so that a run that
// never names a font sends none; the space is U+0020 and the letters are full-width.
const std::u16string_view kDefaultFont = u"<ＭＳ ゴシック>";

namespace {

// Releases the storage as well as the elements, so that an emptied array holds no memory.
template <class Array>
void Release(Array& v) {
  Array().swap(v);
}

void Release(detail::LineBuffer& lines) { lines.Release(); }

}  // namespace

TJGdata::TJGdata() { DataInit(); }

TJGdata::~TJGdata() { DataFree(); }

// The tables have their fixed lengths again; should their memory be refused, after DataFree, the
// refusal is kept as for a command.
void TJGdata::DataInit() {
  t_Refused = false;
  t_DroppedN = 0;
  t_Resending = TJwwNotSent{};
  t_UnreadLines.clear();
  MojiCode = false;
  Zusun = false;
  WidF = false;
  Jikukaku = 0;
  ZumenFile.clear();
  CurFont.clear();
  LGrpScale.fill(1.0);
  ZumenXsize = 1189.0;
  ZumenYsize = 841.0;
  Mojisyu.fill(TJwwMojisyu{});
  AreaX1 = 0;
  AreaY1 = 0;
  AreaX2 = 0;
  AreaY2 = 0;
  CurLGrp = 0;
  CurLay = 0;
  CurWid = 0;
  CurCol = 1;
  CurLtp = 1;
  CurMjs = 1;
  CurMjsC = 1;
  CurMjsW = 2.0;
  CurMjsH = 2.0;
  CurMjsD = 0;
  detail::Guarded(*this, [&] {
    LGrpStat.assign(16, 0);
    LGrpName.assign(16, std::u16string());
    LayStat.assign(256, 0);
    LayName.assign(256, std::u16string());
    IPoints.assign(100, TJwwIndPoint{});
  });
  IPointN = 0;

  // The writer's record of what is in force starts as S_Init leaves it; the reader's group
  // state and the attribute bits start empty.
  S_Init();
  w_IPNo = 0;
  w_Attr = 0;
  w_CrvNo = 0;
  w_CrvFl = false;
  w_DimFl = false;

  // The dimension line waiting for its text runs one unit along the x axis.
  EntSunLine = TJwwEntLine{};
  EntSunLine.x2 = 1.0;

  EntN = 0;
  ForEachEntityKind(*this, [](EntKind, const char*, int32_t& count, auto&) { count = 0; });
  t_MemN = 0;
  t_PLineN = 0;
  ReleaseEntities();
  aCol = 0;
  aSCol = 0;
}

// The order list, the fifteen entity arrays, the output buffer and the polyline collection.
void TJGdata::ReleaseEntities() {
  Release(EntNo);
  ForEachEntityKind(*this, [](EntKind, const char*, int32_t&, auto& records) { Release(records); });
  Release(t_Mem);
  Release(t_PLine);
  Release(t_NotSent);
  Release(t_UnreadLines);
}

// Each count goes with its array, so that no count names records that are gone.
void TJGdata::DataFree() {
  Release(LGrpStat);
  Release(LGrpName);
  Release(LayStat);
  Release(LayName);
  Release(IPoints);
  IPointN = 0;
  ReleaseEntities();
  EntN = 0;
  ForEachEntityKind(*this, [](EntKind, const char*, int32_t& count, auto&) { count = 0; });
  t_MemN = 0;
  t_PLineN = 0;
}

// The order list grows as the entity arrays do (host/entity_array.h); the vector's own capacity
// growth keeps the reallocations few, so reading stays linear in the file.
void TJGdata::SetEntNo(int32_t a_yn, int32_t a_no) {
  detail::Guarded(*this, [&] {
    detail::AppendRecord(EntNo, EntN) = TJwwEntNo{a_yn, a_no};
    ++EntN;
  });
}

void TJGdata::SetEntAttr(TJwwEntAttr& at) const {
  at.IPNo = w_IPNo;
  at.LGrp = w_LGrp;
  at.Lay = w_Lay;
  at.Col = w_Col;
  at.Ltp = w_Ltp;
  at.Wid = w_Wid;
  at.Attr = w_Attr;
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) { a1 = a2; }

void TJGdata::SetTextStyle(TJwwEntText& t) const {
  t.cc = w_Mbs;
  t.cn = w_Mjs;
  if (const TJwwMojisyu* style = NumberedStyle(Mojisyu, t.cn)) {
    t.mw = style->MjsW;
    t.mh = style->MjsH;
    t.md = style->MjsD;
    t.att.Col = style->MjsC;
  } else {
    t.mw = w_MjsW;
    t.mh = w_MjsH;
    t.md = w_MjsD;
    t.att.Col = w_MjsC;
  }
}

void TJGdata::ResolveTextStyle(int32_t& mjs, double& mw, double& mh, double& md,
                               int32_t& col) const {
  if (mjs >= 0 && mjs <= 10) return;
  mjs = CurMjs;
  if (mjs != 0) return;
  mw = CurMjsW;
  mh = CurMjsH;
  md = CurMjsD;
  col = CurMjsC;
}

}  // namespace dimline
