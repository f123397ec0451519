// What the run sequence and the generation need from the window: the status line and the
// message box. The Win32 dialog and the batch run each implement it.
#pragma once

#include <string_view>

namespace dimline {

class RunView {
 public:
  virtual ~RunView() = default;
  // Sets the status label and repaints it at once.
  virtual void ShowStatus(std::u16string_view text) = 0;
  // Shows a message and waits until the user has closed it.
  virtual void ShowMessage(std::u16string_view text) = 0;
};

}  // namespace dimline
