// The twenty option controls of the dialog as data: which control holds which option, of what
// kind it is, how many items a list or radio group has and the texts of those items, and how the
// settings file (and the batch run's --set) reads and writes one control's value as text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tool/dim_options.h"

namespace dimline {

// Named after the dialog's controls; each control holds one option.
enum class OptionControl {
  ComboBox1,    // StartMark
  ComboBox2,    // EndMark
  ComboBox3,    // TextKind
  ComboBox4,    // Precision
  ComboBox5,    // Rounding
  RadioGroup1,  // ZeroShow
  RadioGroup2,  // UnitKind
  Edit1,        // MarkScale
  Edit2,        // Prefix
  Edit3,        // Suffix
  Edit4,        // TextGap
  Edit5,        // PointGap
  Edit6,        // Overshoot
  Edit7,        // ArrowLen
  Edit8,        // ArrowAngle
  Edit9,        // ReverseOverhang
  CheckBox1,    // Comma
  CheckBox2,    // AddUnit
  CheckBox3,    // FullWidth
  CheckBox4,    // DimObject
};

enum class ControlKind { List, Radio, Field, Check };

struct OptionControlInfo {
  OptionControl control;
  std::u16string_view controlName;  // "ComboBox1"
  std::u16string_view optionName;   // the DimOptions field, "StartMark"
  ControlKind kind;
  int32_t itemCount;  // items of a list or buttons of a radio group; 0 otherwise
};

// All twenty controls, in the order of DimOptions' fields.
std::span<const OptionControlInfo> AllOptionControls();
const OptionControlInfo& InfoOf(OptionControl control);
// The control holding the DimOptions field of that name (exact, case-sensitive).
std::optional<OptionControl> FindOptionByName(std::u16string_view optionName);

// Item texts of the fixed lists and radio groups. The text-style list (ComboBox3) is filled per
// run; see text_styles.h.
std::span<const std::u16string_view> EndMarkItems();     // ComboBox1 and ComboBox2, 12 items
std::span<const std::u16string_view> PrecisionItems();   // ComboBox4, 9 items
std::span<const std::u16string_view> RoundingItems();    // ComboBox5, 3 items
std::span<const std::u16string_view> ZeroShowButtons();  // RadioGroup1, 2 buttons
std::span<const std::u16string_view> UnitKindButtons();  // RadioGroup2, 2 buttons

// The value of one control as the settings file stores it: an item index (-1 for none), the
// field's text as typed, "1" or "0" for a check box.
std::u16string StoredValueOf(const OptionControls& controls, OptionControl control);
// Sets one control from its stored text. An index below 0 becomes 0; a list index beyond the
// last item becomes -1 (no selection), a radio index beyond the last button the last button. A
// field takes the text unchanged. A check box is ticked when the text's integer is not 0, so a
// text that is no integer clears it.
void ApplyStoredValue(OptionControls& controls, OptionControl control, std::u16string_view text);

}  // namespace dimline
