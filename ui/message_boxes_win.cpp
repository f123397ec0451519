#include <windows.h>

#include <string>

#include "tool/run_sequence.h"
#include "ui/message_boxes.h"
#include "ui/wide_text.h"

namespace dimline {
namespace {

// The caption of a confirmation box.
constexpr std::u16string_view kConfirmCaption = u"確認";

}  // namespace

void ShowCheckMessage(void* owner, std::u16string_view text) {
  const std::wstring message = Wide(text);
  const std::wstring caption = Wide(kAppTitle);
  // Without an owner the box would hide behind other programs; the task-modal flag keeps it
  // in front of the tool's own windows.
  const UINT flags = MB_OK | (owner == nullptr ? MB_TASKMODAL | MB_SETFOREGROUND : 0u);
  MessageBoxW(static_cast<HWND>(owner), message.c_str(), caption.c_str(), flags);
}

void ShowRefusalMessage(void* owner, std::u16string_view text) {
  const std::wstring message = Wide(text);
  const std::wstring caption = Wide(kConfirmCaption);
  const UINT flags =
      MB_OK | MB_ICONQUESTION | (owner == nullptr ? MB_TASKMODAL | MB_SETFOREGROUND : 0u);
  MessageBoxW(static_cast<HWND>(owner), message.c_str(), caption.c_str(), flags);
}

void WindowlessView::ShowStatus(std::u16string_view) {}

void WindowlessView::ShowMessage(std::u16string_view text) { ShowRefusalMessage(nullptr, text); }

}  // namespace dimline
