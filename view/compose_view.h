// The picture of an exchange file as jwcview draws it: the drawing, the host's file beneath it,
// the indicated points and a scale bar, with what cannot be drawn left out.
#pragma once

#include "host/jg_data.h"
#include "view/primitives.h"

namespace dimline {

// The scene of `drawing`. With a host file `before`, the host's settings size the drawing, the
// host's entities lie underneath, in grey when the answer replaces the selection (it begins with
// "hd"), and its indicated points show as labelled crosses. What cannot be drawn is left
// out first (view/scene_limits.h) and counted in the scene's `leftOut`, so that the scale bar
// and the sheet follow the rest; the bar closes the scene.
Scene ComposeView(const TJGdata& drawing, const TJGdata* before, bool replacesSelection);

}  // namespace dimline
