#include <windows.h>

#include "tool/screen_rect.h"
#include "ui/window_place.h"

namespace dimline {

std::optional<ScreenRect> WorkAreaOf(void* windowHandle) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(static_cast<HWND>(windowHandle), MONITOR_DEFAULTTONEAREST),
                       &monitor)) {
    return std::nullopt;
  }
  const RECT& work = monitor.rcWork;
  return ScreenRect{work.left, work.top, work.right, work.bottom};
}

void KeepOnScreen(void* windowHandle) {
  HWND window = static_cast<HWND>(windowHandle);
  RECT frame{};
  if (!GetWindowRect(window, &frame)) return;
  const std::optional<ScreenRect> work = WorkAreaOf(window);
  if (!work) return;
  const ScreenRect now{frame.left, frame.top, frame.right, frame.bottom};
  const ScreenRect kept = KeptInside(now, *work);
  if (kept == now) return;
  SetWindowPos(window, nullptr, static_cast<int>(kept.left), static_cast<int>(kept.top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace dimline
