// How a tone shows on white: what lay there before the answer is drawn in light greys and wider,
// so that it shows beside what is drawn over it; the picture's own guides and what is drawn keep
// their pens' colours. The SVG writer and the dialog's preview both draw with these.
#pragma once

#include <cstdint>

namespace dimline {

inline constexpr int32_t kBeforeStroke = 0xc8c8c8;
inline constexpr int32_t kBeforeFill = 0xd8d8d8;
inline constexpr int32_t kBeforeText = 0x9a9a9a;
// Added to the stroke width of what lay there before, in pixels of a 96 dots-per-inch screen.
inline constexpr double kBeforeWidening = 3;

}  // namespace dimline
