// Where a window stands on a screen, as plain rectangles of screen pixels, so that the rule that
// keeps a window within reach is tested without a screen (the query of the screen itself is
// ui/window_place_win.cpp).
#pragma once

namespace dimline {

// Left and top inclusive, right and bottom exclusive, as the system gives window rectangles.
struct ScreenRect {
  long left = 0, top = 0, right = 0, bottom = 0;

  long Width() const { return right - left; }
  long Height() const { return bottom - top; }
  bool operator==(const ScreenRect&) const = default;
};

// The window moved the least way that puts it wholly inside the work area, keeping its size; on
// each axis where it is larger than the work area it starts at the work area's left or top edge.
ScreenRect KeptInside(const ScreenRect& window, const ScreenRect& workArea);

// Whether a run shows the dialog's preview: as chosen, unless the work area cannot hold the
// window with it (`withPreview`, of the window's size with the preview, wherever it stands); the
// preview is then hidden for the run, so that the narrower window brings OK, Cancel and the close
// box onto the screen.
bool ShowsPreview(bool isChosen, const ScreenRect& withPreview, const ScreenRect& workArea);

}  // namespace dimline
