// libFuzzer target for the exchange-file reader: the bytes are read as a file would be, with the
// plain lines taken as bytes, and again line by line as decoded UTF-16 text; both drawing states
// must stay consistent and hold the same entities.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "host/jg_data.h"
#include "util/text_lines.h"

namespace {

using dimline::TJGdata;

void Require(bool condition) {
  if (!condition) std::abort();
}

template <class T>
void RequireArray(int32_t count, const std::vector<T>& records, int32_t& sum) {
  Require(count >= 0);
  Require(records.size() == (static_cast<size_t>(count) + 999) / 1000 * 1000);
  sum += count;
}

// The invariants of the drawing state after any input.
void CheckState(const TJGdata& d) {
  int32_t sum = 0;
  const int32_t counts[16] = {0,          d.EntLineN, d.EntCircN, d.EntArcN,  d.EntTextN, d.EntPntN,
                              d.EntMarkN, d.EntDimN,  d.EntBlkN,  d.EntSld2N, d.EntSld3N, d.EntSld4N,
                              d.EntSldCN, d.EntSldEN, d.EntSldON, d.EntSldGN};
  RequireArray(d.EntLineN, d.EntLine, sum);
  RequireArray(d.EntCircN, d.EntCirc, sum);
  RequireArray(d.EntArcN, d.EntArc, sum);
  RequireArray(d.EntTextN, d.EntText, sum);
  RequireArray(d.EntPntN, d.EntPnt, sum);
  RequireArray(d.EntMarkN, d.EntMark, sum);
  RequireArray(d.EntDimN, d.EntDim, sum);
  RequireArray(d.EntBlkN, d.EntBlk, sum);
  RequireArray(d.EntSld2N, d.EntSld2, sum);
  RequireArray(d.EntSld3N, d.EntSld3, sum);
  RequireArray(d.EntSld4N, d.EntSld4, sum);
  RequireArray(d.EntSldCN, d.EntSldC, sum);
  RequireArray(d.EntSldEN, d.EntSldE, sum);
  RequireArray(d.EntSldON, d.EntSldO, sum);
  RequireArray(d.EntSldGN, d.EntSldG, sum);
  Require(d.EntN == sum);
  Require(d.EntNo.size() == (static_cast<size_t>(d.EntN) + 999) / 1000 * 1000);
  int32_t next[16] = {};
  for (int32_t i = 0; i < d.EntN; ++i) {
    const dimline::TJwwEntNo& e = d.EntNo[static_cast<size_t>(i)];
    Require(e.yn >= 1 && e.yn <= 15);
    Require(e.no == next[e.yn]++);
  }
  for (int k = 1; k <= 15; ++k) Require(next[k] == counts[k]);
  Require(d.w_LGrp >= 0 && d.w_LGrp <= 15 && d.w_Lay >= 0 && d.w_Lay <= 15);
  Require(d.IPoints.size() == 100 && d.LGrpStat.size() == 16 && d.LayName.size() == 256);
  Require(d.IPointN >= 0);
  Require(!d.IPoints[0].flg);
  Require(d.w_Mbs >= 0 && d.w_Mbs <= 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<dimline::TextFile> file = dimline::DecodeTextBytes(bytes);
  TJGdata read;
  Require(read.ParseTempText(bytes) == file.has_value());
  if (!file) return 0;
  TJGdata parsed;
  for (const std::u16string& line : file->lines) parsed.ParseTempLine(line);
  CheckState(read);
  CheckState(parsed);
  Require(read.EntN == parsed.EntN);
  for (int32_t i = 0; i < read.EntN; ++i) {
    Require(read.EntNo[static_cast<size_t>(i)].yn == parsed.EntNo[static_cast<size_t>(i)].yn);
  }
  return 0;
}
