/*
 * Converts option values between the controls' state, the text form used for storage and the typed
 * values the generation works with. A constant table, checked while compiling, supplies pointers
 * to the members that hold each option, and the conversions visit those pointers so that the
 * member's type picks the rule. Text enters through ApplyStoredValue, directly or by way of
 * ApplySetValue, and leaves through StoredValueOf; TakeDimOptions then builds the generation's
 * values from the controls. The table never changes at run time, so the only state altered is the
 * OptionControls a caller passes in.
 */
#include "tool/option_controls.h"

#include <array>
#include <type_traits>
#include <variant>

#include "io/number_read.h"
#include "io/number_write.h"
#include "tool/settings_file.h"

namespace dimline {

namespace {

// The end marks a list offers: line arrow and the host's point markers.
constexpr int32_t kMarks = 12;

using C = OptionControls;
using D = DimOptions;
using enum ControlKind;
using enum OptionControl;
using enum OutsideIndex;

// clang-format off
constexpr std::array<OptionControlInfo, kOptionCount> kControls{{
    // option, --set name, kind, member of OptionControls, of DimOptions, settings line, items, an
    // index outside the items
    {StartMark,       u"StartMark",       List,  &C::startMark,        &D::StartMark,        3,  kMarks, Kept},
    {EndMark,         u"EndMark",         List,  &C::endMark,          &D::EndMark,          4,  kMarks, Kept},
    {MarkScale,       u"MarkScale",       Field, &C::markScale,        &D::MarkScale,        8,  0, Kept},
    {ArrowLen,        u"ArrowLen",        Field, &C::arrowLen,         &D::ArrowLen,         14, 0, Kept},
    {ArrowAngle,      u"ArrowAngle",      Field, &C::arrowAngle,       &D::ArrowAngle,       15, 0, Kept},
    {TextKind,        u"TextKind",        List,  &C::textKind,         &D::TextKind,         5,  11, Kept},
    {Prefix,          u"Prefix",          Field, &C::prefix,           &D::Prefix,           9,  0, Kept},
    {Suffix,          u"Suffix",          Field, &C::suffix,           &D::Suffix,           10, 0, Kept},
    {Precision,       u"Precision",       List,  &C::precision,        &D::Precision,        6,  9, Kept},
    {Rounding,        u"Rounding",        List,  &C::rounding,         &D::Rounding,         7,  3, Kept},
    {ZeroShow,        u"ZeroShow",        Radio, &C::zeroShow,         &D::ZeroShow,         17, 2, Kept},
    {UnitKind,        u"UnitKind",        Radio, &C::unitKind,         &D::UnitKind,         18, 2, Kept},
    {Comma,           u"Comma",           Check, &C::comma,            &D::Comma,            19, 0, Kept},
    {AddUnit,         u"AddUnit",         Check, &C::addUnit,          &D::AddUnit,          20, 0, Kept},
    {FullWidth,       u"FullWidth",       Check, &C::fullWidth,        &D::FullWidth,        21, 0, Kept},
    {DimObject,       u"DimObject",       Check, &C::dimObject,        &D::DimObject,        22, 0, Kept},
    {TextGap,         u"TextGap",         Field, &C::textGap,          &D::TextGap,          11, 0, Kept},
    {PointGap,        u"PointGap",        Field, &C::pointGap,         &D::PointGap,         12, 0, Kept},
    {Overshoot,       u"Overshoot",       Field, &C::overshoot,        &D::Overshoot,        13, 0, Kept},
    {ReverseOverhang, u"ReverseOverhang", Field, &C::reverseOverhang,  &D::ReverseOverhang,  16, 0, Kept},
    {ValuePlace,      u"ValuePlace",      List,  &C::valuePlace,       &D::ValuePlace,       36, 3, First},
}};
// clang-format on

// Each row sits at its control's index, its members fit its kind and each other, and no two rows
// share a settings line. Lines 3 to 22 hold the options every version reads; an option added
// later lies behind the preview's line 35 and reads an index outside its items as its first.
constexpr bool IsConsistent() {
  for (size_t i = 0; i < kControls.size(); ++i) {
    const OptionControlInfo& row = kControls[i];
    // InfoOf indexes the table by the enum's value without searching, so a row out of place would
    // hand out another option's members.
    if (static_cast<size_t>(row.control) != i) return false;
    if (row.settingsLine < 3) return false;
    const size_t line = static_cast<size_t>(row.settingsLine);
    const bool isAdded = line > kPreviewLine;
    if (line > kReadBackLineCount && !isAdded) return false;
    // Ties the two facts together both ways: a row behind the preview's line must be First, and a
    // row among the earlier lines must be Kept.
    if (isAdded != (row.outside == First)) return false;
    // index() follows the order of the alternatives in ControlMember: 0 is an item index, 1 a
    // text, 2 a bool. Reordering that variant, or DimOptionMember, changes what the numbers below
    // mean.
    const size_t memberKind = row.member.index();
    if ((row.kind == List || row.kind == Radio) != (memberKind == 0)) return false;
    if ((row.kind == Field) != (memberKind == 1)) return false;
    // Lists and radio groups need at least one item, since the clamping in ApplyStoredValue works
    // from itemCount; fields and check boxes carry 0.
    if ((row.kind == List || row.kind == Radio) != (row.itemCount > 0)) return false;
    // An index goes to an int, a check to a bool, a text to a text or a number read from it.
    const size_t optionKind = row.option.index();
    const bool fits = memberKind == 0   ? optionKind == 0
                      : memberKind == 1 ? (optionKind == 1 || optionKind == 2)
                                        : optionKind == 3;
    if (!fits) return false;
    // Comparing with the earlier rows is enough, because each pair is met once, when its later row
    // is reached.
    for (size_t k = 0; k < i; ++k) {
      if (kControls[k].settingsLine == row.settingsLine) return false;
    }
  }
  return true;
}
// A row that breaks one of these rules stops the build, so the functions below rely on them
// without testing again.
static_assert(IsConsistent());

// The item counts of the rows for precision, rounding, the radio groups and the value's place are
// written separately in kControls, and IsConsistent does not compare them with these arrays.
// Adding or removing an item means changing both; the end marks share kMarks.
constexpr std::array<std::u16string_view, kMarks> kEndMarkItems{
    u"線矢印", u"△", u"□", u"Ｏ", u"○", u"■", u"▲", u"●", u"～", u"＞", u"／", u"△"};
constexpr std::array<std::u16string_view, 9> kPrecisionItems{
    u"1",       u"0.1",      u"0.01",      u"0.001",     u"0.0001",
    u"0.00001", u"0.000001", u"0.0000001", u"0.00000001"};
constexpr std::array<std::u16string_view, 3> kRoundingItems{u"切り捨て", u"切り上げ", u"四捨五入"};
constexpr std::array<std::u16string_view, 2> kZeroShowButtons{u"無", u"有"};
constexpr std::array<std::u16string_view, 2> kUnitKindButtons{u"mm", u"ｍ"};
constexpr std::array<std::u16string_view, 3> kValuePlaceItems{
    u"中央", u"収まらない時は外側（計測点側）", u"収まらない時は外側（寸法補助線側）"};

}  // namespace

std::span<const OptionControlInfo, kOptionCount> AllOptionControls() { return kControls; }

// The control must be one of the enumerators, as the index is not checked.
const OptionControlInfo& InfoOf(OptionControl control) {
  return kControls[static_cast<size_t>(control)];
}

// A linear search that compares the whole name; an unknown or empty name gives nothing, since each
// row has a name.
std::optional<OptionControl> FindOptionByName(std::u16string_view optionName) {
  for (const OptionControlInfo& info : kControls) {
    if (info.optionName == optionName) return info.control;
  }
  return std::nullopt;
}

std::span<const std::u16string_view> EndMarkItems() { return kEndMarkItems; }
std::span<const std::u16string_view> PrecisionItems() { return kPrecisionItems; }
std::span<const std::u16string_view> RoundingItems() { return kRoundingItems; }
std::span<const std::u16string_view> ZeroShowButtons() { return kZeroShowButtons; }
std::span<const std::u16string_view> UnitKindButtons() { return kUnitKindButtons; }
std::span<const std::u16string_view> ValuePlaceItems() { return kValuePlaceItems; }

std::u16string HiddenValuePlaceStatus(const OptionControls& controls) {
  const int32_t place = controls.valuePlace;
  // Guards the index into the items as well: -1 (no selection) and 0 both give an empty text,
  // while 1 and 2 name their item.
  if (place <= 0 || place >= static_cast<int32_t>(kValuePlaceItems.size())) return {};
  return u"寸法値の位置：" + std::u16string(kValuePlaceItems[static_cast<size_t>(place)]);
}

std::u16string StoredValueOf(const OptionControls& controls, OptionControl control) {
  // The member pointer held in the row decides which branch is compiled for it, so a new option of
  // an existing type needs no code here.
  return std::visit(
      [&controls](auto member) -> std::u16string {
        const auto& value = controls.*member;
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, int32_t>) {
          return IntToText(value);
        } else if constexpr (std::is_same_v<Value, bool>) {
          return BoolToStr01(value);
        } else {
          return value;
        }
      },
      InfoOf(control).member);
}

void ApplyStoredValue(OptionControls& controls, OptionControl control, std::u16string_view text) {
  const OptionControlInfo& info = InfoOf(control);
  std::visit(
      [&controls, &info, text](auto member) {
        auto& value = controls.*member;
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, int32_t>) {
          int32_t v = StrToIntZero(text);
          // This has to come before the general clamping. For ValuePlace with its 3 items, a
          // stored 3 becomes 0 here; the list rule below would turn it into -1.
          if (info.outside == First && (v < 0 || v >= info.itemCount)) v = 0;
          if (v < 0) v = 0;
          // With 12 end marks a stored 12 becomes -1, which CheckOptions then refuses; with 2
          // radio buttons a stored 5 becomes 1, which passes. A stored -1 was already raised to 0
          // above, so a missing selection does not survive being stored and read back.
          if (v >= info.itemCount) v = info.kind == ControlKind::List ? -1 : info.itemCount - 1;
          value = v;
        } else if constexpr (std::is_same_v<Value, bool>) {
          value = StrToIntZero(text) != 0;
        } else {
          value = std::u16string(text);
        }
      },
      info.member);
}

void ApplySetValue(OptionControls& controls, OptionControl control, std::u16string_view text) {
  const OptionControlInfo& info = InfoOf(control);
  // The range is tested before ApplyStoredValue sees the text, because that function would quietly
  // replace a bad index by the first item. For ValuePlace, "3" leaves -1 here, and "2" goes on and
  // is stored as 2.
  if (info.outside == First) {
    const int32_t v = StrToIntZero(text);
    if (v < 0 || v >= info.itemCount) {
      // Needs a row whose member is an item index: std::get throws std::bad_variant_access for any
      // other, so an option marked First has to be a list or a radio group.
      controls.*std::get<int32_t OptionControls::*>(info.member) = -1;
      return;
    }
  }
  ApplyStoredValue(controls, control, text);
}

std::u16string_view FieldLabel(OptionControl control) {
  switch (control) {
    case OptionControl::MarkScale:
      return u"端点倍率";
    case OptionControl::ArrowLen:
      return u"矢印の長さ";
    case OptionControl::ArrowAngle:
      return u"矢印の角度";
    case OptionControl::TextGap:
      return u"寸法値と水平線との距離";
    case OptionControl::PointGap:
      return u"計測点と寸法補助線の距離";
    case OptionControl::Overshoot:
      return u"寸法補助線のはみ出し距離";
    case OptionControl::ReverseOverhang:
      return u"逆矢印の寸法はみだし距離";
    // Options without a label give an empty view. The views returned above point at string
    // literals, so they stay valid for the whole run.
    default:
      return {};
  }
}

DimOptions TakeDimOptions(const OptionControls& controls) {
  DimOptions o;
  for (const OptionControlInfo& info : AllOptionControls()) {
    // Visiting two variants compiles the lambda for each pairing of their types, including ones no
    // row uses. Those pairings match neither branch and would copy nothing, which is why
    // IsConsistent refuses a row whose two members do not fit.
    std::visit(
        [&controls, &o](auto from, auto to) {
          const auto& value = controls.*from;
          auto& target = o.*to;
          using From = std::decay_t<decltype(value)>;
          using To = std::decay_t<decltype(target)>;
          // Only a text whose target is a double is parsed; the prefix and suffix have text
          // targets and are copied unchanged by the branch below, as are indexes and bools. An
          // index of -1 is copied too, so the checks belong before the generation.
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
