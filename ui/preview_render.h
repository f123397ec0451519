// Paints what the dialog's preview holds with GDI: the scene fitted to the panel on white, as
// jwcview's picture draws it (view/panel_fit.h), or the message OK would show, wrapped in the
// dialog's font. Used by the preview panel and its benchmark.
#pragma once

#include "view/dimension_preview.h"

namespace dimline {

// Paints `result` over the rectangle 0, 0, width, height of the device context `dc` (an HDC) on a
// screen of `dpi` dots per inch; a message in `font` (an HFONT).
void PaintPreview(void* dc, int width, int height, int dpi, const PreviewResult& result,
                  void* font);

}  // namespace dimline
