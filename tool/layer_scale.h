// The scale of a layer group as the generation and the settings file read it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/jg_data.h"

namespace dimline {

// Layer-group numbers are one hex digit, so they stay within 0..15; the mask only keeps a
// number from elsewhere inside the table.
inline double LayerGroupScale(const TJGdata& JG, int32_t group) {
  return JG.LGrpScale[static_cast<size_t>(group & 15)];
}

}  // namespace dimline
