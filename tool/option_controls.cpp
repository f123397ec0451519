#include "tool/option_controls.h"

#include <array>

#include "util/number_text.h"

namespace dimline {

namespace {

constexpr int32_t kMarkCount = 12;

constexpr std::array<OptionControlInfo, 20> kControls{{
    {OptionControl::ComboBox1, u"ComboBox1", u"StartMark", ControlKind::List, kMarkCount},
    {OptionControl::ComboBox2, u"ComboBox2", u"EndMark", ControlKind::List, kMarkCount},
    {OptionControl::Edit1, u"Edit1", u"MarkScale", ControlKind::Field, 0},
    {OptionControl::Edit7, u"Edit7", u"ArrowLen", ControlKind::Field, 0},
    {OptionControl::Edit8, u"Edit8", u"ArrowAngle", ControlKind::Field, 0},
    {OptionControl::ComboBox3, u"ComboBox3", u"TextKind", ControlKind::List, 11},
    {OptionControl::Edit2, u"Edit2", u"Prefix", ControlKind::Field, 0},
    {OptionControl::Edit3, u"Edit3", u"Suffix", ControlKind::Field, 0},
    {OptionControl::ComboBox4, u"ComboBox4", u"Precision", ControlKind::List, 9},
    {OptionControl::ComboBox5, u"ComboBox5", u"Rounding", ControlKind::List, 3},
    {OptionControl::RadioGroup1, u"RadioGroup1", u"ZeroShow", ControlKind::Radio, 2},
    {OptionControl::RadioGroup2, u"RadioGroup2", u"UnitKind", ControlKind::Radio, 2},
    {OptionControl::CheckBox1, u"CheckBox1", u"Comma", ControlKind::Check, 0},
    {OptionControl::CheckBox2, u"CheckBox2", u"AddUnit", ControlKind::Check, 0},
    {OptionControl::CheckBox3, u"CheckBox3", u"FullWidth", ControlKind::Check, 0},
    {OptionControl::CheckBox4, u"CheckBox4", u"DimObject", ControlKind::Check, 0},
    {OptionControl::Edit4, u"Edit4", u"TextGap", ControlKind::Field, 0},
    {OptionControl::Edit5, u"Edit5", u"PointGap", ControlKind::Field, 0},
    {OptionControl::Edit6, u"Edit6", u"Overshoot", ControlKind::Field, 0},
    {OptionControl::Edit9, u"Edit9", u"ReverseOverhang", ControlKind::Field, 0},
}};

constexpr std::array<std::u16string_view, kMarkCount> kEndMarkItems{
    u"線矢印", u"△", u"□", u"Ｏ", u"○", u"■", u"▲", u"●", u"～", u"＞", u"／", u"△"};
constexpr std::array<std::u16string_view, 9> kPrecisionItems{
    u"1",       u"0.1",      u"0.01",      u"0.001",     u"0.0001",
    u"0.00001", u"0.000001", u"0.0000001", u"0.00000001"};
constexpr std::array<std::u16string_view, 3> kRoundingItems{u"切り捨て", u"切り上げ", u"四捨五入"};
constexpr std::array<std::u16string_view, 2> kZeroShowButtons{u"無", u"有"};
constexpr std::array<std::u16string_view, 2> kUnitKindButtons{u"mm", u"ｍ"};

// Templates so that one accessor serves const and mutable controls.
template <typename Controls>
auto IndexOf(Controls& c, OptionControl control) -> decltype(&c.startMark) {
  switch (control) {
    case OptionControl::ComboBox1:
      return &c.startMark;
    case OptionControl::ComboBox2:
      return &c.endMark;
    case OptionControl::ComboBox3:
      return &c.textKind;
    case OptionControl::ComboBox4:
      return &c.precision;
    case OptionControl::ComboBox5:
      return &c.rounding;
    case OptionControl::RadioGroup1:
      return &c.zeroShow;
    case OptionControl::RadioGroup2:
      return &c.unitKind;
    default:
      return nullptr;
  }
}

template <typename Controls>
auto TextOf(Controls& c, OptionControl control) -> decltype(&c.markScale) {
  switch (control) {
    case OptionControl::Edit1:
      return &c.markScale;
    case OptionControl::Edit2:
      return &c.prefix;
    case OptionControl::Edit3:
      return &c.suffix;
    case OptionControl::Edit4:
      return &c.textGap;
    case OptionControl::Edit5:
      return &c.pointGap;
    case OptionControl::Edit6:
      return &c.overshoot;
    case OptionControl::Edit7:
      return &c.arrowLen;
    case OptionControl::Edit8:
      return &c.arrowAngle;
    case OptionControl::Edit9:
      return &c.reverseOverhang;
    default:
      return nullptr;
  }
}

template <typename Controls>
auto CheckOf(Controls& c, OptionControl control) -> decltype(&c.comma) {
  switch (control) {
    case OptionControl::CheckBox1:
      return &c.comma;
    case OptionControl::CheckBox2:
      return &c.addUnit;
    case OptionControl::CheckBox3:
      return &c.fullWidth;
    case OptionControl::CheckBox4:
      return &c.dimObject;
    default:
      return nullptr;
  }
}

}  // namespace

std::span<const OptionControlInfo> AllOptionControls() { return kControls; }

const OptionControlInfo& InfoOf(OptionControl control) {
  for (const OptionControlInfo& info : kControls) {
    if (info.control == control) return info;
  }
  return kControls[0];  // unreachable: every control is in the table
}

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

std::u16string StoredValueOf(const OptionControls& controls, OptionControl control) {
  const OptionControls& c = controls;
  if (const int32_t* index = IndexOf(c, control)) return IntToText(*index);
  if (const std::u16string* text = TextOf(c, control)) return *text;
  if (const bool* check = CheckOf(c, control)) return BoolToStr01(*check);
  return {};
}

void ApplyStoredValue(OptionControls& controls, OptionControl control, std::u16string_view text) {
  if (int32_t* index = IndexOf(controls, control)) {
    const OptionControlInfo& info = InfoOf(control);
    int32_t v = StrToIntZero(text);
    if (v < 0) v = 0;
    if (v >= info.itemCount) v = info.kind == ControlKind::List ? -1 : info.itemCount - 1;
    *index = v;
  } else if (std::u16string* field = TextOf(controls, control)) {
    *field = std::u16string(text);
  } else if (bool* check = CheckOf(controls, control)) {
    *check = false;
    if (StrToIntZero(text) != 0) *check = true;
  }
}

}  // namespace dimline
