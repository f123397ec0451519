// Helpers for the tests and the fuzzer that look at a drawing state: the lines it has sent, the
// invariants every state must keep, and attribute records printed in failed comparisons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/entity_kinds.h"
#include "host/jg_data.h"

namespace dimline {

// Prints an attribute record in a failed comparison as its seven fields.
inline void PrintTo(const TJwwEntAttr& a, std::ostream* os) {
  *os << "{IPNo " << a.IPNo << ", LGrp " << a.LGrp << ", Lay " << a.Lay << ", Col " << a.Col
      << ", Ltp " << a.Ltp << ", Wid " << a.Wid << ", Attr " << a.Attr << "}";
}

}  // namespace dimline

namespace dimline::test {

using Lines = std::vector<std::u16string>;

// The valid lines of the output buffer, from `from` on.
inline Lines SentLines(const TJGdata& d, int32_t from = 0) {
  Lines out;
  for (int32_t k = from; k < d.SentLineN(); ++k) out.emplace_back(d.SentLine(k));
  return out;
}

// The first invariant of the drawing state that does not hold, or "" when all do: every array's
// size() is its count, EntN is the sum of the counts, the order list names
// each record once in the order of storing, and the current layer group, layer, "cc" code and
// the fixed-length arrays stay within their ranges.
inline std::string StateFault(const TJGdata& d) {
  std::string fault;
  int32_t sum = 0;
  int32_t counts[16] = {};
  ForEachEntityKind(d, [&](EntKind kind, const char* name, int32_t count, const auto& records) {
    counts[kind] = count;
    sum += count;
    if (!fault.empty()) return;
    if (count < 0) fault = std::string(name) + " has a negative count";
    if (records.size() != static_cast<size_t>(count)) {
      fault = std::string(name) + "'s size() is not its count";
    }
  });
  if (!fault.empty()) return fault;
  if (d.EntN != sum) return "EntN is not the sum of the counts";
  if (d.EntNo.size() != static_cast<size_t>(d.EntN)) return "EntNo's size() is not EntN";
  int32_t next[16] = {};
  for (int32_t i = 0; i < d.EntN; ++i) {
    const TJwwEntNo& e = d.EntNo[static_cast<size_t>(i)];
    if (e.yn < 1 || e.yn > 15) return "entry " + std::to_string(i) + " names no kind";
    if (e.no != next[e.yn]++) return "entry " + std::to_string(i) + " is out of order";
  }
  for (int k = 1; k <= 15; ++k) {
    if (next[k] != counts[k]) return "the order list misses records of kind " + std::to_string(k);
  }
  if (d.w_LGrp < 0 || d.w_LGrp > 15 || d.w_Lay < 0 || d.w_Lay > 15) {
    return "the layer group or layer is outside 0..15";
  }
  if (d.IPoints.size() != 100 || d.LGrpStat.size() != 16 || d.LayName.size() != 256) {
    return "a fixed-length array changed its length";
  }
  if (d.IPointN < 0 || d.IPoints[0].flg) return "the indicated points are inconsistent";
  if (d.w_Mbs < 0 || d.w_Mbs > 8) return "the cc code is outside 0..8";
  return "";
}

}  // namespace dimline::test
