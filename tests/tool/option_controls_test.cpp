#include "tool/option_controls.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "io/number_write.h"
#include "tool/settings_file.h"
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

// Lines 3 to 22 of the settings file each hold one of the first twenty options; ValuePlace,
// added later, lies on line 36 behind the preview's line and reads any other index as its first.
TEST(OptionTable, SettingsLinesCoverThreeToTwentyTwoOnceAndThenLine36) {
  std::array<int, 20> seen{};
  for (const OptionControlInfo& info : AllOptionControls()) {
    if (info.control == OptionControl::ValuePlace) {
      EXPECT_EQ(info.settingsLine, static_cast<int32_t>(kValuePlaceLine));
      EXPECT_EQ(info.outside, OutsideIndex::First);
      continue;
    }
    EXPECT_EQ(info.outside, OutsideIndex::Kept);
    ASSERT_GE(info.settingsLine, 3);
    ASSERT_LE(static_cast<size_t>(info.settingsLine), kReadBackLineCount);
    ++seen[static_cast<size_t>(info.settingsLine - 3)];
  }
  for (int count : seen) EXPECT_EQ(count, 1);
}

// The settings file reads a ValuePlace that is no item as 0; --set leaves the list without a
// selection, which the checks report. The other lists keep their reading both ways.
TEST(OptionTable, AnIndexOutsideTheItemsFromTheFileAndFromSet) {
  const struct {
    OptionControl control;
    const char16_t* text;
    int32_t stored, set;
  } cases[] = {
      {OptionControl::ValuePlace, u"0", 0, 0},   {OptionControl::ValuePlace, u"2", 2, 2},
      {OptionControl::ValuePlace, u"3", 0, -1},  {OptionControl::ValuePlace, u"-1", 0, -1},
      {OptionControl::ValuePlace, u"one", 0, 0}, {OptionControl::ValuePlace, u"1 ", 0, 0},
      {OptionControl::StartMark, u"12", -1, -1}, {OptionControl::StartMark, u"-1", 0, 0},
      {OptionControl::Precision, u"9", -1, -1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(InfoOf(row.control).optionName) + "=" + Utf16ToUtf8(row.text));
    OptionControls stored;
    ApplyStoredValue(stored, row.control, row.text);
    EXPECT_EQ(StoredValueOf(stored, row.control), IntToText(row.stored));
    OptionControls set;
    ApplySetValue(set, row.control, row.text);
    EXPECT_EQ(StoredValueOf(set, row.control), IntToText(row.set));
  }
}

TEST(OptionTable, ValuePlaceItems) {
  const std::vector<std::u16string_view> items(ValuePlaceItems().begin(), ValuePlaceItems().end());
  EXPECT_EQ(items, (std::vector<std::u16string_view>{u"中央", u"収まらない時は外側（計測点側）",
                                                     u"収まらない時は外側（寸法補助線側）"}));
}

// With the preview hidden, a stored place other than 中央 still moves the value: the status line
// names it, and says nothing for 中央 or a place the list cannot show.
TEST(OptionTable, HiddenValuePlaceIsNamedOnTheStatusLine) {
  const struct {
    int32_t place;
    std::u16string status;
  } cases[] = {
      {0, u""},
      {1, u"寸法値の位置：収まらない時は外側（計測点側）"},
      {2, u"寸法値の位置：収まらない時は外側（寸法補助線側）"},
      {-1, u""},
      {3, u""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.place);
    OptionControls controls;
    controls.valuePlace = row.place;
    EXPECT_EQ(HiddenValuePlaceStatus(controls), row.status);
  }
}

}  // namespace
}  // namespace dimline
