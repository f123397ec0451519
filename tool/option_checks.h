// The checks the OK button runs on the options before anything is generated, and the messages of
// the run that are checked before it generates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/jg_data.h"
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

// The refusal when the exchange file could not be read.
inline constexpr std::u16string_view kUnreadableExchangeMessage =
    u"JWC_TEMP.TXT を読み込めませんので作図出来ません";
// The check failure when the answer's code page cannot hold the prefix or the suffix.
inline constexpr std::u16string_view kUnwritableCharacterMessage =
    u"接頭文字・接尾文字に作図出来ない文字が含まれています";

// The checks of the OK button, in their order: the option checks, then, for an answer written in
// the ANSI code page, whether that code page can hold the prefix and the suffix. `JG` is the
// drawing state read from the exchange file, or null when there is none.
std::optional<CheckFailure> CheckConfirmation(const OptionControls& controls, const TJGdata* JG);

}  // namespace dimline
