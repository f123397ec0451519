#include "tool/screen_rect.h"

namespace dimline {

namespace {

// The start of a span of `size` moved within [low, high): unmoved when it fits as it stands, at
// `low` when it is larger than the room.
long KeptStart(long start, long size, long low, long high) {
  if (start + size > high) start = high - size;
  if (start < low) start = low;
  return start;
}

}  // namespace

ScreenRect KeptInside(const ScreenRect& window, const ScreenRect& workArea) {
  const long width = window.Width();
  const long height = window.Height();
  const long left = KeptStart(window.left, width, workArea.left, workArea.right);
  const long top = KeptStart(window.top, height, workArea.top, workArea.bottom);
  return ScreenRect{left, top, left + width, top + height};
}

bool ShowsPreview(bool isChosen, const ScreenRect& withPreview, const ScreenRect& workArea) {
  return isChosen && withPreview.Width() <= workArea.Width() &&
         withPreview.Height() <= workArea.Height();
}

}  // namespace dimline
