// Re-sending read entities: each entity with the attribute commands that reproduce its own layer,
// pen, style and attribute lines, or with some of them replaced by the caller's override
// arguments; the whole selection in reading order, optionally with polyline groups kept together.
//
// Override arguments: a layer group or layer outside 0..15, and -1 for colour, line type, width,
// text colour and "cc" code, mean "the entity's own value"; any other value replaces it. The fill
// colour argument is used only when the colour argument is 10.
#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/draw_rules.h"
#include "host/entity_kinds.h"
#include "host/jg_data.h"
#include "host/jg_internals.h"
#include "util/keyboard.h"
#include "util/refusal.h"

namespace dimline {
namespace {

int32_t Own(int32_t arg, int32_t own) { return arg == -1 ? own : arg; }
int32_t OwnLayer(int32_t arg, int32_t own) { return (arg >= 0 && arg <= 15) ? arg : own; }

// Names the entity being re-sent, kind and index, in what its commands enter as not sent, while
// it is; the position S_EntAll gives it stays.
class Resending {
 public:
  Resending(TJGdata& d, int32_t yn, int32_t no)
      : named_(detail::TJGdataAccess::Resending(d)), before_(named_) {
    named_.yn = yn;
    named_.no = no;
  }
  ~Resending() { named_ = before_; }
  Resending(const Resending&) = delete;
  Resending& operator=(const Resending&) = delete;

 private:
  TJwwNotSent& named_;
  const TJwwNotSent before_;
};

// Pen and layer steps that every single-entity operation shares.
struct Resender {
  TJGdata& d;

  void Layers(const TJwwEntAttr& att, int32_t lgrp, int32_t lay) const {
    d.S_LGrp(OwnLayer(lgrp, att.LGrp));
    d.S_Lay(OwnLayer(lay, att.Lay));
  }

  void Pen(const TJwwEntAttr& att, int32_t col, int32_t ltp, int32_t wid) const {
    d.S_Col(Own(col, att.Col), 0);
    d.S_Ltp(Own(ltp, att.Ltp), 0);
    d.S_Wid(Own(wid, att.Wid));
  }

  // With a text colour the text becomes a free style of its own size in that colour.
  void TextStyle(const TJwwEntText& t, int32_t textCol, int32_t cc) const {
    if (textCol == -1) {
      d.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    } else {
      d.S_Mjs(0, t.mw, t.mh, t.md, textCol, 0);
    }
    d.S_Mbs(Own(cc, t.cc));
    d.S_Font(t.fo);
  }

  // A solid of colour 10 carries its own RGB fill colour (HasOwnFill); an override colour of 10
  // fills with the fill-colour argument.
  void Fill(const TJwwEntAttr& att, int32_t color, int32_t col, int32_t fill) const {
    if (col == -1) {
      if (HasOwnFill(att)) {
        d.S_SCol(color);
      } else {
        d.S_Col(att.Col, 0);
      }
    } else if (col == kOwnFillColour) {
      d.S_SCol(fill);
    } else {
      d.S_Col(col, 0);
    }
  }
};

}  // namespace

void TJGdata::S_EntLine(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntLine& e = EntLine[static_cast<size_t>(i)];
  const Resending named(*this, kEntLine, i);
  const Resender r{*this};
  r.Layers(e.att, a1, a2);
  r.Pen(e.att, a3, a4, a5);
  S_Attr(e.att.Attr);
  S_Line(e.x1, e.y1, e.x2, e.y2);
}

// j is the position in EntNo of the entity the caller sends next minus one; cn is the group whose
// "pl" is out and whose "#" is still to come (0 for none). The group stays open while the entity
// at j + 1 is a line of the same group.
void TJGdata::S_EntLine(int32_t i, int32_t j, int32_t& cn, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4, int32_t a5) {
  const TJwwEntLine& e = EntLine[static_cast<size_t>(i)];
  const Resending named(*this, kEntLine, i);
  const Resender r{*this};
  r.Layers(e.att, a1, a2);
  r.Pen(e.att, a3, a4, a5);
  if (e.CrvNo > 0 && e.CrvNo != cn) {
    S_PLineStart();
    cn = e.CrvNo;
  }
  S_Attr(e.att.Attr);
  S_Line(e.x1, e.y1, e.x2, e.y2);
  // A position below 0 names no entity; it closes the group like a position past the end.
  const int64_t next = static_cast<int64_t>(j) + 1;
  if (next >= 0 && next <= static_cast<int64_t>(EntN) - 1 && cn > 0) {
    const TJwwEntNo& en = EntNo[static_cast<size_t>(next)];
    if (en.yn == kEntLine && EntLine[static_cast<size_t>(en.no)].CrvNo == cn) return;
  }
  if (cn > 0) S_PLineEnd();
  cn = 0;
}

void TJGdata::S_EntCircle(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntCircle& e = EntCirc[static_cast<size_t>(i)];
  const Resending named(*this, kEntCirc, i);
  const Resender r{*this};
  r.Layers(e.att, a1, a2);
  r.Pen(e.att, a3, a4, a5);
  S_Attr(e.att.Attr);
  S_Circle(e.cx, e.cy, e.cr);
}

void TJGdata::S_EntArc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntArc& e = EntArc[static_cast<size_t>(i)];
  const Resending named(*this, kEntArc, i);
  const Resender r{*this};
  r.Layers(e.att, a1, a2);
  r.Pen(e.att, a3, a4, a5);
  S_Attr(e.att.Attr);
  S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void TJGdata::S_EntTen(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
  const TJwwEntPnt& e = EntPnt[static_cast<size_t>(i)];
  const Resending named(*this, kEntPnt, i);
  const Resender r{*this};
  r.Layers(e.att, a1, a2);
  S_PCol(Own(a3, e.att.Col), 0);
  S_Wid(Own(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Ten(e.px, e.py);
}

void TJGdata::S_EntMark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
  const TJwwEntMark& e = EntMark[static_cast<size_t>(i)];
  const Resending named(*this, kEntMark, i);
  const Resender r{*this};
  r.Layers(e.att, a1, a2);
  S_PCol(Own(a3, e.att.Col), 0);
  S_Wid(Own(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

void TJGdata::S_EntText(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  const TJwwEntText& e = EntText[static_cast<size_t>(i)];
  const Resending named(*this, kEntText, i);
  const Resender r{*this};
  r.Layers(e.att, a1, a2);
  r.TextStyle(e, a3, a4);
  S_Attr(e.att.Attr);
  S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}

// Layers and attribute lines come from the dimension as a whole, the pen from its line, the style
// from its text.
void TJGdata::S_EntDim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                       int32_t a6, int32_t a7) {
  const TJwwEntDim& e = EntDim[static_cast<size_t>(i)];
  const Resending named(*this, kEntDim, i);
  const Resender r{*this};
  r.Layers(e.att, a1, a2);
  r.Pen(e.lin.att, a3, a4, a5);
  r.TextStyle(e.txt, a6, a7);
  S_Attr(e.att.Attr);
  S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2, e.txt.st);
}

void TJGdata::S_EntSolid2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntSld2& e = EntSld2[static_cast<size_t>(i)];
  const Resending named(*this, kEntSld2, i);
  const Resender r{*this};
  r.Layers(e.att, a1, a2);
  r.Fill(e.att, e.Color, a3, a4);
  S_Wid(Own(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Solid2(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::S_EntSolid3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  const TJwwEntSld3& e = EntSld3[static_cast<size_t>(i)];
  const Resending named(*this, kEntSld3, i);
  const Resender r{*this};
  r.Layers(e.att, a1, a2);
  r.Fill(e.att, e.Color, a3, a4);
  S_Attr(e.att.Attr);
  S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}

void TJGdata::S_EntSolid4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  const TJwwEntSld4& e = EntSld4[static_cast<size_t>(i)];
  const Resending named(*this, kEntSld4, i);
  const Resender r{*this};
  r.Layers(e.att, a1, a2);
  r.Fill(e.att, e.Color, a3, a4);
  S_Attr(e.att.Attr);
  S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

void TJGdata::S_EntSolidC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  const TJwwEntSldC& e = EntSldC[static_cast<size_t>(i)];
  const Resending named(*this, kEntSldC, i);
  const Resender r{*this};
  r.Layers(e.att, a1, a2);
  r.Fill(e.att, e.Color, a3, a4);
  S_Attr(e.att.Attr);
  S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSolidD(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntSldC& e = EntSldE[static_cast<size_t>(i)];
  const Resending named(*this, kEntSldE, i);
  const Resender r{*this};
  r.Layers(e.att, a1, a2);
  r.Fill(e.att, e.Color, a3, a4);
  S_Wid(Own(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSolidO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  const TJwwEntSldD& e = EntSldO[static_cast<size_t>(i)];
  const Resending named(*this, kEntSldO, i);
  const Resender r{*this};
  r.Layers(e.att, a1, a2);
  r.Fill(e.att, e.Color, a3, a4);
  S_Attr(e.att.Attr);
  S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

void TJGdata::S_EntSolidG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  const TJwwEntSldD& e = EntSldG[static_cast<size_t>(i)];
  const Resending named(*this, kEntSldG, i);
  const Resender r{*this};
  r.Layers(e.att, a1, a2);
  r.Fill(e.att, e.Color, a3, a4);
  S_Attr(e.att.Attr);
  S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

namespace {

struct Overrides {
  int32_t lgrp, lay, col, ltp, wid, textCol, cc, fill;
};

// Sends one stored record as S_EntAll does, by the kind of its entry in the order list: the two
// kinds of each circular solid share a record. Blocks send nothing.
struct EntitySender {
  TJGdata& d;
  const TJwwEntNo& en;
  const Overrides& o;

  void operator()(const TJwwEntLine&) const {
    d.S_EntLine(en.no, o.lgrp, o.lay, o.col, o.ltp, o.wid);
  }
  void operator()(const TJwwEntCircle&) const {
    d.S_EntCircle(en.no, o.lgrp, o.lay, o.col, o.ltp, o.wid);
  }
  void operator()(const TJwwEntArc&) const {
    d.S_EntArc(en.no, o.lgrp, o.lay, o.col, o.ltp, o.wid);
  }
  void operator()(const TJwwEntText&) const { d.S_EntText(en.no, o.lgrp, o.lay, o.textCol, o.cc); }
  void operator()(const TJwwEntPnt&) const { d.S_EntTen(en.no, o.lgrp, o.lay, o.col, o.wid); }
  void operator()(const TJwwEntMark&) const { d.S_EntMark(en.no, o.lgrp, o.lay, o.col, o.wid); }
  void operator()(const TJwwEntDim&) const {
    d.S_EntDim(en.no, o.lgrp, o.lay, o.col, o.ltp, o.wid, o.textCol, o.cc);
  }
  void operator()(const TJwwEntBlk&) const {}
  void operator()(const TJwwEntSld2&) const {
    d.S_EntSolid2(en.no, o.lgrp, o.lay, o.col, o.fill, o.wid);
  }
  void operator()(const TJwwEntSld3&) const { d.S_EntSolid3(en.no, o.lgrp, o.lay, o.col, o.fill); }
  void operator()(const TJwwEntSld4&) const { d.S_EntSolid4(en.no, o.lgrp, o.lay, o.col, o.fill); }
  void operator()(const TJwwEntSldC&) const {
    if (en.yn == kEntSldE) {
      d.S_EntSolidD(en.no, o.lgrp, o.lay, o.col, o.fill, o.wid);
    } else {
      d.S_EntSolidC(en.no, o.lgrp, o.lay, o.col, o.fill);
    }
  }
  void operator()(const TJwwEntSldD&) const {
    if (en.yn == kEntSldG) {
      d.S_EntSolidG(en.no, o.lgrp, o.lay, o.col, o.fill);
    } else {
      d.S_EntSolidO(en.no, o.lgrp, o.lay, o.col, o.fill);
    }
  }
};

// 1 for an entry that no command sends (a block, or no record of the fifteen kinds), 0 for one
// sent to its command, which may still drop it.
int32_t SendEntity(TJGdata& d, const TJwwEntNo& en, const Overrides& o) {
  if (en.yn == kEntBlk) {
    const Resending named(d, en.yn, en.no);
    detail::TJGdataAccess::NoteNotSent(d, en.yn, NotSentReason::Block);
    return 1;
  }
  return VisitEntity(d, en.yn, en.no, EntitySender{d, en, o}) ? 0 : 1;
}

// Room in the output buffer for about the lines that `entities` entities send (a few attribute
// lines among them), so that the buffer does not move while it grows. Room never reached is never
// touched.
// Room the system refuses is left to the growth.
void ReserveLinesFor(TJGdata& d, int32_t entities) {
  if (entities <= 0 || detail::TJGdataAccess::Refused(d)) return;
  // A line of four reals, the most common, takes 40 to 70 bytes.
  constexpr size_t kBytesPerLine = 64;
  const size_t lines = static_cast<size_t>(entities) + static_cast<size_t>(entities) / 4 + 1000;
  AnswerRefusal([&] { detail::TJGdataAccess::Mem(d).Reserve(lines, lines * kBytesPerLine); },
                [] {});
}

}  // namespace

namespace {

// The frame of a whole re-send (S_EntAll, S_EntAllp): "bz" first when the host sent it, with the
// output's room reserved; between entities, the polling of Escape; at the end the host's current
// layer group and layer put back in force, whatever happened, and the count of what was not sent.
class WholeResend {
 public:
  explicit WholeResend(TJGdata& d) : d_(d), droppedBefore_(detail::TJGdataAccess::DroppedN(d)) {
    ReserveLinesFor(d, d.EntN);
    if (d.Zusun) d.SendMem(u"bz");
  }

  // Names position p of EntNo as the place of the entity sent next.
  void At(int32_t p) { detail::TJGdataAccess::Resending(d_).place = p; }

  // Whether to stop before the next entity: memory was refused, or Escape is held down, which
  // discards the whole answer at the end.
  bool Stops() {
    const bool isRefused = detail::TJGdataAccess::Refused(d_);
    if (!isRefused && !EscPressed()) return false;
    isStopped_ = !isRefused;
    return true;
  }

  // After a stop, or a refusal of memory, no stored entity reaches the host, so all of them
  // count; otherwise the entries no command sends (`left`) and what the entity commands dropped
  // meanwhile.
  int32_t Finish(int32_t left) {
    At(-1);
    if (isStopped_) d_.StopJwwGaibu();
    d_.S_LGrp(d_.CurLGrp);
    d_.S_Lay(d_.CurLay);
    if (isStopped_ || detail::TJGdataAccess::Refused(d_)) return d_.EntN;
    return left + (detail::TJGdataAccess::DroppedN(d_) - droppedBefore_);
  }

 private:
  TJGdata& d_;
  const int32_t droppedBefore_;
  bool isStopped_ = false;
};

}  // namespace

// Escape is polled every 100 entities.
int32_t TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                          int32_t a7, int32_t a8) {
  const Overrides o{a1, a2, a3, a4, a5, a6, a7, a8};
  WholeResend run(*this);
  int32_t left = 0;
  for (int32_t p = 0; p < EntN; ++p) {
    if (p % 100 == 0 && run.Stops()) break;
    run.At(p);
    left += SendEntity(*this, EntNo[static_cast<size_t>(p)], o);
  }
  return run.Finish(left);
}

// First every entity that is not a grouped line, in reading order; then each polyline group in
// turn as "pl", its lines in reading order, "#". The positions of the grouped lines are collected
// in the first pass and ordered by group once, so each line finds the position of the next line
// of its group without searching the order list again.
int32_t TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                           int32_t a7, int32_t a8) {
  const Overrides o{a1, a2, a3, a4, a5, a6, a7, a8};
  WholeResend run(*this);
  int32_t left = 0;
  detail::Guarded(*this, [&] {
    int32_t cn = 0;
    int32_t n = 0;
    // (group number, position in EntNo) of every grouped line, positions ascending.
    std::vector<std::pair<int32_t, int32_t>> grouped;
    for (int32_t p = 0; p < EntN; ++p) {
      if (p % 100 == 0 && run.Stops()) return;
      const TJwwEntNo& en = EntNo[static_cast<size_t>(p)];
      run.At(p);
      if (en.yn == kEntLine) {
        const int32_t crv = EntLine[static_cast<size_t>(en.no)].CrvNo;
        if (crv > 0) {
          n = std::max(n, crv);
          grouped.emplace_back(crv, p);
        } else {
          S_EntLine(en.no, p, cn, a1, a2, a3, a4, a5);
        }
      } else {
        left += SendEntity(*this, en, o);
      }
    }
    if (t_Refused || n == 0) return;
    // Ordered by group; a stable sort keeps each group's positions ascending, the reading order.
    std::stable_sort(grouped.begin(), grouped.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t q = 0;
    for (int32_t k = 1; k <= n; ++k) {
      if (run.Stops()) return;
      cn = 0;
      for (; q < grouped.size() && grouped[q].first == k; ++q) {
        const bool last = q + 1 == grouped.size() || grouped[q + 1].first != k;
        const int32_t j = last ? EntN + 1 : grouped[q + 1].second - 1;
        run.At(grouped[q].second);
        S_EntLine(EntNo[static_cast<size_t>(grouped[q].second)].no, j, cn, a1, a2, a3, a4, a5);
      }
    }
  });
  return run.Finish(left);
}

// Throws away everything collected for output; the record of what was sent stays as it is.
void TJGdata::StopJwwGaibu() {
  t_MemN = 0;
  t_Mem.clear();
}

}  // namespace dimline
