// What a run of the tool ends in: the exit status of each outcome, the same for the batch run and
// the window runs, and the words the window runs (the dialog, --repeat) show in message boxes for
// the files, in the host's language and in the manner of the dialog's own messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/generation.h"
#include "tool/run_sequence.h"
#include "util/file_result.h"

namespace dimline {

// Whether a message a window run shows in a box reports a failure (a file that could not be read
// or written, numbers that cannot be computed), whose box carries the warning icon, rather than
// the refusal of the selection, whose confirmation box keeps its question.
[[nodiscard]] bool IsFailureMessage(std::u16string_view message);

// The status of a run that closed: 0 written or not confirmed, 1 the exchange file could not be
// read or written, 3 the selection was refused.
[[nodiscard]] int ExitStatusOf(std::optional<GenerationOutcome> outcome);

// Before the dialog opens: the settings file exists but could not be read or is no settings
// file, so the dialog opens with the first-run options and that file is never saved over; unless
// memory was refused, the message ends in the remedy (moving the file away). Nothing when the
// file was read or does not exist.
[[nodiscard]] std::optional<std::u16string> SettingsUnreadMessage(const ToolSession& session);

// After a closed run: the exit status, and the messages to show in their order (the answer not
// written, then the options not saved, with the remedy for a read-only settings file). The
// generation's own refusals were shown while it ran.
struct WindowRunEnd {
  int status = 0;
  std::vector<std::u16string> messages;
};
[[nodiscard]] WindowRunEnd EndOfWindowRun(const ToolSession& session,
                                          std::optional<GenerationOutcome> outcome);

}  // namespace dimline
