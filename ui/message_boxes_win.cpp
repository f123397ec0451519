#include <windows.h>

#include <string>

#include "tool/run_outcome.h"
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
  const UINT icon = IsFailureMessage(text) ? MB_ICONWARNING : MB_ICONQUESTION;
  const UINT flags = MB_OK | icon | (owner == nullptr ? MB_TASKMODAL | MB_SETFOREGROUND : 0u);
  MessageBoxW(static_cast<HWND>(owner), message.c_str(), caption.c_str(), flags);
}

void TellSettingsUnread(const ToolSession& session) {
  if (const std::optional<std::u16string> message = SettingsUnreadMessage(session)) {
    ShowRefusalMessage(nullptr, *message);
  }
}

int TellEndOfRun(void* owner, const ToolSession& session,
                 std::optional<GenerationOutcome> outcome) {
  const WindowRunEnd end = EndOfWindowRun(session, outcome);
  for (const std::u16string& message : end.messages) ShowRefusalMessage(owner, message);
  return end.status;
}

void WindowlessView::ShowStatus(std::u16string_view) {}

void WindowlessView::ShowMessage(std::u16string_view text) { ShowRefusalMessage(nullptr, text); }

}  // namespace dimline
