// Helpers for the tests of the command writer: the lines a TJGdata has sent so far.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/jg_data.h"

namespace dimline::test {

using Lines = std::vector<std::u16string>;

// The valid lines of the output buffer, from `from` on.
inline Lines SentLines(const TJGdata& d, int32_t from = 0) {
  Lines out;
  for (int32_t k = from; k < d.t_MemN; ++k) out.push_back(d.t_Mem[static_cast<size_t>(k)]);
  return out;
}

}  // namespace dimline::test
