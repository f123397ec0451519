// The rules about entities that the reader, the entity commands and the appends share: how a
// record is stored, when points coincide and shapes are degenerate, and the values that are
// replaced before they are sent or stored. Private to host/.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/draw_rules.h"
#include "host/entity_array.h"
#include "host/jg_data.h"
#include "io/number_write.h"
#include "util/geometry.h"
#include "util/text.h"

namespace dimline::entity_rules {

// Stores a new record of a kind: its entry in the order list (as SetEntNo makes it), the count
// raised by one and the record appended cleared, with the attributes in force. The room of the
// record's array is made first and the entry's next, so that a refusal of memory, which throws,
// stores nothing.
template <class Record>
Record& NewRecord(TJGdata& d, int32_t kind, int32_t& count, EntityArray<Record>& records) {
  const auto n = static_cast<size_t>(count);
  if (records.size() != n || n == records.capacity()) [[unlikely]] {
    detail::GrowToBlock(records, n + 1);
  }
  detail::AppendRecord(d.EntNo, d.EntN) = TJwwEntNo{kind, count};
  ++d.EntN;
  ++count;
  Record& record = records.emplace_back();
  d.SetEntAttr(record.att);
  return record;
}

// Two points coincide when both coordinates differ by less than kEps.
inline bool Coincide(double x1, double y1, double x2, double y2) {
  return std::fabs(x2 - x1) < kEps && std::fabs(y2 - y1) < kEps;
}

// A radius is too small at kEps or below, every negative one included.
inline bool IsTooSmall(double r) { return r <= kEps; }
inline bool IsNullRatio(double h) { return std::fabs(h) <= kEps; }
inline bool IsNullDirection(double dx, double dy) {
  return std::fabs(dx) <= kEps && std::fabs(dy) <= kEps;
}

// The smallest magnitude whose written form (15 significant digits, ties away from zero) rounds
// past the largest double, so that the host would read it as 0: it and every larger one are
// written as 1.79769313486232e+308; the double below it, as 1.79769313486231e+308.
inline constexpr double kUnreadableMagnitude = 1.7976931348623151e308;

// Whether every value is a number the host reads back as written: finite, and below
// kUnreadableMagnitude in magnitude. NaN fails every comparison, so one test covers it.
template <class... Reals>
inline bool AllReadable(Reals... v) {
  return ((std::fabs(v) < kUnreadableMagnitude) & ...);
}

// Why an entity of these values is not sent: a value the host could not read first, then a
// degenerate shape; nothing when it is sent.
template <class... Reals>
inline std::optional<NotSentReason> DropReason(bool isDegenerate, Reals... v) {
  if (!AllReadable(v...)) [[unlikely]]
    return NotSentReason::NotANumber;
  if (isDegenerate) [[unlikely]]
    return NotSentReason::Degenerate;
  return std::nullopt;
}

// A ring is kept only while its inner radius lies above kEps and below the outer radius less
// kEps; a radius that is not a number lies nowhere, so the ring is dropped.
inline bool IsRingDropped(double r, double h, double ri) {
  return IsTooSmall(r) || IsTooSmall(ri) || !(ri < r - kEps) || IsNullRatio(h);
}

// The fill codes a circular solid may carry: "sc" -1, 0, 5 or 100, "se" 0 or 100; a solid of any
// other code is dropped.
inline bool IsSolidCCode(int32_t cod) { return cod == -1 || cod == 0 || cod == 5 || cod == 100; }
inline bool IsSolidDCode(int32_t cod) { return cod == 0 || cod == 100; }

// What remains of a quadrilateral with a repeated point: the first rule that holds decides.
enum class Solid4Form { Quad, Triangle123, Triangle124, Triangle134, Nothing };

inline Solid4Form ReduceSolid4(double x1, double y1, double x2, double y2, double x3, double y3,
                               double x4, double y4) {
  if (Coincide(x2, y2, x1, y1)) return Solid4Form::Triangle134;
  if (Coincide(x3, y3, x1, y1)) return Solid4Form::Nothing;
  if (Coincide(x4, y4, x1, y1)) return Solid4Form::Triangle123;
  if (Coincide(x3, y3, x2, y2)) return Solid4Form::Triangle124;
  if (Coincide(x4, y4, x2, y2)) return Solid4Form::Nothing;
  if (Coincide(x4, y4, x3, y3)) return Solid4Form::Triangle123;
  return Solid4Form::Quad;
}

// A text of blanks only is no text.
inline bool IsBlankText(std::u16string_view m) { return IsAllBlanks(m); }

// The value of a dimension whose text is blank: the length of its line, rounded half up to a
// multiple of 1e-10 in extended precision; infinite when the line is too long for a double.
inline double MeasuredLength(double lx1, double ly1, double lx2, double ly2) {
  const long double v = PointDistance(lx1, ly1, lx2, ly2);
  return static_cast<double>(std::trunc(v / 1e-10L + 0.5L) * 1e-10L);
}

// The text keywords by text kind 0 to 9.
inline constexpr std::u16string_view kTextKeywords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                        u"cp", u"ct", u"ck", u"cz", u"c2"};

// A fill colour outside 0..0xFFFFFF becomes 0, and so does an RGB component outside 0..255.
inline int32_t FillColourOrZero(int32_t col) { return (col < 0 || col > 16777215) ? 0 : col; }
inline int32_t RgbComponentOrZero(int32_t v) { return (v < 0 || v > 255) ? 0 : v; }

// A marker code outside -7..11 becomes -3; the size factor follows MarkerSize (draw_rules.h).
inline int32_t MarkerCode(int32_t cod) { return (cod < -7 || cod > 11) ? -3 : cod; }

// A font name that names nothing stands for the host's current font.
inline bool IsEmptyFontName(std::u16string_view fnt) { return fnt.empty() || fnt == u"<>"; }

}  // namespace dimline::entity_rules
