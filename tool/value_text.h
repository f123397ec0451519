// The dimension's value text (prefix, number, unit, suffix) and the text style it is drawn in.
#pragma once

#include <cstdint>
#include <string>

#include "host/jg_data.h"
#include "tool/dim_options.h"

namespace dimline {

// A text style as S_Mjs takes it: number n (0 a free style), character width W, height H,
// spacing G (millimetres on paper) and colour C.
struct TextStyle {
  int32_t n = 0;
  double W = 0, H = 0, G = 0;
  int32_t C = 0;

  bool operator==(const TextStyle&) const = default;
};

// len is in drawing units (millimetres of the drawn object). The number is converted to metres
// when asked, rounded, formatted and trimmed before the prefix, unit and suffix are added, so
// those are never turned to full width.
std::u16string DimValueText(double len, const DimOptions& options);

// TextKind 1 to 10 picks that numbered style; 0 the host's current style, whose number outside
// 1 to 10 (other than the free style 0) counts as 1.
TextStyle ChooseTextStyle(const DimOptions& options, const TJGdata& JG);

}  // namespace dimline
