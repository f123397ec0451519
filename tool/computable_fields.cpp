/*
 * Checks typed options by planning the dimension without sending anything, then looks for a single
 * field to blame by planning again with one numeric field at a time set to 0. JG is only read and
 * the trials work on a copy of the controls, so the caller's objects stay as they were.
 */
#include "tool/computable_fields.h"

#include <string_view>
#include <variant>

#include "tool/dim_options.h"
#include "tool/generation.h"
#include "tool/option_controls.h"

namespace dimline {

namespace {

// The numeric fields in the order OK checks them.
constexpr struct {
  OptionControl field;
  std::u16string OptionControls::*text;
} kNumericFields[] = {
    {OptionControl::MarkScale, &OptionControls::markScale},
    {OptionControl::ArrowLen, &OptionControls::arrowLen},
    {OptionControl::ArrowAngle, &OptionControls::arrowAngle},
    {OptionControl::PointGap, &OptionControls::pointGap},
    {OptionControl::Overshoot, &OptionControls::overshoot},
    {OptionControl::ReverseOverhang, &OptionControls::reverseOverhang},
    {OptionControl::TextGap, &OptionControls::textGap},
};

}  // namespace

bool IsRefusedAsNotFinite(const TJGdata& JG, const OptionControls& controls) {
  const std::variant<DimensionPlan, Refusal> plan = PlanDimension(JG, TakeDimOptions(controls));
  const Refusal* refusal = std::get_if<Refusal>(&plan);
  return refusal != nullptr && *refusal == Refusal::NotFinite;
}

std::optional<UncomputableOptions> FindUncomputable(const TJGdata& JG,
                                                    const OptionControls& controls) {
  if (!IsRefusedAsNotFinite(JG, controls)) return std::nullopt;
  UncomputableOptions uncomputable{std::nullopt, RefusalMessage(Refusal::NotFinite)};
  OptionControls tried = controls;
  for (const auto& numeric : kNumericFields) {
    std::u16string& text = tried.*numeric.text;
    const std::u16string typed = text;
    // With a layer-group scale of 100, a text gap of 1e308 overflows to infinity when multiplied;
    // 0 stays 0, so that trial succeeds.
    text = u"0";
    const bool isComputable = !IsRefusedAsNotFinite(JG, tried);
    // Put back before the next trial, so each trial changes one field; when two fields each
    // overflow, no trial succeeds and `field` stays empty.
    text = typed;
    if (!isComputable) continue;
    uncomputable.field = numeric.field;
    uncomputable.message +=
        u"\n" + std::u16string(FieldLabel(numeric.field)) + u"の値を見直して下さい";
    break;
  }
  return uncomputable;
}

}  // namespace dimline
