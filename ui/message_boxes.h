// The two kinds of message box the tool shows, what the window runs tell of their files in them,
// and a status-less view for runs without a window. `owner` is the window the box belongs to (an
// HWND), or null for none.
#pragma once

#include <optional>
#include <string_view>

#include "tool/generation.h"
#include "tool/run_sequence.h"
#include "tool/run_view.h"

namespace dimline {

// A failed check of the options: the text, no icon, the application title as caption, one OK
// button; returns when the user has closed it.
void ShowCheckMessage(void* owner, std::u16string_view text);

// A refusal of the generation, or a failure a run tells: a confirmation box with one OK button,
// with the question of the refusals of the selection, the warning icon for a failure
// (IsFailureMessage in tool/run_outcome.h).
void ShowRefusalMessage(void* owner, std::u16string_view text);

// Before the dialog opens: a settings file that exists but could not be read, or is no settings
// file, in a refusal's box.
void TellSettingsUnread(const ToolSession& session);

// After the session has closed: what became of the files that the run must tell (the answer not
// written, then the options not saved), each in a refusal's box; returns the exit status.
[[nodiscard]] int TellEndOfRun(void* owner, const ToolSession& session,
                               std::optional<GenerationOutcome> outcome);

// What a run shows when it has no window: no status line, refusals in message boxes.
class WindowlessView : public RunView {
 public:
  void ShowStatus(std::u16string_view text) override;
  void ShowMessage(std::u16string_view text) override;
};

}  // namespace dimline
