#include "tool/computable_fields.h"

#include <string_view>
#include <variant>

#include "tool/dim_options.h"
#include "tool/generation.h"
#include "tool/option_controls.h"

namespace dimline {

namespace {

// The numeric fields in the order OK checks them, with the words the message names them by.
constexpr struct {
  OptionControl field;
  std::u16string_view label;
  std::u16string OptionControls::*text;
} kNumericFields[] = {
    {OptionControl::MarkScale, u"端点倍率", &OptionControls::markScale},
    {OptionControl::ArrowLen, u"矢印の長さ", &OptionControls::arrowLen},
    {OptionControl::ArrowAngle, u"矢印の角度", &OptionControls::arrowAngle},
    {OptionControl::PointGap, u"計測点と寸法補助線の距離", &OptionControls::pointGap},
    {OptionControl::Overshoot, u"寸法補助線のはみ出し距離", &OptionControls::overshoot},
    {OptionControl::ReverseOverhang, u"逆矢印の寸法はみだし距離", &OptionControls::reverseOverhang},
    {OptionControl::TextGap, u"寸法値と水平線との距離", &OptionControls::textGap},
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
    text = u"0";
    const bool isComputable = !IsRefusedAsNotFinite(JG, tried);
    text = typed;
    if (!isComputable) continue;
    uncomputable.field = numeric.field;
    uncomputable.message += u"\n" + std::u16string(numeric.label) + u"の値を見直して下さい";
    break;
  }
  return uncomputable;
}

}  // namespace dimline
