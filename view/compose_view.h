// The picture of an exchange file as jwcview draws it: the drawing, the host's file beneath it,
// the indicated points and a scale bar, with what cannot be drawn left out. Its parts serve the
// dialog's preview, which composes the host's file once and the answer at each change.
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

// The host's entities as ComposeView lays them under an answer, what cannot be drawn left out.
Scene ComposeBefore(const TJGdata& before, bool replacesSelection);
// The answer's entities, sized by the host's settings when there is a host file, and then the
// host's indicated points 2 and 3, what cannot be drawn left out: ComposeView's scene is
// ComposeBefore's followed by this, and the bar.
Scene ComposeAnswer(const TJGdata& drawing, const TJGdata* before);

}  // namespace dimline
