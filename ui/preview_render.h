// Paints what the dialog's preview holds with GDI: on white, the dimension's frame fitted to the
// panel (view/panel_fit.h) and everything cut at it, the indicated points first and lighter, the
// host's entities, the answer, and its value last, over a white box; 「寸法図形」 in the top right
// corner for a dimension object; below, a band with the scale note (「縮尺 1/100」, then a bar of
// 1, 2, 5 or 10 mm on paper and its length, view/panel_text.h) and the notes, in the dialog's
// font. The value is drawn into its box (view/panel_text.h), each character at its cell. Or the
// message OK would show, wrapped in that font. Used by the preview panel and its benchmark.
#pragma once

#include "view/dimension_preview.h"

namespace dimline {

// Paints `result` over the rectangle 0, 0, width, height of the device context `dc` (an HDC) on a
// screen of `dpi` dots per inch; a message in `font` (an HFONT).
void PaintPreview(void* dc, int width, int height, int dpi, const PreviewResult& result,
                  void* font);

}  // namespace dimline
