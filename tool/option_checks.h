// The checks the OK button runs on the options before anything is generated.
#pragma once

#include <optional>
#include <string>

#include "tool/dim_options.h"
#include "tool/option_controls.h"

namespace dimline {

// The first check that failed: the control to give the focus to and the message to show.
struct CheckFailure {
  OptionControl control;
  std::u16string message;

  bool operator==(const CheckFailure&) const = default;
};

// Runs the fourteen checks in their fixed order and returns the first failure, or nothing when
// every option may be used. Numeric fields are read with StrToFloatZero, so a field that holds no
// number counts as 0.
std::optional<CheckFailure> CheckOptions(const OptionControls& controls);

}  // namespace dimline
