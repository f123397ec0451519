// The options dialog, the program's one window, and the two ways the program runs with it: the
// dialog itself, and a repeat of the stored options that opens it only when an option fails its
// check. Both take a session whose Show() has run, so the drawing state, the text-style items and
// the stored options are ready.
#pragma once

#include <optional>

#include "tool/option_controls.h"
#include "tool/run_sequence.h"

namespace dimline {

// Opens the dialog filled from the session, waits until it has closed (the generation and the
// saving happen while it closes) and returns the program's exit status, the batch run's for the
// same outcome (0 also when the dialog was closed without OK). A settings file that could not be
// read is told of first. What became of the files is told in message boxes before it returns.
// The focus starts on `focus`, or on ComboBox1 when none is given. Memory refused while the
// dialog handled a message is thrown on once the dialog has closed.
int RunOptionsDialog(ToolSession& session, std::optional<OptionControl> focus = std::nullopt);

// As if the dialog had opened with the stored options and OK had been pressed at once: the same
// checks, the generation and the saving, without showing the dialog, and the same messages and
// status. A failing check shows its message and then opens the dialog with the focus on that
// option, and so do options whose numbers cannot be computed (tool/computable_fields.h); a
// settings file that could not be read opens the dialog as RunOptionsDialog does.
int RepeatLastOptions(ToolSession& session);

}  // namespace dimline
