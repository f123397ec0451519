#include "tool/option_controls.h"

#include <gtest/gtest.h>

#include "util/encoding.h"

namespace dimline {
namespace {

// A value no control holds at first: the second item, a ticked box, a text of its own.
std::u16string ChangedValue(const OptionControlInfo& info) {
  switch (info.kind) {
    case ControlKind::List:
    case ControlKind::Radio:
    case ControlKind::Check:
      return u"1";
    case ControlKind::Field:
      return u"x" + std::u16string(info.optionName);
  }
  return {};
}

// Two rows pointing at one member would make one option overwrite another in the settings file,
// the dialog and --set.
TEST(OptionTable, EachOptionSetsOnlyItsOwnControl) {
  const OptionControls initial;
  for (const OptionControlInfo& info : AllOptionControls()) {
    SCOPED_TRACE(Utf16ToUtf8(info.optionName));
    OptionControls controls;
    const std::u16string value = ChangedValue(info);
    ApplyStoredValue(controls, info.control, value);
    for (const OptionControlInfo& other : AllOptionControls()) {
      SCOPED_TRACE(Utf16ToUtf8(other.optionName));
      const std::u16string expected =
          other.control == info.control ? value : StoredValueOf(initial, other.control);
      EXPECT_EQ(StoredValueOf(controls, other.control), expected);
    }
  }
}

TEST(OptionTable, NamesFindTheirOptionExactly) {
  for (const OptionControlInfo& info : AllOptionControls()) {
    SCOPED_TRACE(Utf16ToUtf8(info.optionName));
    EXPECT_EQ(FindOptionByName(info.optionName), info.control);
    EXPECT_EQ(&InfoOf(info.control), &info);
  }
  for (std::u16string_view name : {u"", u"startmark", u"StartMark ", u"Start", u"ComboBox1"}) {
    SCOPED_TRACE(Utf16ToUtf8(name));
    EXPECT_EQ(FindOptionByName(name), std::nullopt);
  }
}

// Lines 3 to 22 of the settings file each hold one option.
TEST(OptionTable, SettingsLinesCoverThreeToTwentyTwoOnce) {
  std::array<int, kOptionCount> seen{};
  for (const OptionControlInfo& info : AllOptionControls()) {
    ASSERT_GE(info.settingsLine, 3);
    ASSERT_LE(info.settingsLine, 22);
    ++seen[static_cast<size_t>(info.settingsLine - 3)];
  }
  for (int count : seen) EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace dimline
