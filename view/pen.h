// How the host's pen looks on paper: the display colour of a colour number, the dash pattern of
// a line type and the stroke width of a line width. The patterns and widths are this viewer's
// own choice, close enough to tell the types apart; the host's exact ones are not known here.
#pragma once

#include <cstdint>
#include <vector>

namespace dimline {

// The host's display colour (r + 256*g + 65536*b) of a colour number; black for a number
// outside the host's table.
int32_t PenColor(int32_t col);

// Dash pattern of a line type in millimetres on paper, dash and gap alternating; empty for a
// solid line (type 1 and every type outside 2 to 9).
//   2 dashed 3/1        3 dashed 1.5/1      4 dotted 0.5/0.5      5 chain 6/1/0.5/1
//   6 long chain 10/1.5/1/1.5               7 double chain 6/1/0.5/1/0.5/1
//   8 long double chain 10/1.5/1/1.5/1/1.5  9 fine dots 0.25/0.75
std::vector<double> DashPattern(int32_t ltp);

// Stroke width in millimetres on paper: width w draws w/100 mm, and no pen thinner than 0.18 mm.
double StrokeWidth(int32_t wid);

}  // namespace dimline
