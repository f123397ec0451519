#include <windows.h>

#include <memory>
#include <string>
#include <utility>

#include "ui/preview_panel.h"
#include "ui/preview_render.h"
#include "ui/wide_text.h"
#include "ui/window_edge.h"

namespace dimline {
namespace {

constexpr wchar_t kPanelClass[] = L"DimlinePreviewPanel";

// What one panel shows, and the bitmap it was last painted into.
struct PanelState {
  PreviewResult result;
  int dpi = 96;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  int width = 0, height = 0;

  ~PanelState() {
    if (bitmap != nullptr) DeleteObject(bitmap);
  }
};

PanelState* StateOf(HWND panel) {
  return reinterpret_cast<PanelState*>(GetWindowLongPtrW(panel, GWLP_USERDATA));
}

// Paints the state into a new bitmap of the panel's present size.
void Render(HWND panel, PanelState& state) {
  RECT client{};
  GetClientRect(panel, &client);
  const int width = client.right;
  const int height = client.bottom;
  if (state.bitmap != nullptr) DeleteObject(state.bitmap);
  state.bitmap = nullptr;
  state.width = width;
  state.height = height;
  if (width <= 0 || height <= 0) return;
  HDC screen = GetDC(panel);
  HDC memory = CreateCompatibleDC(screen);
  state.bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, state.bitmap);
  PaintPreview(memory, width, height, state.dpi, state.result, state.font);
  SelectObject(memory, previous);
  DeleteDC(memory);
  ReleaseDC(panel, screen);
}

LRESULT PanelMessage(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtrW(panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new PanelState));
      break;
    case WM_NCDESTROY:
      delete StateOf(panel);
      SetWindowLongPtrW(panel, GWLP_USERDATA, 0);
      break;
    case WM_SIZE:
      if (PanelState* state = StateOf(panel)) {
        Render(panel, *state);
        InvalidateRect(panel, nullptr, FALSE);
      }
      return 0;
    // The bitmap covers the whole panel.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(panel, &paint);
      PanelState* state = StateOf(panel);
      if (state != nullptr && state->bitmap != nullptr) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, state->bitmap);
        BitBlt(dc, 0, 0, state->width, state->height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
      }
      EndPaint(panel, &paint);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(panel, message, wParam, lParam);
}

LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  return AtWindowEdge([&] { return PanelMessage(panel, message, wParam, lParam); });
}

}  // namespace

const wchar_t* PreviewPanelClass() {
  static const bool isRegistered = [] {
    WNDCLASSEXW panelClass{};
    panelClass.cbSize = sizeof panelClass;
    panelClass.lpfnWndProc = &PanelProc;
    panelClass.hInstance = GetModuleHandleW(nullptr);
    panelClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    panelClass.lpszClassName = kPanelClass;
    return RegisterClassExW(&panelClass) != 0;
  }();
  return isRegistered ? kPanelClass : L"STATIC";
}

void ShowInPreviewPanel(void* panelHandle, PreviewResult result, int dpi, void* font) {
  HWND panel = static_cast<HWND>(panelHandle);
  PanelState* state = StateOf(panel);
  if (state == nullptr) return;
  const std::wstring message = Wide(result.message);
  state->result = std::move(result);
  state->dpi = dpi;
  state->font = static_cast<HFONT>(font);
  Render(panel, *state);
  SetWindowTextW(panel, message.c_str());
  InvalidateRect(panel, nullptr, FALSE);
}

}  // namespace dimline
