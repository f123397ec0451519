// <windows.h> comes first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <imm.h>
// clang-format on

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "tool/computable_fields.h"
#include "tool/exit_status.h"
#include "tool/option_controls.h"
#include "tool/run_sequence.h"
#include "tool/screen_rect.h"
#include "ui/dialog_layout.h"
#include "ui/message_boxes.h"
#include "ui/options_dialog.h"
#include "ui/preview_of.h"
#include "ui/preview_panel.h"
#include "ui/wide_text.h"
#include "ui/window_edge.h"
#include "ui/window_place.h"
#include "view/dimension_preview.h"

namespace dimline {
namespace {

constexpr wchar_t kWindowClass[] = L"DimlineOptionsWindow";
// The icon's resource id in dimline.rc.
constexpr int kIconResource = 1;
// Room for the open list of a drop-down list below its closed part, at the layout's resolution.
constexpr int kDroppedListHeight = 220;

// The window cannot be resized or maximised; it keeps the system menu and the minimise button.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// The task bar shows a button for the window.
constexpr DWORD kWindowExStyle = WS_EX_APPWINDOW;

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

COLORREF ToColorRef(Rgb color) { return RGB(color.r, color.g, color.b); }

// The functions that tell a window's resolution came with later versions of Windows; on older
// ones the whole screen has the system's resolution.
template <typename Function>
Function User32Function(const char* name) {
  static HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  // The detour through void (*)() says the cast between function types is meant.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)));
}

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kLayoutDpi;
}

// Dots per inch of the screen the window stands on.
int WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow != nullptr) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

// The window's outer rectangle around a client area of the given size, with the frame drawn for
// the resolution.
RECT FrameAround(int clientWidth, int clientHeight, int dpi) {
  using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = User32Function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
  RECT frame{0, 0, clientWidth, clientHeight};
  if (adjustForDpi == nullptr ||
      !adjustForDpi(&frame, kWindowStyle, FALSE, kWindowExStyle, static_cast<UINT>(dpi))) {
    frame = RECT{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
  }
  return frame;
}

// A system metric for the resolution, such as the size of the title bar's icon.
int MetricForDpi(int index, int dpi) {
  using MetricForDpiFunction = int(WINAPI*)(int, UINT);
  static const auto metricForDpi = User32Function<MetricForDpiFunction>("GetSystemMetricsForDpi");
  if (metricForDpi != nullptr) return metricForDpi(index, static_cast<UINT>(dpi));
  return GetSystemMetrics(index);
}

// The font's height is given in pixels at the layout's resolution, that is as a point size
// (points x 96 / 72), and drawn at the window's resolution.
HFONT MakeFont(std::u16string_view name, int layoutHeight, BYTE charset, int dpi) {
  LOGFONTW font{};
  // A negative height asks for the character height without the internal leading.
  font.lfHeight = -MulDiv(layoutHeight, dpi, kLayoutDpi);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = charset;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  const size_t count = std::min(name.size(), static_cast<size_t>(LF_FACESIZE - 1));
  for (size_t i = 0; i < count; ++i) font.lfFaceName[i] = static_cast<wchar_t>(name[i]);
  return CreateFontIndirectW(&font);
}

std::u16string WindowText(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(control, text.data(), length + 1);
  return std::u16string(text.begin(), text.begin() + std::max(copied, 0));
}

void SetText(HWND control, std::u16string_view text) {
  const std::wstring wide = Wide(text);
  SetWindowTextW(control, wide.c_str());
}

void AddItems(HWND list, std::span<const std::u16string_view> items) {
  for (std::u16string_view item : items) {
    const std::wstring wide = Wide(item);
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
}

// The closed list's height follows its font and its field's height. The field is resized until
// the list stands at the table's height, as some systems report the field's height with a margin
// that setting it does not take.
void FitClosedHeight(HWND list, int height) {
  LRESULT field = SendMessageW(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  for (int attempt = 0; attempt < 4; ++attempt) {
    RECT shown{};
    GetWindowRect(list, &shown);
    const int difference = height - (shown.bottom - shown.top);
    if (difference == 0) return;
    field += difference;
    SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
  }
}

// The second button of a radio group continues the group its first button starts; every other
// control starts a group of its own, so the arrow keys stay inside a radio group.
bool StartsGroup(int id) { return id != kRadioGroup1Button1 && id != kRadioGroup2Button1; }

class OptionsDialog final : public RunView {
 public:
  explicit OptionsDialog(ToolSession& session)
      : session_(session),
        isPreviewShown_(session.pos().isPreviewShown.value_or(true)),
        preview_(
            std::make_unique<DimensionPreview>(session.exchangeRead() ? session.JG() : nullptr)) {}
  ~OptionsDialog() override {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(formFont_), static_cast<HGDIOBJ>(smallFont_),
                           static_cast<HGDIOBJ>(noteBrush_)}) {
      if (object != nullptr) DeleteObject(object);
    }
    for (HICON icon : {bigIcon_, smallIcon_}) {
      if (icon != nullptr) DestroyIcon(icon);
    }
  }
  OptionsDialog(const OptionsDialog&) = delete;
  OptionsDialog& operator=(const OptionsDialog&) = delete;

  bool Create();
  void FormShow(std::optional<OptionControl> focus);
  int RunMessageLoop();

  void ShowStatus(std::u16string_view text) override {
    HWND label = Item(kLabelM);
    SetText(label, text);
    // The generation runs inside the close handler, so nothing else would paint the label now.
    UpdateWindow(label);
  }
  void ShowMessage(std::u16string_view text) override { ShowRefusalMessage(hwnd_, text); }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  // The client area's width in the layout's pixels: without the preview, and with it beside.
  int ClientWidth() const { return kClientWidth + (isPreviewShown_ ? kPreviewWidth : 0); }
  // A length of the layout, in pixels at 96 dots per inch, at the window's resolution.
  int Scaled(int length) const { return MulDiv(length, dpi_, kLayoutDpi); }
  HFONT FontOf(const Widget& widget) const {
    return widget.kind == WidgetKind::SmallLabel ? smallFont_ : formFont_;
  }
  RECT PlaceOf(const Widget& widget, HDC dc) const;
  void UseDpi(int dpi);
  void PlaceFrame(const RECT* suggested);
  void ChangeDpi(int dpi, const RECT* suggested);
  void CreateWidgets();
  void LayOutWidgets();
  void PutControls(const OptionControls& controls);
  OptionControls TakeControls() const;
  HWND FocusTarget(OptionControl control) const;
  void FocusControl(OptionControl control);
  void Button1Click();
  void Button2Click();
  void FormClose();
  void PaintPanels();
  void UpdatePreview();
  void ShowPreview(bool isShown);
  bool HidePreviewOnSmallScreen();
  void ShowValuePlaceStatus(const OptionControls& controls);
  bool IsOptionControl(int id) const;

  ToolSession& session_;
  bool isPreviewShown_;
  // The preview was hidden for this run because the screen cannot hold the window with it; the
  // stored choice stays as it was unless the user presses the toggle.
  bool isPreviewHiddenForScreen_ = false;
  std::unique_ptr<DimensionPreview> preview_;
  // While the controls are filled at once, their notifications do not update the preview.
  bool isFilling_ = false;
  HWND hwnd_ = nullptr;
  HFONT formFont_ = nullptr;
  HFONT smallFont_ = nullptr;
  HBRUSH noteBrush_ = nullptr;
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  int dpi_ = kLayoutDpi;
  HWND lastFocus_ = nullptr;
  bool isClosing_ = false;
  // The exit status, set when the dialog closes.
  int status_ = 0;
};

// The window class outlives every dialog, so its background brush is made once.
HBRUSH FormBrush() {
  static HBRUSH brush = CreateSolidBrush(ToColorRef(kFormColor));
  return brush;
}

bool RegisterWindowClass(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSEXW windowClass{};
  if (GetClassInfoExW(instance, kWindowClass, &windowClass)) return true;
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = instance;
  windowClass.hIcon =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource),
                                                      IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = FormBrush();
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassExW(&windowClass) != 0;
}

bool OptionsDialog::Create() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterWindowClass(instance, &OptionsDialog::WindowProc)) return false;
  noteBrush_ = CreateSolidBrush(ToColorRef(kNoteColor));

  // The window learns its resolution once it stands on a screen; it is then sized for it.
  const RECT frame = FrameAround(ClientWidth(), kClientHeight, kLayoutDpi);
  const std::wstring caption = Wide(kAppTitle);
  hwnd_ = CreateWindowExW(kWindowExStyle, kWindowClass, caption.c_str(), kWindowStyle,
                          kDefaultWindowPos, kDefaultWindowPos, frame.right - frame.left,
                          frame.bottom - frame.top, nullptr, nullptr, instance, this);
  if (hwnd_ == nullptr) return false;
  UseDpi(WindowDpi(hwnd_));
  PlaceFrame(nullptr);
  CreateWidgets();
  return true;
}

// Makes the fonts and the icons for the resolution; the controls take the new fonts when they
// are laid out.
void OptionsDialog::UseDpi(int dpi) {
  dpi_ = dpi;
  for (HFONT font : {formFont_, smallFont_}) {
    if (font != nullptr) DeleteObject(font);
  }
  formFont_ = MakeFont(kFormFontName, kFormFontHeight, DEFAULT_CHARSET, dpi_);
  smallFont_ = MakeFont(kSmallFontName, kSmallFontHeight, SHIFTJIS_CHARSET, dpi_);

  HINSTANCE instance = GetModuleHandleW(nullptr);
  const HICON oldIcons[] = {bigIcon_, smallIcon_};
  bigIcon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                           MetricForDpi(SM_CXICON, dpi_),
                                           MetricForDpi(SM_CYICON, dpi_), 0));
  smallIcon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                             MetricForDpi(SM_CXSMICON, dpi_),
                                             MetricForDpi(SM_CYSMICON, dpi_), 0));
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  for (HICON icon : oldIcons) {
    if (icon != nullptr) DestroyIcon(icon);
  }
}

// Sizes the window for its resolution: in the rectangle the system suggests, or else keeping its
// top left corner where it is; then moves it wholly onto the screen.
void OptionsDialog::PlaceFrame(const RECT* suggested) {
  if (suggested != nullptr) {
    SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    const RECT frame = FrameAround(Scaled(ClientWidth()), Scaled(kClientHeight), dpi_);
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  KeepOnScreen(hwnd_);
}

// The control's rectangle in the client area at the window's resolution; a label is as large as
// its text in its font.
RECT OptionsDialog::PlaceOf(const Widget& widget, HDC dc) const {
  int width = Scaled(widget.width);
  int height = Scaled(widget.height);
  if (widget.kind == WidgetKind::Label || widget.kind == WidgetKind::SmallLabel ||
      widget.kind == WidgetKind::KeyLabel) {
    const std::wstring text = Wide(widget.text);
    HGDIOBJ previous = SelectObject(dc, FontOf(widget));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    if (widget.width == 0) width = size.cx;
    if (widget.height == 0) height = metrics.tmHeight;
  }
  if (widget.kind == WidgetKind::DropList) height += Scaled(kDroppedListHeight);
  const int left = Scaled(widget.x);
  const int top = Scaled(widget.y);
  return RECT{left, top, left + width, top + height};
}

void OptionsDialog::CreateWidgets() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HDC dc = GetDC(hwnd_);
  for (const Widget& widget : DialogWidgets()) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    if (!IsInPreviewColumn(widget) || isPreviewShown_) style |= WS_VISIBLE;
    DWORD exStyle = 0;
    if (widget.isTabStop) style |= WS_TABSTOP;
    if (StartsGroup(widget.id)) style |= WS_GROUP;
    const wchar_t* windowClass = L"STATIC";
    std::wstring text = Wide(widget.text);
    switch (widget.kind) {
      case WidgetKind::DropList:
        windowClass = L"COMBOBOX";
        style |= CBS_DROPDOWNLIST | WS_VSCROLL;
        break;
      case WidgetKind::Edit:
        windowClass = L"EDIT";
        style |= ES_AUTOHSCROLL;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
      case WidgetKind::CheckBox:
        windowClass = L"BUTTON";
        style |= BS_AUTOCHECKBOX;
        break;
      case WidgetKind::RadioFrame:
        windowClass = L"BUTTON";
        style |= BS_GROUPBOX;
        break;
      case WidgetKind::RadioButton:
        windowClass = L"BUTTON";
        style |= BS_AUTORADIOBUTTON;
        break;
      case WidgetKind::Button:
        windowClass = L"BUTTON";
        style |= BS_PUSHBUTTON;
        break;
      case WidgetKind::DefaultButton:
        windowClass = L"BUTTON";
        style |= BS_DEFPUSHBUTTON;
        break;
      case WidgetKind::Memo:
        windowClass = L"EDIT";
        // Without ES_AUTOHSCROLL a multi-line edit would wrap its lines.
        style |= ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_VSCROLL;
        exStyle |= WS_EX_CLIENTEDGE;
        text.clear();
        for (std::u16string_view line : NoteLines()) {
          if (!text.empty()) text += L"\r\n";
          text += Wide(line);
        }
        break;
      case WidgetKind::Label:
      case WidgetKind::SmallLabel:
        style |= SS_LEFT | SS_NOPREFIX;
        break;
      case WidgetKind::KeyLabel:
        style |= SS_LEFT;
        break;
      case WidgetKind::StatusLabel:
        style |= SS_CENTER | SS_NOPREFIX;
        break;
      case WidgetKind::Preview:
        windowClass = PreviewPanelClass();
        break;
    }
    const RECT place = PlaceOf(widget, dc);
    HWND control = CreateWindowExW(exStyle, windowClass, text.c_str(), style, place.left, place.top,
                                   place.right - place.left, place.bottom - place.top, hwnd_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(widget.id)),
                                   instance, nullptr);
    if (control == nullptr) continue;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(widget)), FALSE);
    if (widget.limit > 0) SendMessageW(control, EM_SETLIMITTEXT, widget.limit, 0);
    if (widget.isImeOff) ImmAssociateContextEx(control, nullptr, 0);
    if (widget.kind == WidgetKind::DropList) FitClosedHeight(control, Scaled(widget.height));
  }
  ReleaseDC(hwnd_, dc);
  AddItems(Item(kComboBox1), EndMarkItems());
  AddItems(Item(kComboBox2), EndMarkItems());
  AddItems(Item(kComboBox4), PrecisionItems());
  AddItems(Item(kComboBox5), RoundingItems());
  AddItems(Item(kComboBox6), ValuePlaceItems());
  PutControls(OptionControls{});
  SendMessageW(Item(kPreviewToggle), BM_SETCHECK, isPreviewShown_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Lays the dialog out again for another resolution. The old fonts are deleted only once no
// control holds them any more.
void OptionsDialog::ChangeDpi(int dpi, const RECT* suggested) {
  const HFONT oldFonts[] = {std::exchange(formFont_, nullptr), std::exchange(smallFont_, nullptr)};
  UseDpi(dpi);
  PlaceFrame(suggested);
  LayOutWidgets();
  // The panel then paints with the new font and pens before the old font goes.
  UpdatePreview();
  for (HFONT font : oldFonts) {
    if (font != nullptr) DeleteObject(font);
  }
}

// Gives the controls the fonts of the window's present resolution and their places at it.
void OptionsDialog::LayOutWidgets() {
  HDC dc = GetDC(hwnd_);
  for (const Widget& widget : DialogWidgets()) {
    HWND control = Item(widget.id);
    if (control == nullptr) continue;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(widget)), FALSE);
    const RECT place = PlaceOf(widget, dc);
    SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (widget.kind == WidgetKind::DropList) FitClosedHeight(control, Scaled(widget.height));
  }
  ReleaseDC(hwnd_, dc);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void OptionsDialog::FormShow(std::optional<OptionControl> focus) {
  SetText(Item(kLabelM), u"");
  HWND textStyles = Item(kComboBox3);
  SendMessageW(textStyles, CB_RESETCONTENT, 0, 0);
  for (const std::u16string& item : session_.textStyleItems()) {
    const std::wstring wide = Wide(item);
    SendMessageW(textStyles, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  PutControls(session_.controls());
  UpdatePreview();
  // The stored position, moved wholly onto the screen when it lies off it, so that a position
  // from another screen does not leave the host waiting behind a window out of reach.
  const auto placeAsStored = [&] {
    SetWindowPos(hwnd_, nullptr, session_.pos().Fmx, session_.pos().Fmy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    KeepOnScreen(hwnd_);
  };
  placeAsStored();
  // The stored place may lie on a screen of another resolution than where the window was made.
  if (const int dpi = WindowDpi(hwnd_); dpi != dpi_) ChangeDpi(dpi, nullptr);
  // The narrower window may stand where the wider one could not.
  if (HidePreviewOnSmallScreen()) placeAsStored();
  HWND first = focus ? FocusTarget(*focus) : Item(kComboBox1);
  lastFocus_ = first;
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  SetForegroundWindow(hwnd_);
  if (focus) {
    FocusControl(*focus);
  } else {
    SetFocus(first);
  }
}

int OptionsDialog::RunMessageLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (hwnd_ != nullptr && IsDialogMessageW(hwnd_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  PassOnRefusalAtWindowEdge();
  return status_;
}

void OptionsDialog::PutControls(const OptionControls& controls) {
  isFilling_ = true;
  for (const OptionControlInfo& info : AllOptionControls()) {
    const int id = ControlIdOf(info.control);
    std::visit(
        [&](auto member) {
          const auto& value = controls.*member;
          using Value = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<Value, int32_t>) {
            if (info.kind == ControlKind::List) {
              // An index outside the items (-1 included) leaves the list without a selection.
              SendMessageW(Item(id), CB_SETCURSEL, static_cast<WPARAM>(value), 0);
              return;
            }
            for (int button = 0; button < info.itemCount; ++button) {
              SendMessageW(Item(id + button), BM_SETCHECK,
                           value == button ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            // A group with no chosen button stays reachable by Tab through its first button.
            if (value < 0 || value >= info.itemCount) {
              HWND first = Item(id);
              SetWindowLongPtrW(first, GWL_STYLE, GetWindowLongPtrW(first, GWL_STYLE) | WS_TABSTOP);
            }
          } else if constexpr (std::is_same_v<Value, bool>) {
            SendMessageW(Item(id), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
          } else {
            // Setting the text programmatically is not bound by the typing limit, so a stored
            // text shows whole.
            SetText(Item(id), value);
          }
        },
        info.member);
  }
  isFilling_ = false;
}

OptionControls OptionsDialog::TakeControls() const {
  OptionControls controls;
  for (const OptionControlInfo& info : AllOptionControls()) {
    const int id = ControlIdOf(info.control);
    std::visit(
        [&](auto member) {
          auto& value = controls.*member;
          using Value = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<Value, int32_t>) {
            if (info.kind == ControlKind::List) {
              value = static_cast<int32_t>(SendMessageW(Item(id), CB_GETCURSEL, 0, 0));
              return;
            }
            value = -1;
            for (int button = 0; button < info.itemCount; ++button) {
              if (SendMessageW(Item(id + button), BM_GETCHECK, 0, 0) == BST_CHECKED) {
                value = button;
                break;
              }
            }
          } else if constexpr (std::is_same_v<Value, bool>) {
            value = SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
          } else {
            value = WindowText(Item(id));
          }
        },
        info.member);
  }
  return controls;
}

HWND OptionsDialog::FocusTarget(OptionControl control) const {
  const int id = ControlIdOf(control);
  if (id == kRadioGroup1Button0 || id == kRadioGroup2Button0) {
    // A radio group takes the focus on its chosen button.
    if (SendMessageW(Item(id + 1), BM_GETCHECK, 0, 0) == BST_CHECKED) return Item(id + 1);
  }
  return Item(id);
}

void OptionsDialog::FocusControl(OptionControl control) {
  HWND target = FocusTarget(control);
  // The window may be activated again only after this, as a message box closes, and activation
  // gives the focus back to the control that last held it.
  lastFocus_ = target;
  SetFocus(target);
  // An edit field entered this way shows its whole text selected, ready to be typed over.
  if (InfoOf(control).kind == ControlKind::Field) SendMessageW(target, EM_SETSEL, 0, -1);
}

void OptionsDialog::Button1Click() {
  const OptionControls controls = TakeControls();
  if (const auto failure = session_.Confirm(controls)) {
    ShowCheckMessage(hwnd_, failure->message);
    FocusControl(failure->control);
    return;
  }
  // Numbers that cannot be computed would end the run with nothing drawn, and the host's picks
  // would be lost; the dialog stays open, as for a failed check, so that the field is mended.
  if (const auto uncomputable = session_.FindUncomputable(controls)) {
    session_.Cancel();
    ShowRefusalMessage(hwnd_, uncomputable->message);
    if (uncomputable->field) FocusControl(*uncomputable->field);
    return;
  }
  SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void OptionsDialog::Button2Click() {
  session_.Cancel();
  SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void OptionsDialog::FormClose() {
  if (isClosing_) return;
  isClosing_ = true;
  RECT frame{};
  GetWindowRect(hwnd_, &frame);
  // A minimised window (the keyboard still reaches it) stands far off the screen; store where it
  // will stand again when restored, so that the next run does not open out of sight.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (IsIconic(hwnd_) && GetWindowPlacement(hwnd_, &placement)) frame = placement.rcNormalPosition;
  WindowSettings pos = session_.pos();
  pos.Fmx = frame.left;
  pos.Fmy = frame.top;
  pos.isPreviewShown = isPreviewShown_ || isPreviewHiddenForScreen_;
  const std::optional<GenerationOutcome> outcome = session_.Close(*this, pos);
  status_ = TellEndOfRun(hwnd_, session_, outcome);
  DestroyWindow(hwnd_);
}

void OptionsDialog::PaintPanels() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd_, &paint);
  RECT clientPanel{0, 0, Scaled(kClientWidth), Scaled(kClientPanelHeight)};
  RECT buttonPanel{0, Scaled(kClientPanelHeight), Scaled(kClientWidth), Scaled(kClientHeight)};
  DrawEdge(dc, &clientPanel, BDR_RAISEDINNER, BF_RECT);
  DrawEdge(dc, &buttonPanel, BDR_RAISEDINNER, BF_RECT);
  if (isPreviewShown_) {
    RECT previewPanel{Scaled(kClientWidth), 0, Scaled(kClientWidth + kPreviewWidth),
                      Scaled(kClientHeight)};
    DrawEdge(dc, &previewPanel, BDR_RAISEDINNER, BF_RECT);
  }
  EndPaint(hwnd_, &paint);
}

bool OptionsDialog::IsOptionControl(int id) const {
  for (const OptionControlInfo& info : AllOptionControls()) {
    const int first = ControlIdOf(info.control);
    const int count = info.kind == ControlKind::Radio ? info.itemCount : 1;
    if (id >= first && id < first + count) return true;
  }
  return false;
}

// Shows what OK would do with the controls as they stand. A hidden panel computes nothing; it
// only takes the resolution and the font, which a change of resolution has just replaced, and the
// status line names the value's place that it hides.
void OptionsDialog::UpdatePreview() {
  if (isFilling_ || isClosing_) return;
  HWND panel = Item(kPreviewPanel);
  if (panel == nullptr) return;
  PreviewResult result;
  const OptionControls controls = TakeControls();
  if (isPreviewShown_) result = PreviewOf(*preview_, session_.WhatOkWouldWrite(controls));
  ShowInPreviewPanel(panel, std::move(result), dpi_, formFont_);
  ShowValuePlaceStatus(controls);
}

// With the preview hidden, the list of the value's place is hidden too, while a place other
// than 中央 still moves the value: the status line names it.
void OptionsDialog::ShowValuePlaceStatus(const OptionControls& controls) {
  const std::u16string status = isPreviewShown_ ? u"" : HiddenValuePlaceStatus(controls);
  HWND label = Item(kLabelM);
  if (WindowText(label) != status) SetText(label, status);
}

// A work area that cannot hold the window with its preview (a small screen at a high
// resolution) would leave OK, Cancel or the close box off the screen: the preview is hidden for
// this run, and the narrower window is kept on the screen. Returns whether it was hidden.
bool OptionsDialog::HidePreviewOnSmallScreen() {
  if (!isPreviewShown_) return false;
  const std::optional<ScreenRect> work = WorkAreaOf(hwnd_);
  if (!work) return false;
  const RECT frame = FrameAround(Scaled(ClientWidth()), Scaled(kClientHeight), dpi_);
  const ScreenRect withPreview{frame.left, frame.top, frame.right, frame.bottom};
  if (ShowsPreview(true, withPreview, *work)) return false;
  isPreviewHiddenForScreen_ = true;
  SendMessageW(Item(kPreviewToggle), BM_SETCHECK, BST_UNCHECKED, 0);
  ShowPreview(false);
  return true;
}

// The window grows or shrinks by the preview's width, keeping its left and top edges unless
// that would leave part of it off its screen.
void OptionsDialog::ShowPreview(bool isShown) {
  if (isShown == isPreviewShown_) return;
  isPreviewShown_ = isShown;
  const RECT frame = FrameAround(Scaled(ClientWidth()), Scaled(kClientHeight), dpi_);
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  KeepOnScreen(hwnd_);
  for (const Widget& widget : DialogWidgets()) {
    if (IsInPreviewColumn(widget)) ShowWindow(Item(widget.id), isShown ? SW_SHOWNA : SW_HIDE);
  }
  UpdatePreview();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT CALLBACK OptionsDialog::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* dialog = static_cast<OptionsDialog*>(create->lpCreateParams);
    dialog->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dialog));
  }
  auto* dialog = reinterpret_cast<OptionsDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (dialog == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  return AtWindowEdge([&] { return dialog->Handle(hwnd, message, wParam, lParam); });
}

LRESULT OptionsDialog::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == kButton1) {
          Button1Click();
          return 0;
        }
        if (LOWORD(wParam) == kButton2) {
          Button2Click();
          return 0;
        }
        if (LOWORD(wParam) == kPreviewToggle) {
          // The user's own choice is stored again.
          isPreviewHiddenForScreen_ = false;
          ShowPreview(SendMessageW(Item(kPreviewToggle), BM_GETCHECK, 0, 0) == BST_CHECKED);
          return 0;
        }
      }
      // Every change of an option: a list's selection, a keystroke in a field, a check box or a
      // radio button.
      if ((HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == EN_CHANGE ||
           HIWORD(wParam) == CBN_SELCHANGE) &&
          IsOptionControl(LOWORD(wParam))) {
        UpdatePreview();
        return 0;
      }
      break;
    // The dialog manager moves the focus with this message, as a dialog's own procedure does: to
    // a given control, or to the next or previous Tab stop. An access key on a label gives the
    // focus to the label and then to the Tab stop after it.
    case WM_NEXTDLGCTL: {
      HWND target = LOWORD(lParam) != 0
                        ? reinterpret_cast<HWND>(wParam)
                        : GetNextDlgTabItem(hwnd_, GetFocus(), wParam != 0 ? TRUE : FALSE);
      if (target != nullptr) SetFocus(target);
      return 0;
    }
    // Enter presses the OK button wherever the focus is, except on another button.
    case DM_GETDEFID:
      return MAKELRESULT(kButton1, DC_HASDEFID);
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      if (reinterpret_cast<HWND>(lParam) == Item(kMemo1)) {
        SetBkColor(dc, ToColorRef(kNoteColor));
        return reinterpret_cast<LRESULT>(noteBrush_);
      }
      SetBkColor(dc, ToColorRef(kFormColor));
      return reinterpret_cast<LRESULT>(FormBrush());
    }
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(FormBrush());
    case WM_PAINT:
      PaintPanels();
      return 0;
    // Moved to a screen of another resolution: new fonts, and the controls laid out again in the
    // rectangle the system suggests.
    case WM_DPICHANGED:
      ChangeDpi(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    // Keep the focused control across deactivation, as a dialog does.
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd_, focus)) lastFocus_ = focus;
      } else if (lastFocus_ != nullptr && HIWORD(wParam) == 0) {
        SetFocus(lastFocus_);
        return 0;
      }
      break;
    case WM_CLOSE:
      FormClose();
      return 0;
    case WM_DESTROY:
      hwnd_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int RunOptionsDialog(ToolSession& session, std::optional<OptionControl> focus) {
  TellSettingsUnread(session);
  OptionsDialog dialog(session);
  if (!dialog.Create()) {
    // Without a window the run cannot be confirmed; close it so that JG is freed.
    WindowlessView view;
    static_cast<void>(session.Close(view, session.pos()));
    // Memory refused while the window was made is told as any other refusal.
    PassOnRefusalAtWindowEdge();
    return kExitFileFailed;
  }
  dialog.FormShow(focus);
  return dialog.RunMessageLoop();
}

}  // namespace dimline
