// The two kinds of message box the tool shows, and a status-less view for runs without a window.
// `owner` is the window the box belongs to (an HWND), or null for none.
#pragma once

#include <string_view>

#include "tool/run_view.h"

namespace dimline {

// A failed check of the options: the text, no icon, the application title as caption, one OK
// button; returns when the user has closed it.
void ShowCheckMessage(void* owner, std::u16string_view text);

// A refusal of the generation: a confirmation box with one OK button.
void ShowRefusalMessage(void* owner, std::u16string_view text);

// What a run shows when it has no window: no status line, refusals in message boxes.
class WindowlessView : public RunView {
 public:
  void ShowStatus(std::u16string_view text) override;
  void ShowMessage(std::u16string_view text) override;
};

}  // namespace dimline
