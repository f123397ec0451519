// The options dialog as data: the window's size and colours, and every child window with its id,
// kind, place, text and limits, listed in the order the Tab key visits them. The Win32 code only
// creates what this table describes; the test driver finds the controls by these ids. Every
// length and font height is in pixels at 96 dots per inch; the window scales them to the
// resolution of the screen it stands on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "tool/option_controls.h"

namespace dimline {

// The resolution the layout's pixels are given at.
inline constexpr int kLayoutDpi = 96;

inline constexpr int kClientWidth = 493;
inline constexpr int kClientHeight = 407;
// The bottom panel with the two buttons; the client panel fills the rest above it.
inline constexpr int kButtonPanelHeight = 41;
inline constexpr int kClientPanelHeight = kClientHeight - kButtonPanelHeight;
// The preview stands in a panel of its own to the right of everything else, the whole height of
// the client area; the window is this much wider while it shows.
inline constexpr int kPreviewWidth = 300;

// Colours as red, green, blue.
struct Rgb {
  uint8_t r, g, b;
};
inline constexpr Rgb kFormColor{192, 220, 192};
inline constexpr Rgb kNoteColor{187, 235, 244};

inline constexpr std::u16string_view kFormFontName = u"Tahoma";
inline constexpr int kFormFontHeight = 13;
inline constexpr std::u16string_view kSmallFontName = u"ＭＳ ゴシック";
inline constexpr int kSmallFontHeight = 11;

// Ids of the child windows. Button1 and Button2 carry the ids the dialog manager sends for Enter
// and Escape (IDOK, IDCANCEL).
enum ControlId : int {
  kButton1 = 1,
  kButton2 = 2,
  kComboBox1 = 1001,
  kComboBox2,
  kComboBox3,
  kComboBox4,
  kComboBox5,
  kComboBox6,  // where the value goes (ValuePlace), under the preview
  kEdit1 = 1011,
  kEdit2,
  kEdit3,
  kEdit4,
  kEdit5,
  kEdit6,
  kEdit7,
  kEdit8,
  kEdit9,
  kCheckBox1 = 1021,
  kCheckBox2,
  kCheckBox3,
  kCheckBox4,
  kRadioGroup1 = 1031,  // the captioned frame
  kRadioGroup1Button0,  // "無"
  kRadioGroup1Button1,  // "有"
  kRadioGroup2,
  kRadioGroup2Button0,  // "mm"
  kRadioGroup2Button1,  // "ｍ"
  kMemo1 = 1041,
  kLabelM = 1042,
  kPreviewToggle = 1051,  // the check box that shows or hides the preview
  kPreviewPanel = 1052,
  kValuePlaceLabel = 1053,  // "寸法値の位置" with its access key, just before its list
  kFirstLabel = 1101,       // the plain labels, numbered in table order
};

enum class WidgetKind {
  DropList,  // drop-down list without an edit part
  Edit,      // single-line edit field
  CheckBox,
  RadioFrame,   // the captioned frame of a radio group
  RadioButton,  // a button of a radio group; the first of a group starts it
  Button,
  DefaultButton,
  Memo,         // the read-only note
  Label,        // sized to its text
  KeyLabel,     // a label whose '&' marks the access key of the control that follows it
  SmallLabel,   // a label in the small fixed-pitch font
  StatusLabel,  // centred text, fixed size
  Preview,      // the preview panel (ui/preview_panel.h)
};

// One child window. Places are in pixels of the window's client area at kLayoutDpi; a label's
// width and height of 0 mean "as wide and high as its text".
struct Widget {
  int id;
  WidgetKind kind;
  int x, y, width, height;
  // A caption; lists and fields start empty and take their content from the options.
  std::u16string_view text;
  int limit;      // most characters the user can type into an edit field; 0 for no limit
  bool isImeOff;  // the input method is switched off while the control has the focus
  bool isTabStop;
};

// Every child window: first the Tab stops in Tab order, each after the label that gives it an
// access key, then everything the Tab key skips.
std::span<const Widget> DialogWidgets();

// The preview's column, right of the form: it shows and hides with the preview.
inline bool IsInPreviewColumn(const Widget& widget) { return widget.x >= kClientWidth; }

// The sixteen lines of the note Memo1.
std::span<const std::u16string_view> NoteLines();

// The list, field, check box or radio button holding each option, indexed by OptionControl; for a
// radio group the id of its first button.
inline constexpr std::array<int, kOptionCount> kOptionControlIds{
    kComboBox1,           // StartMark
    kComboBox2,           // EndMark
    kEdit1,               // MarkScale
    kEdit7,               // ArrowLen
    kEdit8,               // ArrowAngle
    kComboBox3,           // TextKind
    kEdit2,               // Prefix
    kEdit3,               // Suffix
    kComboBox4,           // Precision
    kComboBox5,           // Rounding
    kRadioGroup1Button0,  // ZeroShow
    kRadioGroup2Button0,  // UnitKind
    kCheckBox1,           // Comma
    kCheckBox2,           // AddUnit
    kCheckBox3,           // FullWidth
    kCheckBox4,           // DimObject
    kEdit4,               // TextGap
    kEdit5,               // PointGap
    kEdit6,               // Overshoot
    kEdit9,               // ReverseOverhang
    kComboBox6,           // ValuePlace
};

// A missing row would leave an option on id 0; two rows on one id would copy two options into
// one control.
constexpr bool IsEveryOptionOnAControlOfItsOwn() {
  for (size_t i = 0; i < kOptionControlIds.size(); ++i) {
    if (kOptionControlIds[i] == 0) return false;
    for (size_t k = 0; k < i; ++k) {
      if (kOptionControlIds[k] == kOptionControlIds[i]) return false;
    }
  }
  return true;
}
static_assert(IsEveryOptionOnAControlOfItsOwn());

inline int ControlIdOf(OptionControl control) {
  return kOptionControlIds[static_cast<size_t>(control)];
}

}  // namespace dimline
