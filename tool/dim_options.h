// The options of one run: the state of the dialog's controls as one plain value
// (OptionControls), and DimOptions, the values the generation works with, taken from it
// (TakeDimOptions, tool/option_controls.h).
#pragma once

#include <cstdint>
#include <string>

namespace dimline {

// What the dialog's controls hold. Lists and radio groups give their item index (-1 for none),
// fields their text exactly as typed, check boxes whether they are ticked. Defaults are the
// form's initial values.
struct OptionControls {
  int32_t startMark = 0;              // ComboBox1, 0..11
  int32_t endMark = 0;                // ComboBox2, 0..11
  int32_t textKind = -1;              // ComboBox3, 0..10; filled per run, nothing selected at first
  int32_t precision = 3;              // ComboBox4, 0..8
  int32_t rounding = 2;               // ComboBox5, 0..2
  int32_t zeroShow = 0;               // RadioGroup1, 0..1
  int32_t unitKind = 0;               // RadioGroup2, 0..1
  int32_t valuePlace = 0;             // ComboBox6, 0..2: where the value goes (value_place.h)
  std::u16string markScale = u"1";    // Edit1
  std::u16string prefix;              // Edit2
  std::u16string suffix;              // Edit3
  std::u16string textGap = u"0.5";    // Edit4
  std::u16string pointGap = u"2";     // Edit5
  std::u16string overshoot = u"2";    // Edit6
  std::u16string arrowLen = u"3";     // Edit7
  std::u16string arrowAngle = u"15";  // Edit8
  std::u16string reverseOverhang = u"2";  // Edit9
  bool comma = false;                     // CheckBox1
  bool addUnit = false;                   // CheckBox2
  bool fullWidth = false;                 // CheckBox3
  bool dimObject = false;                 // CheckBox4

  bool operator==(const OptionControls&) const = default;
};

// The option values the generation uses; lengths are millimetres on paper, angles degrees.
struct DimOptions {
  int32_t StartMark = 0;
  int32_t EndMark = 0;
  double MarkScale = 0;
  double ArrowLen = 0;
  double ArrowAngle = 0;
  int32_t TextKind = -1;
  std::u16string Prefix;
  std::u16string Suffix;
  int32_t Precision = 0;
  int32_t Rounding = 0;
  int32_t ZeroShow = 0;
  int32_t UnitKind = 0;
  bool Comma = false;
  bool AddUnit = false;
  bool FullWidth = false;
  bool DimObject = false;
  double TextGap = 0;
  double PointGap = 0;
  double Overshoot = 0;
  double ReverseOverhang = 0;
  int32_t ValuePlace = 0;  // 0 centred, 1 or 2 beside the measured point or the selected line
};

}  // namespace dimline
