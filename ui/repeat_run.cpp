#include "ui/message_boxes.h"
#include "ui/options_dialog.h"

namespace dimline {

int RepeatLastOptions(ToolSession& session) {
  if (const auto failure = session.Confirm(session.controls())) {
    ShowCheckMessage(nullptr, failure->message);
    return RunOptionsDialog(session, failure->control);
  }
  WindowlessView view;
  // No window was shown, so the stored position is saved again as it was loaded.
  session.Close(view, session.pos());
  return 0;
}

}  // namespace dimline
