// The options of a run as one table: for each option the name --set spells, the kind of
// control that holds it, its member in OptionControls and in DimOptions, its line in the settings
// file, how many items its list or radio group has and how an index outside them is read. The
// accessors, the settings file, the batch run's --set and the dialog's copy in and out all loop
// over this table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "tool/dim_options.h"

namespace dimline {

// The options in the order of the table's rows (DimOptions' fields); the dialog's layout maps
// each to its control.
enum class OptionControl {
  StartMark,
  EndMark,
  MarkScale,
  ArrowLen,
  ArrowAngle,
  TextKind,
  Prefix,
  Suffix,
  Precision,
  Rounding,
  ZeroShow,
  UnitKind,
  Comma,
  AddUnit,
  FullWidth,
  DimObject,
  TextGap,
  PointGap,
  Overshoot,
  ReverseOverhang,
  ValuePlace,
};
inline constexpr size_t kOptionCount = 21;

// A list or a radio group holds an item index, a field its text, a check box a bool.
enum class ControlKind { List, Radio, Field, Check };

// What a stored index outside the items of a list or radio group becomes.
enum class OutsideIndex {
  Kept,   // below 0 the first item; beyond the last no selection (a list) or the last button
  First,  // the first item, whichever side it lies on: the option was added behind the 34 lines
};

using ControlMember = std::variant<int32_t OptionControls::*, std::u16string OptionControls::*,
                                   bool OptionControls::*>;
using DimOptionMember = std::variant<int32_t DimOptions::*, double DimOptions::*,
                                     std::u16string DimOptions::*, bool DimOptions::*>;

struct OptionControlInfo {
  OptionControl control;
  std::u16string_view optionName;  // the DimOptions field, as --set spells it: "StartMark"
  ControlKind kind;
  ControlMember member;    // where OptionControls holds the control's value
  DimOptionMember option;  // where DimOptions holds the value the generation uses
  int32_t settingsLine;    // 1-based line of the settings file holding the value
  int32_t itemCount;       // items of a list or buttons of a radio group; 0 otherwise
  OutsideIndex outside;    // how a stored index outside the items is read
};

// All the options, in the order of DimOptions' fields; row i is OptionControl i.
std::span<const OptionControlInfo, kOptionCount> AllOptionControls();
const OptionControlInfo& InfoOf(OptionControl control);
// The option of that DimOptions field name (exact, case-sensitive).
std::optional<OptionControl> FindOptionByName(std::u16string_view optionName);

// Item texts of the fixed lists and radio groups. The text-style list (ComboBox3) is filled per
// run; see text_styles.h.
std::span<const std::u16string_view> EndMarkItems();     // ComboBox1 and ComboBox2, 12 items
std::span<const std::u16string_view> PrecisionItems();   // ComboBox4, 9 items
std::span<const std::u16string_view> RoundingItems();    // ComboBox5, 3 items
std::span<const std::u16string_view> ZeroShowButtons();  // RadioGroup1, 2 buttons
std::span<const std::u16string_view> UnitKindButtons();  // RadioGroup2, 2 buttons
std::span<const std::u16string_view> ValuePlaceItems();  // ComboBox6, 3 items

// The status line's words while the preview, and the list of the value's place under it, are
// hidden: a place other than the first (中央) still applies, so it is named
// (「寸法値の位置：収まらない時は外側（計測点側）」); empty for the first or no place.
std::u16string HiddenValuePlaceStatus(const OptionControls& controls);

// The value of one control as the settings file stores it: an item index (-1 for none), the
// field's text as typed, "1" or "0" for a check box.
std::u16string StoredValueOf(const OptionControls& controls, OptionControl control);
// Sets one control from its stored text. An index below 0 becomes 0; a list index beyond the
// last item becomes -1 (no selection), a radio index beyond the last button the last button. A
// field takes the text unchanged. A check box is ticked when the text's integer is not 0, so a
// text that is no integer clears it.
// An index outside the items of a row read as OutsideIndex::First becomes its first item.
void ApplyStoredValue(OptionControls& controls, OptionControl control, std::u16string_view text);
// Sets one control from the value of --set: as ApplyStoredValue, except that a row read as
// OutsideIndex::First takes only an index of its items; any other leaves it without a selection,
// which the checks then report as they report a list given an index beyond its items.
void ApplySetValue(OptionControls& controls, OptionControl control, std::u16string_view text);

// The words the run's messages name a numeric field by: the gap fields as the dialog labels them,
// the arrow's fields with 矢印の before them; empty for the other options.
std::u16string_view FieldLabel(OptionControl control);

// The values the generation works with, taken from the controls: numeric fields through
// StrToFloatZero, so a field that holds no number counts as 0.
DimOptions TakeDimOptions(const OptionControls& controls);

}  // namespace dimline
