// The entity commands: one drawing entity per call as command lines, degenerate entities dropped,
// and the collected polyline.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/entity_rules.h"
#include "host/jg_data.h"
#include "host/jg_internals.h"
#include "io/line_buffer.h"
#include "io/number_write.h"
#include "util/geometry.h"
#include "util/text.h"

namespace dimline {

using detail::kMaxBytesPerUnit;
using detail::WriteAscii;
using detail::WriteUnits;

namespace {

using detail::Guarded;
using entity_rules::AllReadable;
using entity_rules::Coincide;
using entity_rules::DropReason;
using entity_rules::IsBlankText;
using entity_rules::IsNullDirection;
using entity_rules::IsNullRatio;
using entity_rules::IsRingDropped;
using entity_rules::IsTooSmall;
using entity_rules::kTextKeywords;

// The longest keyword, with its space, and room for eight reals and an integer after it.
constexpr size_t kMaxReals = 8;
constexpr size_t kLineRoom = 4 + (kMaxReals + 1) * (kMaxFloatTextUnits + 1);

// The keyword (with its trailing space, if any) followed by the reals separated by one space,
// written at `out`; returns the end. No more reals than the line room counts on.
template <size_t N>
char* WriteReals(char* out, std::u16string_view keyword, const double (&values)[N]) {
  static_assert(N >= 1 && N <= kMaxReals);
  out = WriteFloat(WriteAscii(out, keyword), values[0]);
  for (size_t k = 1; k < N; ++k) {
    *out++ = ' ';
    out = WriteFloat(out, values[k]);
  }
  return out;
}

// As WriteReals, with an integer after the reals.
template <size_t N>
char* WriteRealsInt(char* out, std::u16string_view keyword, const double (&values)[N],
                    int32_t last) {
  out = WriteReals(out, keyword, values);
  *out++ = ' ';
  return WriteInt(out, last);
}

// The text itself follows a double quote and runs to the end of the line, blanks included.
char* WriteTextLine(char* out, std::u16string_view keyword, double x1, double y1, double x2,
                    double y2, std::u16string_view m) {
  out = WriteAscii(out, keyword);
  *out++ = ' ';
  out = WriteReals(out, u"", {x1, y1, x2, y2});
  *out++ = ' ';
  *out++ = '"';
  return WriteUnits(out, m);
}

// Each command checks its entity before it asks for any memory: a dropped entity is counted for
// S_EntAll and entered, with its kind `yn` and the reason, in the list of what was not sent; a
// kept one is sent by `send`, Guarded (host/jg_internals.h), so that a refusal of memory is kept
// instead of thrown.
template <class Send>
void SendUnlessDropped(TJGdata& d, int32_t yn, std::optional<NotSentReason> reason, Send&& send) {
  if (reason) [[unlikely]] {
    ++detail::TJGdataAccess::DroppedN(d);
    detail::TJGdataAccess::NoteNotSent(d, yn, *reason);
    return;
  }
  Guarded(d, std::forward<Send>(send));
}

// A circular solid: a value the host could not read, then a fill code the command refuses, then
// a degenerate shape.
template <class... Reals>
std::optional<NotSentReason> SolidDropReason(bool isCodeKept, double x, double y, double r,
                                             double h, Reals... angles) {
  if (!AllReadable(x, y, r, h, angles...)) return NotSentReason::NotANumber;
  if (!isCodeKept) return NotSentReason::SolidCode;
  if (IsTooSmall(r) || IsNullRatio(h)) return NotSentReason::Degenerate;
  return std::nullopt;
}

}  // namespace

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
  SendUnlessDropped(*this, kEntLine, DropReason(Coincide(x1, y1, x2, y2), x1, y1, x2, y2), [&] {
    SendPlain(WriteReals(LineRoom(kLineRoom), u"", {x1, y1, x2, y2}));
  });
}

void TJGdata::S_PLineStart() {
  Guarded(*this, [&] { SendKeyword(u"pl"); });
}

void TJGdata::S_PLineEnd() {
  Guarded(*this, [&] { SendKeyword(u"#"); });
}

void TJGdata::S_PLine() {
  if (t_PLineN <= 0) return;
  if (t_PLineN == 1) {
    const TJwwPLine& s = t_PLine[0];
    S_Line(s.x1, s.y1, s.x2, s.y2);
    return;
  }
  S_PLineStart();
  for (int32_t k = 0; k < t_PLineN; ++k) {
    const TJwwPLine& s = t_PLine[static_cast<size_t>(k)];
    S_Line(s.x1, s.y1, s.x2, s.y2);
  }
  S_PLineEnd();
}

void TJGdata::S_PLineReset() {
  t_PLineN = 0;
  t_PLine.clear();
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
  Guarded(*this, [&] {
    t_PLine.push_back(TJwwPLine{px1, py1, px2, py2});
    t_PLineN = static_cast<int32_t>(t_PLine.size());
  });
}

void TJGdata::S_Ten(double x, double y) {
  SendUnlessDropped(*this, kEntPnt, DropReason(false, x, y), [&] {
    SendPlain(WriteReals(LineRoom(kLineRoom), u"pt ", {x, y}));
  });
}

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
  SendUnlessDropped(*this, kEntMark, DropReason(false, x, y, bai, ang), [&] {
    SendPlain(WriteRealsInt(LineRoom(kLineRoom), u"pt ", {x, y, MarkerSize(bai), ang},
                            entity_rules::MarkerCode(cod)));
  });
}

void TJGdata::S_Circle(double x, double y, double r) {
  SendUnlessDropped(*this, kEntCirc, DropReason(IsTooSmall(r), x, y, r), [&] {
    SendPlain(WriteReals(LineRoom(kLineRoom), u"ci ", {x, y, r}));
  });
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
  const auto reason = DropReason(IsTooSmall(r) || IsNullRatio(h), x, y, r, sa, ea, h, ka);
  SendUnlessDropped(*this, kEntArc, reason, [&] {
    SendPlain(WriteReals(LineRoom(kLineRoom), u"ci ", {x, y, r, sa, ea, h, ka}));
  });
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2,
                     std::u16string_view m) {
  const auto reason = DropReason(IsNullDirection(x2, y2) || IsBlankText(m), x1, y1, x2, y2);
  const std::u16string_view keyword = (no >= 1 && no <= 9) ? kTextKeywords[no] : kTextKeywords[0];
  SendUnlessDropped(*this, kEntText, reason, [&] {
    SendWritten(WriteTextLine(LineRoom(kLineRoom + m.size() * kMaxBytesPerUnit), keyword, x1, y1,
                              x2, y2, m));
  });
}

// A blank value text is replaced by the measured length, which must be finite as well.
void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
  const bool blank = IsBlankText(m);
  const double measured = blank ? entity_rules::MeasuredLength(lx1, ly1, lx2, ly2) : 0;
  const auto reason = DropReason(Coincide(lx1, ly1, lx2, ly2) || IsNullDirection(tx2, ty2), lx1,
                                 ly1, lx2, ly2, tx1, ty1, tx2, ty2, measured);
  SendUnlessDropped(*this, kEntDim, reason, [&] {
    std::u16string text;
    std::u16string_view t = m;
    if (blank) {
      text = FloatToText(measured);
      t = text;
    }
    SendKeyword(u"msg");
    SendPlain(WriteReals(LineRoom(kLineRoom), u"", {lx1, ly1, lx2, ly2}));
    SendWritten(WriteTextLine(LineRoom(kLineRoom + t.size() * kMaxBytesPerUnit), u"cs", tx1, ty1,
                              tx2, ty2, t));
  });
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
  SendUnlessDropped(*this, kEntSld2, DropReason(Coincide(x1, y1, x2, y2), x1, y1, x2, y2), [&] {
    SendPlain(WriteReals(LineRoom(kLineRoom), u"sl ", {x1, y1, x2, y2}));
  });
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  const bool isDegenerate =
      Coincide(x1, y1, x2, y2) || Coincide(x2, y2, x3, y3) || Coincide(x3, y3, x1, y1);
  SendUnlessDropped(*this, kEntSld3, DropReason(isDegenerate, x1, y1, x2, y2, x3, y3), [&] {
    SendPlain(WriteReals(LineRoom(kLineRoom), u"sl ", {x1, y1, x2, y2, x3, y3}));
  });
}

// A quadrilateral with a repeated point goes out as the triangle that remains, or not at all when
// the repetition folds it.
void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
  const bool isReadable = AllReadable(x1, y1, x2, y2, x3, y3, x4, y4);
  const entity_rules::Solid4Form form =
      isReadable ? entity_rules::ReduceSolid4(x1, y1, x2, y2, x3, y3, x4, y4)
                 : entity_rules::Solid4Form::Nothing;
  switch (form) {
    case entity_rules::Solid4Form::Triangle123:
      S_Solid3(x1, y1, x2, y2, x3, y3);
      return;
    case entity_rules::Solid4Form::Triangle124:
      S_Solid3(x1, y1, x2, y2, x4, y4);
      return;
    case entity_rules::Solid4Form::Triangle134:
      S_Solid3(x1, y1, x3, y3, x4, y4);
      return;
    case entity_rules::Solid4Form::Quad:
    case entity_rules::Solid4Form::Nothing:
      break;
  }
  std::optional<NotSentReason> reason;
  if (!isReadable) {
    reason = NotSentReason::NotANumber;
  } else if (form == entity_rules::Solid4Form::Nothing) {
    reason = NotSentReason::Degenerate;
  }
  SendUnlessDropped(*this, kEntSld4, reason, [&] {
    SendPlain(WriteReals(LineRoom(kLineRoom), u"sl ", {x1, y1, x2, y2, x3, y3, x4, y4}));
  });
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  SendUnlessDropped(
      *this, kEntSldC, SolidDropReason(entity_rules::IsSolidCCode(cod), x, y, r, h, ka, sa, da),
      [&] {
        SendPlain(WriteRealsInt(LineRoom(kLineRoom), u"sc ", {x, y, r, h, ka, sa, da}, cod));
      });
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  SendUnlessDropped(
      *this, kEntSldE, SolidDropReason(entity_rules::IsSolidDCode(cod), x, y, r, h, ka, sa, da),
      [&] {
        SendPlain(WriteRealsInt(LineRoom(kLineRoom), u"se ", {x, y, r, h, ka, sa, da}, cod));
      });
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  const auto reason = DropReason(IsRingDropped(r, h, ri), x, y, r, h, ka, sa, da, ri);
  SendUnlessDropped(*this, kEntSldO, reason, [&] {
    SendPlain(WriteReals(LineRoom(kLineRoom), u"so ", {x, y, r, h, ka, sa, da, ri}));
  });
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  const auto reason = DropReason(IsRingDropped(r, h, ri), x, y, r, h, ka, sa, da, ri);
  SendUnlessDropped(*this, kEntSldG, reason, [&] {
    SendPlain(WriteReals(LineRoom(kLineRoom), u"sg ", {x, y, r, h, ka, sa, da, ri}));
  });
}

}  // namespace dimline
