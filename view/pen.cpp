#include "view/pen.h"

#include <algorithm>

#include "host/jg_data.h"

namespace dimline {

int32_t PenColor(int32_t col) { return TJGdata::GetColorDisp(col); }

std::vector<double> DashPattern(int32_t ltp) {
  switch (ltp) {
    case 2:
      return {3, 1};
    case 3:
      return {1.5, 1};
    case 4:
      return {0.5, 0.5};
    case 5:
      return {6, 1, 0.5, 1};
    case 6:
      return {10, 1.5, 1, 1.5};
    case 7:
      return {6, 1, 0.5, 1, 0.5, 1};
    case 8:
      return {10, 1.5, 1, 1.5, 1, 1.5};
    case 9:
      return {0.25, 0.75};
    default:
      return {};
  }
}

double StrokeWidth(int32_t wid) { return std::max(0.18, wid / 100.0); }

}  // namespace dimline
