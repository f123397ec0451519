// Whether the generation can compute its numbers with the options as typed, and when it cannot,
// which field to mend. A value such as 1e308 in a gap field passes every check yet leaves a
// coordinate that is not finite, and the generation refuses; in a window run the user can still
// mend it, so OK tells it as a failed check instead of ending the run.
#pragma once

#include <optional>
#include <string>

#include "host/jg_data.h"
#include "tool/option_controls.h"

namespace dimline {

// Whether the generation would refuse `controls` on `JG` because a number it computes is not
// finite. The only call of the generation here.
bool IsRefusedAsNotFinite(const TJGdata& JG, const OptionControls& controls);

struct UncomputableOptions {
  // The first numeric field, in the order of OK's checks (the text's gap, which has no check,
  // last), whose value set to 0 alone makes the numbers computable; nothing when no one field
  // does.
  std::optional<OptionControl> field;
  // 「座標を計算出来ませんので作図出来ません」, with a second line naming the field when there
  // is one (「寸法値と水平線との距離の値を見直して下さい」).
  std::u16string message;
};

// Nothing when the generation can compute its numbers with `controls`, or refuses for another
// reason.
std::optional<UncomputableOptions> FindUncomputable(const TJGdata& JG,
                                                    const OptionControls& controls);

}  // namespace dimline
