#include "ui/dialog_layout.h"

#include <array>

namespace dimline {
namespace {

using enum WidgetKind;

// The buttons of a radio group share its inner width in two columns below its caption line.
constexpr int kRadioTop = 17;
constexpr int kRadioLeft = 8;
constexpr int kRadioWidth = 67;
constexpr int kRadioHeight = 20;

// The client panel's raised edge is one pixel wide; the status label lies inside it.
constexpr int kPanelEdge = 1;
constexpr int kStatusHeight = 16;
// The drawing stands this far inside the preview's panel.
constexpr int kPreviewInset = 4;
// Under the picture, the list of the value's place with its label above it, as the text style's
// label stands above its list: one row of the column is too narrow for the label beside the
// list's longest item.
constexpr int kListHeight = 24;
constexpr int kValuePlaceListTop = kClientHeight - kPreviewInset - kListHeight;
constexpr int kValuePlaceLabelTop = kValuePlaceListTop - 17;
constexpr int kPreviewColumnLeft = kClientWidth + kPreviewInset;
constexpr int kPreviewColumnWidth = kPreviewWidth - 2 * kPreviewInset;

// clang-format off
constexpr std::array kWidgets{
    // The Tab stops, in Tab order.
    Widget{kComboBox1, DropList, 48, 4, 81, 24, u"", 0, true, true},
    Widget{kComboBox2, DropList, 48, 28, 81, 24, u"", 0, true, true},
    Widget{kComboBox3, DropList, 136, 28, 169, 24, u"", 0, true, true},
    Widget{kEdit1, Edit, 72, 112, 57, 24, u"", 16, true, true},
    Widget{kEdit2, Edit, 200, 56, 105, 24, u"", 32, false, true},
    Widget{kEdit3, Edit, 200, 80, 105, 24, u"", 32, false, true},
    Widget{kEdit4, Edit, 200, 252, 57, 24, u"", 16, true, true},
    Widget{kComboBox4, DropList, 200, 136, 105, 24, u"", 0, true, true},
    Widget{kEdit7, Edit, 48, 64, 33, 24, u"", 8, true, true},
    Widget{kEdit8, Edit, 48, 88, 33, 24, u"", 8, true, true},
    Widget{kCheckBox1, CheckBox, 8, 232, 145, 17, u"３桁毎カンマ付加", 0, false, true},
    Widget{kCheckBox2, CheckBox, 152, 232, 105, 17, u"単位の付加", 0, false, true},
    Widget{kComboBox5, DropList, 200, 160, 105, 24, u"", 0, true, true},
    Widget{kRadioGroup1Button0, RadioButton, 8 + kRadioLeft, 184 + kRadioTop, kRadioWidth,
           kRadioHeight, u"無", 0, false, true},
    Widget{kRadioGroup1Button1, RadioButton, 8 + kRadioLeft + kRadioWidth, 184 + kRadioTop,
           kRadioWidth, kRadioHeight, u"有", 0, false, false},
    Widget{kRadioGroup2Button0, RadioButton, 160 + kRadioLeft, 184 + kRadioTop, kRadioWidth,
           kRadioHeight, u"mm", 0, false, true},
    Widget{kRadioGroup2Button1, RadioButton, 160 + kRadioLeft + kRadioWidth, 184 + kRadioTop,
           kRadioWidth, kRadioHeight, u"ｍ", 0, false, false},
    Widget{kCheckBox3, CheckBox, 256, 232, 129, 17, u"寸法値を全角化", 0, false, true},
    Widget{kCheckBox4, CheckBox, 384, 232, 105, 17, u"寸法図形化", 0, false, true},
    Widget{kEdit5, Edit, 200, 276, 57, 24, u"", 16, true, true},
    Widget{kEdit6, Edit, 200, 300, 57, 24, u"", 16, true, true},
    Widget{kEdit9, Edit, 200, 324, 57, 24, u"", 16, true, true},
    Widget{kButton1, DefaultButton, 4, kClientPanelHeight + 4, 85, 35, u"ＯＫ (&Y)", 0, false,
           true},
    Widget{kButton2, Button, 100, kClientPanelHeight + 4, 130, 35, u"キャンセル (&N)", 0, false,
           true},
    Widget{kPreviewToggle, CheckBox, 242, kClientPanelHeight + 13, 121, 17, u"プレビュー (&P)", 0,
           false, true},
    Widget{kValuePlaceLabel, KeyLabel, kPreviewColumnLeft, kValuePlaceLabelTop, 0, 0,
           u"寸法値の位置 (&L)", 0, false, false},
    Widget{kComboBox6, DropList, kPreviewColumnLeft, kValuePlaceListTop, kPreviewColumnWidth,
           kListHeight, u"", 0, true, true},
    // Skipped by Tab.
    Widget{kMemo1, Memo, 312, 0, 177, 225, u"", 0, false, false},
    Widget{kRadioGroup1, RadioFrame, 8, 184, 145, 41, u"小数点以下の０表示", 0, false, false},
    Widget{kRadioGroup2, RadioFrame, 160, 184, 145, 41, u"寸法値の単位", 0, false, false},
    Widget{kPreviewPanel, Preview, kPreviewColumnLeft, kPreviewInset, kPreviewColumnWidth,
           kValuePlaceLabelTop - kPreviewInset - kPreviewInset, u"", 0, false, false},
    Widget{kLabelM, StatusLabel, kPanelEdge, kClientPanelHeight - kPanelEdge - kStatusHeight,
           kClientWidth - 2 * kPanelEdge, kStatusHeight, u"", 0, false, false},
    Widget{kFirstLabel + 0, Label, 8, 8, 0, 0, u"始点", 0, false, false},
    Widget{kFirstLabel + 1, Label, 8, 32, 0, 0, u"終点", 0, false, false},
    Widget{kFirstLabel + 2, SmallLabel, 8, 52, 0, 0, u"（線矢印）", 0, false, false},
    Widget{kFirstLabel + 3, Label, 136, 8, 0, 0, u"寸法値の文字種", 0, false, false},
    Widget{kFirstLabel + 4, Label, 136, 60, 0, 0, u"接頭文字", 0, false, false},
    Widget{kFirstLabel + 5, Label, 136, 84, 0, 0, u"接尾文字", 0, false, false},
    Widget{kFirstLabel + 6, Label, 8, 69, 0, 0, u"長さ", 0, false, false},
    Widget{kFirstLabel + 7, Label, 84, 69, 0, 0, u"図寸mm", 0, false, false},
    Widget{kFirstLabel + 8, Label, 8, 92, 0, 0, u"角度", 0, false, false},
    Widget{kFirstLabel + 9, Label, 84, 90, 0, 0, u"°", 0, false, false},
    Widget{kFirstLabel + 10, Label, 8, 116, 0, 0, u"端点倍率", 0, false, false},
    Widget{kFirstLabel + 11, Label, 135, 116, 0, 0, u"（点マーカ　線矢印を除く）", 0, false, false},
    Widget{kFirstLabel + 12, Label, 8, 140, 0, 0, u"寸法値の精度", 0, false, false},
    Widget{kFirstLabel + 13, Label, 8, 164, 0, 0, u"寸法値の丸め", 0, false, false},
    Widget{kFirstLabel + 14, Label, 8, 256, 0, 0, u"寸法値と水平線との距離", 0, false, false},
    Widget{kFirstLabel + 15, Label, 264, 256, 0, 0, u"図寸mm", 0, false, false},
    Widget{kFirstLabel + 16, Label, 8, 280, 0, 0, u"計測点と寸法補助線の距離", 0, false, false},
    Widget{kFirstLabel + 17, Label, 264, 280, 0, 0, u"図寸mm", 0, false, false},
    Widget{kFirstLabel + 18, Label, 8, 304, 0, 0, u"寸法補助線のはみ出し距離", 0, false, false},
    Widget{kFirstLabel + 19, Label, 264, 304, 0, 0, u"図寸mm", 0, false, false},
    Widget{kFirstLabel + 20, Label, 8, 328, 0, 0, u"逆矢印の寸法はみだし距離", 0, false, false},
    Widget{kFirstLabel + 21, Label, 264, 328, 0, 0, u"図寸mm", 0, false, false},
};
// clang-format on

constexpr std::array<std::u16string_view, 16> kNoteLines{
    u"◇追加寸法線の設定は",
    u"　水平・垂直寸法線等の",
    u"　設定とは別に呼出・",
    u"　登録しており、",
    u"　それらの設定を",
    u"　共有利用していません",
    u"　",
    u"◆ブロック図形内のもの",
    u"　は処理出来ませんので",
    u"　御注意下さい。",
    u"　ブロック編集内で行う",
    u"　場合には、本ソフトを",
    u"　Jw_cadのインストール・",
    u"　フォルダに配置して",
    u"　実行を行う必要がある",
    u"　場合があります。",
};

}  // namespace

std::span<const Widget> DialogWidgets() { return kWidgets; }

std::span<const std::u16string_view> NoteLines() { return kNoteLines; }

}  // namespace dimline
