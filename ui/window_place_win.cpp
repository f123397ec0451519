#include <windows.h>

#include "tool/screen_rect.h"
#include "ui/window_place.h"

namespace dimline {

void KeepOnScreen(void* windowHandle) {
  HWND window = static_cast<HWND>(windowHandle);
  RECT frame{};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetWindowRect(window, &frame) ||
      !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return;
  }
  const ScreenRect now{frame.left, frame.top, frame.right, frame.bottom};
  const RECT& work = monitor.rcWork;
  const ScreenRect kept = KeptInside(now, ScreenRect{work.left, work.top, work.right, work.bottom});
  if (kept == now) return;
  SetWindowPos(window, nullptr, static_cast<int>(kept.left), static_cast<int>(kept.top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace dimline
