// Keeps a window where the user can reach it: wholly inside the work area of the monitor nearest
// it (the rule is tool/screen_rect.h).
#pragma once

#include <optional>

#include "tool/screen_rect.h"

namespace dimline {

// Moves `window` (an HWND) by the rule of KeptInside, keeping its size; nothing when it already
// stands wholly inside, or when the system names no monitor.
void KeepOnScreen(void* window);

// The work area of the monitor nearest `window` (an HWND); nothing when the system names none.
std::optional<ScreenRect> WorkAreaOf(void* window);

}  // namespace dimline
