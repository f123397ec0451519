// The preview panel of the options dialog: a child window that shows what the preview holds
// (ui/preview_render.h). Each change is painted once into a bitmap of the panel's size, which
// painting then copies, so that nothing flickers. The panel's window text is the message it
// shows, empty while it shows a drawing, so that the message can be read as any control's text.
#pragma once

#include "view/dimension_preview.h"

namespace dimline {

// The window class of the panel, registered on first use.
const wchar_t* PreviewPanelClass();

// Shows `result` in the panel `panel` (an HWND) at `dpi` dots per inch, a message in `font` (an
// HFONT, which the caller keeps alive while the panel shows it).
void ShowInPreviewPanel(void* panel, PreviewResult result, int dpi, void* font);

}  // namespace dimline
