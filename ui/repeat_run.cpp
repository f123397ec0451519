#include "tool/computable_fields.h"
#include "ui/message_boxes.h"
#include "ui/options_dialog.h"

namespace dimline {

int RepeatLastOptions(ToolSession& session) {
  // Without the stored options there is nothing to repeat: the dialog says why and opens with the
  // first-run options, as the dialog run does.
  if (!session.settingsRead()) return RunOptionsDialog(session);
  if (const auto failure = session.Confirm(session.controls())) {
    ShowCheckMessage(nullptr, failure->message);
    return RunOptionsDialog(session, failure->control);
  }
  // Stored options whose numbers cannot be computed open the dialog as a failing check does, so
  // that the field can be mended without picking again.
  if (const auto uncomputable = session.FindUncomputable(session.controls())) {
    session.Cancel();
    ShowRefusalMessage(nullptr, uncomputable->message);
    return RunOptionsDialog(session, uncomputable->field);
  }
  WindowlessView view;
  // No window was shown, so the stored position is saved again as it was loaded.
  const std::optional<GenerationOutcome> outcome = session.Close(view, session.pos());
  return TellEndOfRun(nullptr, session, outcome);
}

}  // namespace dimline
