/*
 * Turns the dialog's state into generation values by walking the option table, whose rows pair a
 * control member with an option member; lengths stay unscaled until PlanDimension multiplies the
 * gaps by s.
 */
#include "tool/dim_options.h"

#include <type_traits>
#include <variant>

#include "io/number_read.h"
#include "tool/option_controls.h"

namespace dimline {

DimOptions TakeDimOptions(const OptionControls& controls) {
  DimOptions o;
  for (const OptionControlInfo& info : AllOptionControls()) {
    std::visit(
        [&controls, &o](auto from, auto to) {
          const auto& value = controls.*from;
          auto& target = o.*to;
          using From = std::decay_t<decltype(value)>;
          using To = std::decay_t<decltype(target)>;
          // std::visit instantiates every pairing of member types, so mismatched ones must compile
          // too; they assign nothing.
          if constexpr (std::is_same_v<From, std::u16string> && std::is_same_v<To, double>) {
            target = StrToFloatZero(value);
          } else if constexpr (std::is_same_v<From, To>) {
            target = value;
          }
        },
        info.member, info.option);
  }
  return o;
}

}  // namespace dimline
