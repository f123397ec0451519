// Colour values of the host: RGB packed as r + 256*g + 65536*b.
#pragma once

#include <cstdint>

namespace dimline {

// No masking: callers pass components of 0 to 255.
constexpr int32_t PackRGB(int32_t r, int32_t g, int32_t b) { return r + g * 256 + b * 65536; }

}  // namespace dimline
