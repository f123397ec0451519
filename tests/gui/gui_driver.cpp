// Drives dimline.exe's options dialog through the Win32 API, as a user would with the mouse and
// the keyboard, and checks what the dialog shows and what the program writes. Each test runs the
// program in a scratch folder of its own with a prepared exchange file and settings file.
// scripts/gui_test.sh runs it under Wine inside Xvfb:
//   gui_driver [GoogleTest flags] DIMLINE_EXE EXAMPLE_JWC_TEMP WORK_DIR [SHOT_DIR]
// After the tests, with SHOT_DIR, it opens the dialog once more for a screenshot: it writes
// SHOT_DIR\ready.txt with the window's screen rectangle and waits for SHOT_DIR\done.txt before
// closing it. The exit status is non-zero when a test failed or the screenshot could not be held.

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "tool/settings_file.h"
#include "ui/dialog_layout.h"

namespace {

using namespace dimline;

const std::wstring kCaption = L"k352－指定した寸法補助線に寸法線を追加作図";
constexpr DWORD kWindowTimeoutMs = 30000;
constexpr DWORD kExitTimeoutMs = 30000;
constexpr int kStartAttempts = 3;

// ---- Output ------------------------------------------------------------------------------

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// ---- Files and processes ------------------------------------------------------------------

std::wstring workDir, dimlineExe, exampleJwc, shotDir;

std::optional<std::string> ReadFileBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

bool WriteFileBytes(const std::wstring& path, std::string_view bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size();
  CloseHandle(file);
  return ok;
}

// The settings the dialog loads: the 22 lines it reads back, UTF-8 with BOM and CR LF, and lines
// 35 and 36 when the preview's choice or the value's place is given.
struct Settings {
  int fmx = 50, fmy = 50;
  int startMark = 0, endMark = 0, textKind = 0, precision = 3, rounding = 2;
  std::wstring markScale = L"1", prefix, suffix, textGap = L"0.5", pointGap = L"2",
               overshoot = L"2", arrowLen = L"3", arrowAngle = L"15", reverseOverhang = L"2";
  int zeroShow = 0, unitKind = 0;
  bool comma = false, addUnit = false, fullWidth = false, dimObject = false;
  // Line 35, whether the preview shows; a file of kSettingsLineCount lines when nothing.
  std::optional<bool> isPreviewShown;
  // Line 36, ValuePlace, behind line 35 ("1" when isPreviewShown holds nothing).
  std::optional<int> valuePlace;

  std::string Bytes() const {
    const std::wstring lines[] = {std::to_wstring(fmx),
                                  std::to_wstring(fmy),
                                  std::to_wstring(startMark),
                                  std::to_wstring(endMark),
                                  std::to_wstring(textKind),
                                  std::to_wstring(precision),
                                  std::to_wstring(rounding),
                                  markScale,
                                  prefix,
                                  suffix,
                                  textGap,
                                  pointGap,
                                  overshoot,
                                  arrowLen,
                                  arrowAngle,
                                  reverseOverhang,
                                  std::to_wstring(zeroShow),
                                  std::to_wstring(unitKind),
                                  comma ? L"1" : L"0",
                                  addUnit ? L"1" : L"0",
                                  fullWidth ? L"1" : L"0",
                                  dimObject ? L"1" : L"0"};
    std::string bytes = "\xEF\xBB\xBF";
    for (const std::wstring& line : lines) bytes += Utf8(line) + "\r\n";
    if (isPreviewShown || valuePlace) {
      // Lines 23 up to the preview's are only written, never read.
      for (size_t line = 23; line < kPreviewLine; ++line) bytes += "0\r\n";
      bytes += isPreviewShown.value_or(true) ? "1\r\n" : "0\r\n";
    }
    if (valuePlace) bytes += std::to_string(*valuePlace) + "\r\n";
    return bytes;
  }
};

// A scratch folder holding a copy of the program, the exchange file and, when given, the
// settings file.
struct Scratch {
  std::wstring dir;
  std::wstring Path(const std::wstring& name) const { return dir + L"\\" + name; }
  std::wstring Exe() const { return Path(L"dimline.exe"); }
  std::wstring Jwc() const { return Path(L"JWC_TEMP.TXT"); }
  std::wstring Dat() const { return Path(L"dimline.dat"); }
};

std::string exampleBytes;

// The program's build whose allocations can be refused (tests/gui/refusing_allocator.cpp), beside
// dimline.exe.
std::wstring RefusingExe() {
  return dimlineExe.substr(0, dimlineExe.find_last_of(L"\\/") + 1) + L"dimline_refusing.exe";
}

Scratch MakeScratch(const std::wstring& name, const std::optional<Settings>& settings,
                    std::optional<std::string> jwcBytes = std::nullopt,
                    const std::wstring& program = dimlineExe) {
  Scratch scratch{workDir + L"\\" + name};
  CreateDirectoryW(scratch.dir.c_str(), nullptr);
  if (!CopyFileW(program.c_str(), scratch.Exe().c_str(), FALSE)) {
    ADD_FAILURE() << "could not copy the program into " << Utf8(scratch.dir) << ": error "
                  << GetLastError();
  }
  EXPECT_TRUE(WriteFileBytes(scratch.Jwc(), jwcBytes ? *jwcBytes : exampleBytes));
  DeleteFileW(scratch.Dat().c_str());
  if (settings) {
    EXPECT_TRUE(WriteFileBytes(scratch.Dat(), settings->Bytes()));
  }
  return scratch;
}

// The example with the first `from` in it replaced by `to`.
std::string ExampleWith(const std::string& from, const std::string& to) {
  std::string bytes = exampleBytes;
  const size_t at = bytes.find(from);
  if (at != std::string::npos) bytes.replace(at, from.size(), to);
  return bytes;
}

// The example with the measured point 300 from the selected line at 1:100: the value does not
// fit between the extension lines.
std::string ShortDimension() { return ExampleWith("hp2 3000 0", "hp2 300 0"); }

class Child {
 public:
  // A quiet child writes its messages nowhere.
  Child(const Scratch& scratch, const std::wstring& args, bool isQuiet = false) {
    std::wstring commandLine = L"\"" + scratch.Exe() + L"\"";
    if (!args.empty()) commandLine += L" " + args;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    HANDLE nul = INVALID_HANDLE_VALUE;
    if (isQuiet) {
      SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
      nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        &inherit, OPEN_EXISTING, 0, nullptr);
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
    }
    // Wine now and then refuses to start a process under load; the test is about the program,
    // so a refused start is tried again, and one that stays refused names its reason.
    DWORD error = 0;
    for (int attempt = 0; attempt < kStartAttempts && !isStarted_; ++attempt) {
      if (attempt > 0) Sleep(200);
      isStarted_ = CreateProcessW(scratch.Exe().c_str(), commandLine.data(), nullptr, nullptr,
                                  isQuiet, 0, nullptr, scratch.dir.c_str(), &startup, &info_);
      if (!isStarted_) error = GetLastError();
    }
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!isStarted_) {
      ADD_FAILURE() << "could not start " << Utf8(commandLine) << ": error " << error
                    << (GetFileAttributesW(scratch.Exe().c_str()) == INVALID_FILE_ATTRIBUTES
                            ? " (the program is not there)"
                            : "");
    } else if (error != 0) {
      std::printf("note: %s started after a refused start (error %lu)\n", Utf8(commandLine).c_str(),
                  static_cast<unsigned long>(error));
    }
  }
  ~Child() {
    if (!isStarted_) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(info_.hProcess, 99);
      WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool isStarted() const { return isStarted_; }
  DWORD pid() const { return info_.dwProcessId; }
  bool IsRunning() const {
    return isStarted_ && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
  }
  // The exit status, or nothing when the program has not ended within the time.
  std::optional<DWORD> WaitExit(DWORD ms = kExitTimeoutMs) const {
    if (!isStarted_ || WaitForSingleObject(info_.hProcess, ms) != WAIT_OBJECT_0) {
      return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION info_{};
  bool isStarted_ = false;
};

std::optional<DWORD> RunBatch(const Scratch& scratch, const std::wstring& args) {
  Child child(scratch, L"--batch " + args, true);
  return child.WaitExit();
}

// ---- Windows of the program ---------------------------------------------------------------

DWORD OwnerPid(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

template <typename Find>
HWND Poll(Find find, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (HWND found = find()) return found;
    if (GetTickCount() - start > timeoutMs) return nullptr;
    Sleep(50);
  }
}

HWND FindDialog(const Child& child, DWORD timeoutMs = kWindowTimeoutMs) {
  return Poll(
      [&]() -> HWND {
        for (HWND w = FindWindowExW(nullptr, nullptr, nullptr, kCaption.c_str()); w != nullptr;
             w = FindWindowExW(nullptr, w, nullptr, kCaption.c_str())) {
          if (OwnerPid(w) == child.pid() && IsWindowVisible(w)) return w;
        }
        return nullptr;
      },
      timeoutMs);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

HWND FindMessageBox(const Child& child, DWORD timeoutMs = kWindowTimeoutMs) {
  return Poll(
      [&]() -> HWND {
        struct Search {
          DWORD pid;
          HWND found;
        } search{child.pid(), nullptr};
        EnumWindows(
            [](HWND w, LPARAM data) -> BOOL {
              auto* s = reinterpret_cast<Search*>(data);
              if (OwnerPid(w) == s->pid && IsWindowVisible(w) && ClassOf(w) == L"#32770") {
                s->found = w;
                return FALSE;
              }
              return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
      },
      timeoutMs);
}

// Text of a window of another process: WM_GETTEXT is passed across processes.
std::wstring TextOf(HWND window) {
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                                   reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(got));
  return text;
}

void SetTextOf(HWND window, const std::wstring& text) {
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::vector<std::wstring> ItemsOf(HWND list) {
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    std::wstring item(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<size_t>(length));
    items.push_back(item);
  }
  return items;
}

int Selection(HWND list) { return static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)); }

void Select(HWND dialog, int id, int index) {
  HWND list = GetDlgItem(dialog, id);
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

bool IsChecked(HWND dialog, int id) {
  return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A click that may open a modal message box must not wait for the handler.
void ClickLater(HWND dialog, int id) { PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// Types characters into a control one by one, as the keyboard does.
void Type(HWND control, const std::wstring& text) {
  for (wchar_t c : text) SendMessageW(control, WM_CHAR, c, 1);
}

HWND FocusOf(HWND dialog) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

int FocusId(HWND dialog) {
  HWND focus = FocusOf(dialog);
  return focus == nullptr ? 0 : GetDlgCtrlID(focus);
}

// Waits until the focus is on the control, as keys posted to the dialog are handled later.
bool WaitFocus(HWND dialog, int id, DWORD timeoutMs = 5000) {
  return Poll([&]() -> HWND { return FocusId(dialog) == id ? dialog : nullptr; }, timeoutMs) !=
         nullptr;
}

// A key pressed while the control has the focus: through the program's message loop, where the
// dialog manager turns Tab, Enter and Escape into moves and button presses.
void PressKey(HWND dialog, UINT key) {
  HWND focus = FocusOf(dialog);
  HWND target = focus != nullptr ? focus : dialog;
  PostMessageW(target, WM_KEYDOWN, key, 1);
  PostMessageW(target, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
}

// Alt and a letter: the dialog manager presses the button whose caption underlines the letter.
void PressAlt(HWND dialog, wchar_t letter) {
  HWND focus = FocusOf(dialog);
  HWND target = focus != nullptr ? focus : dialog;
  PostMessageW(target, WM_SYSCHAR, letter, 1 | (1u << 29));
}

// A control's rectangle in the dialog's client area; empty when the control is not there.
RECT ClientRectOf(HWND dialog, HWND control) {
  RECT rect{};
  if (!GetWindowRect(control, &rect)) {
    ADD_FAILURE() << "no rectangle for the window " << GetDlgCtrlID(control);
    return RECT{};
  }
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::string ShowRect(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

struct MessageBoxSeen {
  std::wstring caption;
  std::wstring text;
  bool hasIcon = false;
  bool isWarning = false;  // the icon is the system's warning icon, yellow
  int buttons = 0;
};

// Whether the icon shown in `control` is mostly yellow, as the system's warning icon is (the
// question is blue, the error red). The icon's handle belongs to the box's process, so its pixels
// are read from the screen.
bool IsYellowIcon(HWND control) {
  RECT r{};
  if (!GetWindowRect(control, &r) || r.right <= r.left || r.bottom <= r.top) return false;
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // The box may have just appeared.
  RedrawWindow(control, nullptr, nullptr, RDW_UPDATENOW);
  Sleep(200);
  HDC screen = GetDC(nullptr);
  int yellow = 0;
  int blue = 0;
  int red = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = GetPixel(screen, r.left + x, r.top + y);
      const int cr = GetRValue(c), cg = GetGValue(c), cb = GetBValue(c);
      if (cr > 180 && cg > 150 && cb < 110) ++yellow;
      if (cb > 150 && cr < 120) ++blue;
      if (cr > 150 && cg < 90 && cb < 90) ++red;
    }
  }
  ReleaseDC(nullptr, screen);
  return yellow > 20 && yellow > blue && yellow > red;
}

// Reads the message box and presses its OK button.
std::optional<MessageBoxSeen> AnswerMessageBox(const Child& child,
                                               DWORD timeoutMs = kWindowTimeoutMs) {
  HWND box = FindMessageBox(child, timeoutMs);
  if (box == nullptr) return std::nullopt;
  MessageBoxSeen seen;
  seen.caption = TextOf(box);
  seen.text = TextOf(GetDlgItem(box, 0xFFFF));
  for (HWND c = GetWindow(box, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    const LONG style = GetWindowLongW(c, GWL_STYLE);
    if (!IsWindowVisible(c)) continue;
    if (ClassOf(c) == L"Static" && (style & SS_TYPEMASK) == SS_ICON &&
        SendMessageW(c, STM_GETICON, 0, 0) != 0) {
      seen.hasIcon = true;
      seen.isWarning = IsYellowIcon(c);
    }
    if (ClassOf(c) == L"Button") ++seen.buttons;
  }
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
  Poll([&]() -> HWND { return IsWindow(box) ? nullptr : box; }, 5000);
  return seen;
}

// The text the preview panel shows instead of a drawing: the message OK would show.
std::wstring PreviewMessage(HWND dialog) { return TextOf(GetDlgItem(dialog, kPreviewPanel)); }

// A check that fails, as the user meets it: its message, the control OK then gives the focus to,
// and, when given, how the user mends it and what the preview shows then (empty: the drawing).
struct FailingCheck {
  std::wstring message;
  int focusId;
  std::function<void(HWND)> mend;
  std::wstring afterMend;
};

// The preview shows the check's message already; OK shows it in a box, no second box follows and
// the focus goes to the check's control; the preview keeps the message until the control is
// mended. `seen` receives the box.
void ExpectFailsThenMended(const Child& child, HWND dialog, const FailingCheck& check,
                           MessageBoxSeen* seen = nullptr) {
  SCOPED_TRACE(Utf8(check.message));
  EXPECT_EQ(PreviewMessage(dialog), check.message);
  ClickLater(dialog, kButton1);
  const auto box = AnswerMessageBox(child);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, check.message);
  if (seen != nullptr) *seen = *box;
  EXPECT_TRUE(WaitFocus(dialog, check.focusId));
  EXPECT_TRUE(FindMessageBox(child, 1000) == nullptr);
  EXPECT_TRUE(child.IsRunning());
  EXPECT_EQ(PreviewMessage(dialog), check.message);
  if (!check.mend) return;
  check.mend(dialog);
  EXPECT_EQ(PreviewMessage(dialog), check.afterMend);
}

// ---- Expectations ---------------------------------------------------------------------------

struct Place {
  int id;
  int x, y, width, height;
};

// Where each control stands in the client area; the bottom panel starts at 366.
const Place kPlaces[] = {
    {kComboBox1, 48, 4, 81, 24},     {kComboBox2, 48, 28, 81, 24},
    {kComboBox3, 136, 28, 169, 24},  {kEdit2, 200, 56, 105, 24},
    {kEdit3, 200, 80, 105, 24},      {kEdit7, 48, 64, 33, 24},
    {kEdit8, 48, 88, 33, 24},        {kEdit1, 72, 112, 57, 24},
    {kComboBox4, 200, 136, 105, 24}, {kComboBox5, 200, 160, 105, 24},
    {kRadioGroup1, 8, 184, 145, 41}, {kRadioGroup2, 160, 184, 145, 41},
    {kCheckBox1, 8, 232, 145, 17},   {kCheckBox2, 152, 232, 105, 17},
    {kCheckBox3, 256, 232, 129, 17}, {kCheckBox4, 384, 232, 105, 17},
    {kEdit4, 200, 252, 57, 24},      {kEdit5, 200, 276, 57, 24},
    {kEdit6, 200, 300, 57, 24},      {kEdit9, 200, 324, 57, 24},
    {kMemo1, 312, 0, 177, 225},      {kButton1, 4, 370, 85, 35},
    {kButton2, 100, 370, 130, 35},
};

// The preview's controls: the toggle right of Cancel, the panel right of everything else, and
// the list of the value's place under it.
const Place kPreviewPlaces[] = {
    {kPreviewToggle, 242, 379, 121, 17},
    {kPreviewPanel, 497, 4, 292, 354},
    {kComboBox6, 497, 379, 292, 24},
};
// The client area's width with the preview and without it.
constexpr int kWideClientWidth = 793;
constexpr int kPlainClientWidth = 493;

struct LabelAt {
  const wchar_t* text;
  int x, y;
};

const LabelAt kLabels[] = {
    {L"始点", 8, 8},
    {L"終点", 8, 32},
    {L"（線矢印）", 8, 52},
    {L"寸法値の文字種", 136, 8},
    {L"接頭文字", 136, 60},
    {L"接尾文字", 136, 84},
    {L"長さ", 8, 69},
    {L"角度", 8, 92},
    {L"°", 84, 90},
    {L"端点倍率", 8, 116},
    {L"（点マーカ　線矢印を除く）", 135, 116},
    {L"寸法値の精度", 8, 140},
    {L"寸法値の丸め", 8, 164},
    {L"寸法値と水平線との距離", 8, 256},
    {L"計測点と寸法補助線の距離", 8, 280},
    {L"寸法補助線のはみ出し距離", 8, 304},
    {L"逆矢印の寸法はみだし距離", 8, 328},
    {L"寸法値の位置 (&L)", 497, 362},
};

const int kUnitLabelTops[] = {69, 256, 280, 304, 328};

const std::vector<std::wstring> kEndMarks = {L"線矢印", L"△", L"□",  L"Ｏ", L"○",  L"■",
                                             L"▲",      L"●", L"～", L"＞", L"／", L"△"};
const std::vector<std::wstring> kPrecisions = {L"1",        L"0.1",       L"0.01",
                                               L"0.001",    L"0.0001",    L"0.00001",
                                               L"0.000001", L"0.0000001", L"0.00000001"};
const std::vector<std::wstring> kRoundings = {L"切り捨て", L"切り上げ", L"四捨五入"};
const std::vector<std::wstring> kValuePlaces = {L"中央", L"収まらない時は外側（計測点側）",
                                                L"収まらない時は外側（寸法補助線側）"};
// The example's text styles (hcw, hch, hcd) and its current style 3.
const std::vector<std::wstring> kExampleTextStyles = {
    L"現在の文字種(No3)",   L"No1: W2 H2 D0",   L"No2: W2.5 H2.5 D0", L"No3: W3 H3 D0.5",
    L"No4: W3.5 H3.5 D0.5", L"No5: W4 H4 D0.5", L"No6: W5 H5 D1",     L"No7: W6 H6 D1",
    L"No8: W7 H7 D1",       L"No9: W8 H8 D1",   L"No10: W10 H10 D1"};

const wchar_t kNote[] =
    L"◇追加寸法線の設定は\r\n　水平・垂直寸法線等の\r\n　設定とは別に呼出・\r\n"
    L"　登録しており、\r\n　それらの設定を\r\n　共有利用していません\r\n　\r\n"
    L"◆ブロック図形内のもの\r\n　は処理出来ませんので\r\n　御注意下さい。\r\n"
    L"　ブロック編集内で行う\r\n　場合には、本ソフトを\r\n　Jw_cadのインストール・\r\n"
    L"　フォルダに配置して\r\n　実行を行う必要がある\r\n　場合があります。";

// The Tab stops in their order; a radio group is one stop, on its chosen button.
const int kTabOrder[] = {kComboBox1,
                         kComboBox2,
                         kComboBox3,
                         kEdit1,
                         kEdit2,
                         kEdit3,
                         kEdit4,
                         kComboBox4,
                         kEdit7,
                         kEdit8,
                         kCheckBox1,
                         kCheckBox2,
                         kComboBox5,
                         kRadioGroup1Button0,
                         kRadioGroup2Button0,
                         kCheckBox3,
                         kCheckBox4,
                         kEdit5,
                         kEdit6,
                         kEdit9,
                         kButton1,
                         kButton2,
                         kPreviewToggle,
                         kComboBox6};

// ---- Tests ----------------------------------------------------------------------------------

// Opens the dialog; the test stops early when it does not appear.
#define OPEN_DIALOG(child, dialog) \
  Child child(scratch, L"");       \
  HWND dialog = FindDialog(child); \
  ASSERT_NE(dialog, nullptr) << "the dialog did not appear";

// The name of the running test, for its scratch folder.
std::wstring TestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(info->test_suite_name()) + "." + info->name();
  return std::wstring(name.begin(), name.end());
}

// The first start: no settings file yet, the dialog open on the example. Each test starts the
// program afresh and leaves it by Escape.
class FirstStart : public ::testing::Test {
 protected:
  void SetUp() override {
    const DWORD start = GetTickCount();
    child_ = std::make_unique<Child>(scratch, L"");
    dialog = FindDialog(*child_);
    openMs = GetTickCount() - start;
    ASSERT_NE(dialog, nullptr) << "the dialog did not appear";
  }
  void TearDown() override {
    if (dialog != nullptr && child_->IsRunning()) {
      PressKey(dialog, VK_ESCAPE);
      EXPECT_EQ(child_->WaitExit().value_or(999), DWORD{0});
    }
  }

  const Scratch scratch = MakeScratch(TestName(), std::nullopt);
  std::unique_ptr<Child> child_;
  HWND dialog = nullptr;
  DWORD openMs = 0;  // from the program's start until its dialog was seen
};

TEST_F(FirstStart, WindowHasItsPlaceSizeCaptionIconAndFrame) {
  RECT frame{}, client{};
  ASSERT_TRUE(GetWindowRect(dialog, &frame));
  ASSERT_TRUE(GetClientRect(dialog, &client));
  EXPECT_EQ(frame.left, 50L);
  EXPECT_EQ(frame.top, 50L);
  // The plain client area and the preview's panel beside it.
  EXPECT_EQ(client.right - client.left, kWideClientWidth);
  EXPECT_EQ(client.bottom - client.top, 407L);
  EXPECT_EQ(TextOf(dialog), kCaption);
  // The program carries an icon of its own (the title bar shows it in the screenshot).
  EXPECT_EQ(ExtractIconExW(scratch.Exe().c_str(), -1, nullptr, nullptr, 0), UINT{1});
  const LONG style = GetWindowLongW(dialog, GWL_STYLE);
  EXPECT_TRUE((style & WS_SYSMENU) != 0);
  EXPECT_TRUE((style & WS_MINIMIZEBOX) != 0);
  EXPECT_TRUE((style & WS_MAXIMIZEBOX) == 0);
  EXPECT_TRUE((style & WS_THICKFRAME) == 0);
  EXPECT_TRUE((GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0);
}

// Each control stands exactly at its place.
void ExpectAtPlaces(HWND dialog, std::span<const Place> places) {
  for (const Place& place : places) {
    SCOPED_TRACE("control " + std::to_string(place.id));
    HWND control = GetDlgItem(dialog, place.id);
    ASSERT_NE(control, nullptr);
    const RECT r = ClientRectOf(dialog, control);
    const RECT expected{place.x, place.y, place.x + place.width, place.y + place.height};
    EXPECT_TRUE(EqualRect(&r, &expected))
        << "at " << ShowRect(r) << ", expected " << ShowRect(expected);
  }
}

TEST_F(FirstStart, ControlsAndLabelsStandAtTheirPlaces) {
  ExpectAtPlaces(dialog, kPlaces);
  ExpectAtPlaces(dialog, kPreviewPlaces);
  // Labels by their text; the unit "図寸mm" stands at four places.
  std::vector<std::pair<std::wstring, RECT>> statics;
  for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    if (ClassOf(c) == L"Static") statics.emplace_back(TextOf(c), ClientRectOf(dialog, c));
  }
  for (const LabelAt& label : kLabels) {
    bool isFound = false;
    for (const auto& [text, rect] : statics) {
      if (text == label.text && rect.left == label.x && rect.top == label.y) isFound = true;
    }
    if (!isFound) ADD_FAILURE() << "no label \"" << Utf8(label.text) << "\" at its place";
  }
  for (int top : kUnitLabelTops) {
    const int left = top == 69 ? 84 : 264;
    bool isFound = false;
    for (const auto& [text, rect] : statics) {
      if (text == L"図寸mm" && rect.left == left && rect.top == top) isFound = true;
    }
    if (!isFound) ADD_FAILURE() << "no unit label at " << left << "," << top;
  }
  HWND status = GetDlgItem(dialog, kLabelM);
  const RECT statusRect = ClientRectOf(dialog, status);
  EXPECT_EQ(statusRect.bottom - statusRect.top, 16L);
  EXPECT_TRUE(statusRect.bottom <= 366 && statusRect.bottom >= 364);
  EXPECT_TRUE((GetWindowLongW(status, GWL_STYLE) & SS_TYPEMASK) == SS_CENTER);
  EXPECT_EQ(TextOf(status), std::wstring());

  // The radio buttons of a group stand side by side inside its frame.
  for (int group : {kRadioGroup1, kRadioGroup2}) {
    const RECT frameRect = ClientRectOf(dialog, GetDlgItem(dialog, group));
    const RECT left = ClientRectOf(dialog, GetDlgItem(dialog, group + 1));
    const RECT right = ClientRectOf(dialog, GetDlgItem(dialog, group + 2));
    EXPECT_TRUE(left.top == right.top && left.right <= right.left);
    EXPECT_TRUE(left.left >= frameRect.left && right.right <= frameRect.right);
    EXPECT_TRUE(left.top > frameRect.top && left.bottom <= frameRect.bottom);
  }
}

TEST_F(FirstStart, ButtonsFramesAndBoxesCarryTheirCaptions) {
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kButton1)), std::wstring(L"ＯＫ (&Y)"));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kButton2)), std::wstring(L"キャンセル (&N)"));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kRadioGroup1)), std::wstring(L"小数点以下の０表示"));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kRadioGroup2)), std::wstring(L"寸法値の単位"));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kRadioGroup1Button0)), std::wstring(L"無"));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kRadioGroup1Button1)), std::wstring(L"有"));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kRadioGroup2Button0)), std::wstring(L"mm"));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kRadioGroup2Button1)), std::wstring(L"ｍ"));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kCheckBox1)), std::wstring(L"３桁毎カンマ付加"));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kCheckBox2)), std::wstring(L"単位の付加"));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kCheckBox3)), std::wstring(L"寸法値を全角化"));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kCheckBox4)), std::wstring(L"寸法図形化"));
}

// The lists: no edit part, their items, the initial selections.
TEST_F(FirstStart, ListsHoldTheirItemsAndInitialSelections) {
  for (int id : {kComboBox1, kComboBox2, kComboBox3, kComboBox4, kComboBox5, kComboBox6}) {
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE) & 3L, long{CBS_DROPDOWNLIST});
  }
  EXPECT_TRUE(ItemsOf(GetDlgItem(dialog, kComboBox6)) == kValuePlaces);
  EXPECT_EQ(Selection(GetDlgItem(dialog, kComboBox6)), 0);
  EXPECT_TRUE(ItemsOf(GetDlgItem(dialog, kComboBox1)) == kEndMarks);
  EXPECT_TRUE(ItemsOf(GetDlgItem(dialog, kComboBox2)) == kEndMarks);
  EXPECT_TRUE(ItemsOf(GetDlgItem(dialog, kComboBox3)) == kExampleTextStyles);
  EXPECT_TRUE(ItemsOf(GetDlgItem(dialog, kComboBox4)) == kPrecisions);
  EXPECT_TRUE(ItemsOf(GetDlgItem(dialog, kComboBox5)) == kRoundings);
  EXPECT_EQ(Selection(GetDlgItem(dialog, kComboBox1)), 0);
  EXPECT_EQ(Selection(GetDlgItem(dialog, kComboBox2)), 0);
  EXPECT_EQ(Selection(GetDlgItem(dialog, kComboBox3)), -1);
  EXPECT_EQ(Selection(GetDlgItem(dialog, kComboBox4)), 3);
  EXPECT_EQ(Selection(GetDlgItem(dialog, kComboBox5)), 2);
}

// The fields: initial texts and typing limits; the buttons and boxes as initially set.
TEST_F(FirstStart, FieldsAndBoxesHoldTheInitialOptions) {
  const struct {
    int id;
    const wchar_t* text;
    LRESULT limit;
  } fields[] = {{kEdit1, L"1", 16},   {kEdit2, L"", 32},  {kEdit3, L"", 32},
                {kEdit4, L"0.5", 16}, {kEdit5, L"2", 16}, {kEdit6, L"2", 16},
                {kEdit7, L"3", 8},    {kEdit8, L"15", 8}, {kEdit9, L"2", 16}};
  for (const auto& field : fields) {
    HWND edit = GetDlgItem(dialog, field.id);
    EXPECT_EQ(TextOf(edit), std::wstring(field.text));
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), field.limit);
  }
  EXPECT_TRUE(IsChecked(dialog, kRadioGroup1Button0) && !IsChecked(dialog, kRadioGroup1Button1));
  EXPECT_TRUE(IsChecked(dialog, kRadioGroup2Button0) && !IsChecked(dialog, kRadioGroup2Button1));
  for (int id : {kCheckBox1, kCheckBox2, kCheckBox3, kCheckBox4})
    EXPECT_TRUE(!IsChecked(dialog, id));
}

// The note: read-only, sixteen lines, a vertical scroll bar, no wrapping, no Tab stop.
TEST_F(FirstStart, NoteIsReadOnlyAndScrolls) {
  HWND memo = GetDlgItem(dialog, kMemo1);
  const LONG memoStyle = GetWindowLongW(memo, GWL_STYLE);
  EXPECT_EQ(TextOf(memo), std::wstring(kNote));
  EXPECT_EQ(SendMessageW(memo, EM_GETLINECOUNT, 0, 0), LRESULT{16});
  EXPECT_TRUE((memoStyle & ES_READONLY) != 0);
  EXPECT_TRUE((memoStyle & WS_VSCROLL) != 0);
  EXPECT_TRUE((memoStyle & ES_AUTOHSCROLL) != 0);
  EXPECT_TRUE((memoStyle & WS_TABSTOP) == 0);
}

// ---- The dialog at the screen's resolution -------------------------------------------------
// scripts/gui_test.sh runs the tests named Scaled* at 96, 120, 144 and 192 dots per inch. The
// driver is aware of the resolution itself, so it sees the dialog in the screen's pixels.

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

int Scaled(int length) { return MulDiv(length, ScreenDpi(), kLayoutDpi); }

// Pixels a rectangle may differ by from the layout scaled: the rounding of each edge.
constexpr int kScaleSlack = 2;

bool IsNear(LONG value, int expected) {
  return value >= expected - kScaleSlack && value <= expected + kScaleSlack;
}

using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, decltype(&DeleteObject)>;

// A font of the dialog's layout at the screen's resolution, made in this process: a font
// belongs to the process that made it, so the program's own cannot be read from here (GetObject
// refuses another process's handle, and under Wine WM_GETFONT gives no handle across processes).
// ScaledFontsAreTheControlsOwn shows, from what the controls report of their own font, that they
// draw in the one this stands for.
FontHandle MakeDialogFont(bool isSmall) {
  LOGFONTW font{};
  font.lfHeight = -Scaled(isSmall ? kSmallFontHeight : kFormFontHeight);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = isSmall ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
  const std::u16string_view name = isSmall ? kSmallFontName : kFormFontName;
  for (size_t i = 0; i < name.size() && i < LF_FACESIZE - 1; ++i) {
    font.lfFaceName[i] = static_cast<wchar_t>(name[i]);
  }
  return FontHandle(CreateFontIndirectW(&font), &DeleteObject);
}

bool IsSmallLabel(int id) {
  for (const Widget& widget : DialogWidgets()) {
    if (widget.id == id) return widget.kind == WidgetKind::SmallLabel;
  }
  return false;
}

int LineHeight(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  EXPECT_TRUE(GetTextMetricsW(dc, &metrics));
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  return metrics.tmHeight;
}

// The size a text takes in a font, on one line; `isPrefixed` drops the '&' marking a key.
SIZE TextSize(HFONT font, const std::wstring& text, bool isPrefixed = false) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  RECT rect{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
            DT_CALCRECT | DT_SINGLELINE | (isPrefixed ? 0u : DT_NOPREFIX));
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

TEST_F(FirstStart, ScaledWindowAndControls) {
  const int dpi = ScreenDpi();
  Print("dialog at " + std::to_string(dpi) + " dpi seen " + std::to_string(openMs) +
        " ms after the program's start");
  RECT client{};
  ASSERT_TRUE(GetClientRect(dialog, &client));
  EXPECT_PRED2(IsNear, client.right, Scaled(kWideClientWidth));
  EXPECT_PRED2(IsNear, client.bottom, Scaled(kClientHeight));
  std::vector<Place> places(std::begin(kPlaces), std::end(kPlaces));
  places.insert(places.end(), std::begin(kPreviewPlaces), std::end(kPreviewPlaces));
  for (const Place& place : places) {
    SCOPED_TRACE("control " + std::to_string(place.id));
    const RECT r = ClientRectOf(dialog, GetDlgItem(dialog, place.id));
    EXPECT_PRED2(IsNear, r.left, Scaled(place.x));
    EXPECT_PRED2(IsNear, r.top, Scaled(place.y));
    EXPECT_PRED2(IsNear, r.right, Scaled(place.x + place.width));
    EXPECT_PRED2(IsNear, r.bottom, Scaled(place.y + place.height));
  }
  // The labels follow their left and top edges.
  std::vector<RECT> statics;
  for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    if (ClassOf(c) == L"Static") statics.push_back(ClientRectOf(dialog, c));
  }
  for (const LabelAt& label : kLabels) {
    bool isFound = false;
    for (const RECT& rect : statics) {
      if (IsNear(rect.left, Scaled(label.x)) && IsNear(rect.top, Scaled(label.y))) isFound = true;
    }
    if (!isFound) ADD_FAILURE() << "no label \"" << Utf8(label.text) << "\" at its place";
  }
}

// Every text shows whole: the controls' texts, the lists' items and the note's lines, measured in
// the control's own font, fit inside what the control leaves for them.
TEST_F(FirstStart, ScaledTextsFitTheirControls) {
  // Room the system's parts take beside a text: a check box or radio button's box with its gap, a
  // drop-down list's button, a frame's caption indent and the edges of fields and buttons.
  const int box = GetSystemMetrics(SM_CXMENUCHECK) + Scaled(4);
  const int listButton = GetSystemMetrics(SM_CXVSCROLL);
  const int edge = 2 * GetSystemMetrics(SM_CXEDGE);
  const FontHandle formFont = MakeDialogFont(false);
  const FontHandle smallFont = MakeDialogFont(true);
  ASSERT_NE(formFont, nullptr);
  ASSERT_NE(smallFont, nullptr);
  int checked = 0;
  for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    const std::wstring text = TextOf(c);
    const std::wstring kind = ClassOf(c);
    const LONG style = GetWindowLongW(c, GWL_STYLE);
    SCOPED_TRACE(Utf8(kind) + " " + std::to_string(GetDlgCtrlID(c)) + " \"" + Utf8(text) + "\"");
    RECT rect{};
    ASSERT_TRUE(GetClientRect(c, &rect));
    const LONG width = rect.right;
    const LONG height = rect.bottom;
    ++checked;
    // The preview's panel wraps its message; it has no text of its own to fit.
    if (GetDlgCtrlID(c) == kPreviewPanel) continue;
    // The control's own font, as ScaledFontsAreTheControlsOwn finds it.
    HFONT ownFont = IsSmallLabel(GetDlgCtrlID(c)) ? smallFont.get() : formFont.get();
    if (kind == L"Static") {
      const SIZE size = TextSize(ownFont, text);
      EXPECT_LE(size.cx, width);
      EXPECT_LE(size.cy, height);
    } else if (kind == L"Button") {
      const LONG type = style & BS_TYPEMASK;
      const SIZE size = TextSize(ownFont, text, true);
      if (type == BS_GROUPBOX) {
        EXPECT_LE(size.cx + 2 * Scaled(8), width);
      } else if (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON) {
        EXPECT_LE(size.cx + box, width);
        EXPECT_LE(size.cy, height);
      } else {
        EXPECT_LE(size.cx + 2 * edge, width);
        EXPECT_LE(size.cy + 2 * edge, height);
      }
    } else if (kind == L"ComboBox") {
      for (const std::wstring& item : ItemsOf(c)) {
        SCOPED_TRACE(Utf8(item));
        EXPECT_LE(TextSize(ownFont, item).cx + listButton + edge, width);
      }
    } else if (kind == L"Edit") {
      // Client rectangles leave out the edges and the note's scroll bar.
      size_t start = 0;
      int lines = 0;
      while (start <= text.size()) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring line = text.substr(start, end - start);
        SCOPED_TRACE(Utf8(line));
        EXPECT_LE(TextSize(ownFont, line).cx + edge, width);
        ++lines;
        start = end + 2;
      }
      EXPECT_LE(TextSize(ownFont, L"0").cy, height);
      if ((style & ES_MULTILINE) != 0) {
        EXPECT_EQ(lines, 16);
      }
    } else {
      ADD_FAILURE() << "a control of an unknown kind";
    }
  }
  EXPECT_EQ(checked, static_cast<int>(DialogWidgets().size()));
}

// The font the texts are measured in is the controls' own: the lists report the item height of
// their font and the fields the place of each character in theirs, and both are the measuring
// font's.
TEST_F(FirstStart, ScaledFontsAreTheControlsOwn) {
  const FontHandle formFont = MakeDialogFont(false);
  ASSERT_NE(formFont, nullptr);
  for (int id : {kComboBox1, kComboBox2, kComboBox3, kComboBox4, kComboBox5, kComboBox6}) {
    SCOPED_TRACE("list " + std::to_string(id));
    EXPECT_EQ(SendMessageW(GetDlgItem(dialog, id), CB_GETITEMHEIGHT, 0, 0),
              LRESULT{LineHeight(formFont.get())});
  }
  // The note's first line "◇追加寸法線の設定は": where each character starts, in the note's font.
  HWND memo = GetDlgItem(dialog, kMemo1);
  const std::wstring firstLine = L"◇追加寸法線の設定は";
  const LRESULT origin = SendMessageW(memo, EM_POSFROMCHAR, 0, 0);
  ASSERT_NE(origin, -1);
  for (size_t i = 1; i < firstLine.size(); ++i) {
    SCOPED_TRACE("character " + std::to_string(i));
    const LRESULT at = SendMessageW(memo, EM_POSFROMCHAR, static_cast<WPARAM>(i), 0);
    ASSERT_NE(at, -1);
    const int advance = static_cast<short>(LOWORD(at)) - static_cast<short>(LOWORD(origin));
    EXPECT_PRED2(IsNear, advance, TextSize(formFont.get(), firstLine.substr(0, i)).cx);
  }
  const struct {
    int id;
    const wchar_t* text;
  } fields[] = {{kEdit2, L"接頭 W=1,234"}, {kEdit4, L"0.125"}, {kEdit9, L"12345678"}};
  for (const auto& field : fields) {
    SCOPED_TRACE("field " + std::to_string(field.id));
    HWND edit = GetDlgItem(dialog, field.id);
    SetTextOf(edit, field.text);
    const std::wstring text = field.text;
    const LRESULT start = SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
    ASSERT_NE(start, -1);
    for (size_t i = 1; i < text.size(); ++i) {
      const LRESULT at = SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(i), 0);
      ASSERT_NE(at, -1);
      const int advance = static_cast<short>(LOWORD(at)) - static_cast<short>(LOWORD(start));
      EXPECT_PRED2(IsNear, advance, TextSize(formFont.get(), text.substr(0, i)).cx);
    }
  }
}

// The caption shows whole beside the icon and the title bar's buttons, in the caption font of the
// screen's resolution.
TEST_F(FirstStart, ScaledCaptionIsWhole) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  const std::unique_ptr<std::remove_pointer_t<HFONT>, decltype(&DeleteObject)> captionFont(
      CreateFontIndirectW(&metrics.lfCaptionFont), &DeleteObject);
  const SIZE caption = TextSize(captionFont.get(), kCaption);
  TITLEBARINFO bar{};
  bar.cbSize = sizeof bar;
  ASSERT_TRUE(GetTitleBarInfo(dialog, &bar));
  // The icon, and the three buttons (minimise, the maximise button drawn disabled, close).
  const int taken = GetSystemMetrics(SM_CXSMICON) + 3 * GetSystemMetrics(SM_CXSIZE) + Scaled(4);
  const LONG room = bar.rcTitleBar.right - bar.rcTitleBar.left - taken;
  EXPECT_LE(caption.cx, room) << "caption " << caption.cx << " pixels, room " << room;
  EXPECT_LE(caption.cy, bar.rcTitleBar.bottom - bar.rcTitleBar.top);
}

// The note's lines are not wider than the note: it needs no horizontal scroll bar.
TEST_F(FirstStart, ScaledNoteHasNoHorizontalScrollBar) {
  HWND memo = GetDlgItem(dialog, kMemo1);
  ASSERT_NE(memo, nullptr);
  // A window without the style has no horizontal scroll bar (the bar's own state cannot be read
  // from another process under Wine).
  EXPECT_TRUE((GetWindowLongW(memo, GWL_STYLE) & WS_HSCROLL) == 0);
  // Each line ends inside the note: nothing lies beyond its right edge to scroll to.
  RECT client{};
  ASSERT_TRUE(GetClientRect(memo, &client));
  const LRESULT lines = SendMessageW(memo, EM_GETLINECOUNT, 0, 0);
  ASSERT_EQ(lines, LRESULT{16});
  for (LRESULT line = 0; line + 1 < lines; ++line) {
    SCOPED_TRACE("line " + std::to_string(line + 1));
    const LRESULT start = SendMessageW(memo, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    ASSERT_GE(start, 0);
    const LRESULT length = SendMessageW(memo, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    const LRESULT end = SendMessageW(memo, EM_POSFROMCHAR, static_cast<WPARAM>(start + length), 0);
    ASSERT_NE(end, -1);
    EXPECT_LE(static_cast<short>(LOWORD(end)), client.right) << "it scrolls sideways";
  }
}

// The focus starts on ComboBox1, and Tab visits the controls in their order.
TEST_F(FirstStart, TabVisitsTheControlsInOrder) {
  EXPECT_TRUE(WaitFocus(dialog, kComboBox1));
  for (size_t i = 1; i <= std::size(kTabOrder); ++i) {
    const int expected = kTabOrder[i % std::size(kTabOrder)];
    PressKey(dialog, VK_TAB);
    if (!WaitFocus(dialog, expected, 3000)) {
      ADD_FAILURE() << "Tab stop " << i << " is " << FocusId(dialog) << ", expected " << expected;
      break;
    }
  }
}

TEST_F(FirstStart, TypingStopsAtTheLimit) {
  HWND prefix = GetDlgItem(dialog, kEdit2);
  Type(prefix, std::wstring(40, L'a'));
  EXPECT_EQ(TextOf(prefix).size(), size_t{32});
  HWND arrowLen = GetDlgItem(dialog, kEdit7);
  SetTextOf(arrowLen, L"");
  Type(arrowLen, L"1234567890");
  EXPECT_EQ(TextOf(arrowLen), std::wstring(L"12345678"));
}

std::vector<uint32_t> PanelPixels(HWND dialog);
size_t ColourCount(const std::vector<uint32_t>& pixels);

// No text style is selected: the panel draws the dimension with the host's current style all the
// same, saying below it that a style must be chosen (so it differs from the panel with that
// style chosen), while OK reports it and puts the focus on the list; leaving then writes nothing.
TEST_F(FirstStart, OkWithoutATextStyleSaysSoAndKeepsTheDialog) {
  const std::wstring message = L"寸法値の文字種類を指定して下さい";
  ASSERT_TRUE(WaitFocus(dialog, kComboBox1));
  EXPECT_EQ(PreviewMessage(dialog), std::wstring());
  const std::vector<uint32_t> standIn = PanelPixels(dialog);
  EXPECT_GT(ColourCount(standIn), size_t{2}) << "the first start shows no picture";
  ClickLater(dialog, kButton1);
  const auto box = AnswerMessageBox(*child_);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, message);
  EXPECT_EQ(box->caption, kCaption);
  EXPECT_TRUE(!box->hasIcon);
  EXPECT_EQ(box->buttons, 1);
  EXPECT_TRUE(WaitFocus(dialog, kComboBox3));
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_TRUE(PanelPixels(dialog) == standIn);
  Select(dialog, kComboBox3, 0);
  EXPECT_TRUE(PanelPixels(dialog) != standIn) << "the stand-in's note is not shown";
  Select(dialog, kComboBox3, -1);
  EXPECT_TRUE(PanelPixels(dialog) == standIn);

  PressKey(dialog, VK_ESCAPE);
  EXPECT_EQ(child_->WaitExit().value_or(999), DWORD{0});
  EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) == exampleBytes);
  EXPECT_TRUE(!ReadFileBytes(scratch.Dat()).has_value());
}

// The settings file the dialog writes beside the one the batch run writes from the same file
// without line 35: the dialog adds the preview's choice, shown.
std::optional<std::string> WithPreviewShown(std::optional<std::string> dat) {
  if (dat) *dat += "1\r\n";
  return dat;
}

// Sets a few options in the dialog; the same options for the batch run follow.
void SetSomeOptions(HWND dialog) {
  Select(dialog, kComboBox3, 4);
  Select(dialog, kComboBox1, 2);
  Select(dialog, kComboBox4, 1);
  SetTextOf(GetDlgItem(dialog, kEdit2), L"W=");
  SetTextOf(GetDlgItem(dialog, kEdit3), L" 寸");
  SetTextOf(GetDlgItem(dialog, kEdit5), L"3.0");
  Click(dialog, kCheckBox1);
  Click(dialog, kRadioGroup1Button1);
}
const wchar_t kSomeOptionsArgs[] =
    L"--set TextKind=4 --set StartMark=2 --set Precision=1 --set Prefix=W= "
    L"--set \"Suffix= 寸\" --set PointGap=3.0 --set Comma=1 --set ZeroShow=1";

TEST(Dialog, ConfirmedRunWritesWhatBatchWrites) {
  const Scratch scratch = MakeScratch(L"confirmed_gui", std::nullopt);
  const Scratch reference = MakeScratch(L"confirmed_batch", std::nullopt);
  {
    OPEN_DIALOG(child, dialog)
    SetSomeOptions(dialog);
    ClickLater(dialog, kButton1);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  }
  EXPECT_EQ(RunBatch(reference, kSomeOptionsArgs).value_or(999), DWORD{0});
  const auto written = ReadFileBytes(scratch.Jwc());
  EXPECT_TRUE(written != exampleBytes);
  EXPECT_TRUE(written == ReadFileBytes(reference.Jwc()));
  EXPECT_TRUE(ReadFileBytes(scratch.Dat()).has_value());
  EXPECT_TRUE(ReadFileBytes(scratch.Dat()) == WithPreviewShown(ReadFileBytes(reference.Dat())));
}

TEST(Dialog, EnterPressesOk) {
  Settings settings;
  const Scratch scratch = MakeScratch(L"enter_gui", settings);
  const Scratch reference = MakeScratch(L"enter_batch", settings);
  {
    OPEN_DIALOG(child, dialog)
    EXPECT_TRUE(WaitFocus(dialog, kComboBox1));
    PressKey(dialog, VK_RETURN);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  }
  EXPECT_EQ(RunBatch(reference, L"").value_or(999), DWORD{0});
  EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) != exampleBytes);
  EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) == ReadFileBytes(reference.Jwc()));
}

TEST(Dialog, AltYPressesOk) {
  const Scratch scratch = MakeScratch(L"alt_y", std::nullopt);
  OPEN_DIALOG(child, dialog)
  EXPECT_TRUE(WaitFocus(dialog, kComboBox1));
  PressAlt(dialog, L'y');
  const auto box = AnswerMessageBox(child, 10000);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, std::wstring(L"寸法値の文字種類を指定して下さい"));
  Click(dialog, kButton2);
  EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
}

TEST(Dialog, OnlyTheEarlierOfTwoFailingChecksIsShown) {
  Settings settings;
  const Scratch scratch = MakeScratch(L"two_failures", settings);
  const std::string datBefore = settings.Bytes();
  OPEN_DIALOG(child, dialog)
  // The arrow's length is checked before its angle.
  SetTextOf(GetDlgItem(dialog, kEdit8), L"180");  // ArrowAngle
  SetTextOf(GetDlgItem(dialog, kEdit7), L"0");    // ArrowLen
  // Mended, the next failing check speaks.
  ASSERT_NO_FATAL_FAILURE(ExpectFailsThenMended(
      child, dialog,
      {L"矢印の長さを入力して下さい", kEdit7,
       [](HWND d) { SetTextOf(GetDlgItem(d, kEdit7), L"1000"); }, L"矢印の角度を入力して下さい"}));
  ASSERT_NO_FATAL_FAILURE(
      ExpectFailsThenMended(child, dialog, {L"矢印の角度を入力して下さい", kEdit8, nullptr, L""}));
  ClickLater(dialog, kButton2);
  EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) == exampleBytes);
  EXPECT_TRUE(ReadFileBytes(scratch.Dat()) == datBefore);
}

TEST(Dialog, EveryWayOfClosingWithoutOkChangesNothing) {
  const struct {
    const wchar_t* name;
    std::function<void(HWND)> close;
  } ways[] = {
      {L"close_cancel", [](HWND d) { ClickLater(d, kButton2); }},
      {L"close_escape", [](HWND d) { PressKey(d, VK_ESCAPE); }},
      {L"close_alt_n", [](HWND d) { PressAlt(d, L'n'); }},
      {L"close_box", [](HWND d) { PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {L"close_message", [](HWND d) { PostMessageW(d, WM_CLOSE, 0, 0); }},
  };
  for (const auto& way : ways) {
    Settings settings;
    settings.fmx = 80;
    settings.prefix = L"前";
    const Scratch scratch = MakeScratch(way.name, settings);
    SCOPED_TRACE(Utf8(way.name));
    {
      OPEN_DIALOG(child, dialog)
      EXPECT_TRUE(WaitFocus(dialog, kComboBox1));
      SetSomeOptions(dialog);
      EXPECT_TRUE(SetWindowPos(dialog, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
      way.close(dialog);
      EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
    }
    EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) == exampleBytes);
    EXPECT_TRUE(ReadFileBytes(scratch.Dat()) == settings.Bytes());
  }
}

TEST(Dialog, WindowPositionAndOptionsRestored) {
  Settings settings;
  settings.fmx = 123;
  settings.fmy = 87;
  settings.textKind = 2;
  settings.endMark = 11;
  settings.prefix = L"前 ";
  settings.markScale = L"3.0";
  settings.reverseOverhang = L"12345678901234567890";  // longer than the typing limit
  settings.unitKind = 1;
  settings.dimObject = true;
  const Scratch scratch = MakeScratch(L"position", settings);
  {
    OPEN_DIALOG(child, dialog)
    RECT frame{};
    ASSERT_TRUE(GetWindowRect(dialog, &frame));
    EXPECT_EQ(frame.left, 123L);
    EXPECT_EQ(frame.top, 87L);
    EXPECT_EQ(Selection(GetDlgItem(dialog, kComboBox3)), 2);
    EXPECT_EQ(Selection(GetDlgItem(dialog, kComboBox2)), 11);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, kEdit2)), std::wstring(L"前 "));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, kEdit1)), std::wstring(L"3.0"));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, kEdit9)), std::wstring(L"12345678901234567890"));
    EXPECT_TRUE(IsChecked(dialog, kRadioGroup2Button1) && !IsChecked(dialog, kRadioGroup2Button0));
    EXPECT_TRUE(IsChecked(dialog, kCheckBox4));
    // Moved by the user and confirmed, the window's new place is stored.
    EXPECT_TRUE(SetWindowPos(dialog, nullptr, 210, 140, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    ClickLater(dialog, kButton1);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  }
  const auto dat = ReadFileBytes(scratch.Dat());
  ASSERT_TRUE(dat.has_value());
  EXPECT_EQ(dat->substr(0, 13), std::string("\xEF\xBB\xBF"
                                            "210\r\n140\r\n"));
  EXPECT_TRUE(dat->find("\r\n前 \r\n") != std::string::npos);
}

// Confirmed while minimised, the window's place on the screen is stored, not where the system
// keeps minimised windows.
TEST(Dialog, MinimisedWindowStoresItsPlace) {
  Settings settings;
  settings.fmx = 150;
  settings.fmy = 120;
  const Scratch scratch = MakeScratch(L"minimised", settings);
  {
    OPEN_DIALOG(child, dialog)
    SendMessageW(dialog, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(dialog));
    ClickLater(dialog, kButton1);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  }
  const auto dat = ReadFileBytes(scratch.Dat());
  ASSERT_TRUE(dat.has_value());
  EXPECT_EQ(dat->substr(0, 13), std::string("\xEF\xBB\xBF"
                                            "150\r\n120\r\n"));
}

// The repeat draws with the stored options as the batch run does, the value's place included.
TEST(Dialog, RepeatRunsWithoutTheDialog) {
  Settings settings;
  settings.textKind = 1;
  settings.suffix = L"mm";
  Settings outside = settings;
  outside.valuePlace = 2;
  const struct {
    const wchar_t* name;
    Settings settings;
    std::string jwc;
  } cases[] = {
      {L"repeat", settings, exampleBytes},
      {L"repeat_value_place", outside, ShortDimension()},
  };
  std::optional<std::string> placed;
  for (const auto& row : cases) {
    SCOPED_TRACE(Utf8(row.name));
    const Scratch scratch = MakeScratch(row.name, row.settings, row.jwc);
    const Scratch reference =
        MakeScratch(std::wstring(row.name) + L"_batch", row.settings, row.jwc);
    {
      Child child(scratch, L"--repeat");
      EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
      EXPECT_TRUE(FindDialog(child, 0) == nullptr);
    }
    EXPECT_EQ(RunBatch(reference, L"").value_or(999), DWORD{0});
    EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) != row.jwc);
    EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) == ReadFileBytes(reference.Jwc()));
    EXPECT_TRUE(ReadFileBytes(scratch.Dat()) == ReadFileBytes(reference.Dat()));
    placed = ReadFileBytes(scratch.Jwc());
  }
  // The stored place moved the value: the short dimension drawn in the middle differs.
  const Scratch centred = MakeScratch(L"repeat_value_place_centred", settings, ShortDimension());
  EXPECT_EQ(RunBatch(centred, L"").value_or(999), DWORD{0});
  EXPECT_TRUE(ReadFileBytes(centred.Jwc()) != placed);
}

TEST(Dialog, RepeatWithAFailingCheckOpensTheDialog) {
  Settings settings;
  settings.arrowLen = L"0";
  const Scratch scratch = MakeScratch(L"repeat_failing", settings);
  const Scratch reference = MakeScratch(L"repeat_failing_batch", settings);
  {
    Child child(scratch, L"--repeat");
    const auto box = AnswerMessageBox(child);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, std::wstring(L"矢印の長さを入力して下さい"));
    EXPECT_EQ(box->caption, kCaption);
    HWND dialog = FindDialog(child);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(WaitFocus(dialog, kEdit7));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, kEdit7)), std::wstring(L"0"));
    SetTextOf(GetDlgItem(dialog, kEdit7), L"4");
    ClickLater(dialog, kButton1);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  }
  EXPECT_EQ(RunBatch(reference, L"--set ArrowLen=4").value_or(999), DWORD{0});
  EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) == ReadFileBytes(reference.Jwc()));
  EXPECT_TRUE(ReadFileBytes(scratch.Dat()) == WithPreviewShown(ReadFileBytes(reference.Dat())));
}

// The example with the selected line's attribute lines removed: a line without the dimension
// attribute.
std::string WithoutDimensionAttribute() { return ExampleWith("\r\nz3\r\n", "\r\n"); }

TEST(Dialog, RefusalShowsItsMessageAndWritesNothing) {
  Settings settings;
  const std::string jwc = WithoutDimensionAttribute();
  const Scratch scratch = MakeScratch(L"refusal", settings, jwc);
  const Scratch reference = MakeScratch(L"refusal_batch", settings, jwc);
  {
    OPEN_DIALOG(child, dialog)
    ClickLater(dialog, kButton1);
    const auto box = AnswerMessageBox(child);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, std::wstring(L"指定した線分に寸法属性がありません"
                                      L"（寸法補助線ではない可能性が高い）ので作図出来ません"));
    EXPECT_EQ(box->caption, std::wstring(L"確認"));
    EXPECT_TRUE(box->hasIcon);
    // A refusal of the selection keeps its question; the warning is for failures.
    EXPECT_FALSE(box->isWarning);
    EXPECT_EQ(box->buttons, 1);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{3});
  }
  EXPECT_EQ(RunBatch(reference, L"").value_or(999), DWORD{3});
  EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) == jwc);
  // The settings are saved as after any confirmed run.
  EXPECT_TRUE(ReadFileBytes(scratch.Dat()) != settings.Bytes());
  EXPECT_TRUE(ReadFileBytes(scratch.Dat()) == WithPreviewShown(ReadFileBytes(reference.Dat())));
}

TEST(Dialog, RepeatRefusalShowsItsMessage) {
  Settings settings;
  const std::string jwc = WithoutDimensionAttribute();
  const Scratch scratch = MakeScratch(L"repeat_refusal", settings, jwc);
  Child child(scratch, L"--repeat");
  const auto box = AnswerMessageBox(child);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, std::wstring(L"指定した線分に寸法属性がありません"
                                    L"（寸法補助線ではない可能性が高い）ので作図出来ません"));
  EXPECT_EQ(child.WaitExit().value_or(999), DWORD{3});
  EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) == jwc);
}

// A selection whose layer-group scales are 0: every coordinate computed is not a number.
std::string WithScalesOfZero() {
  return "hs 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\nlg0\r\nhp2 50 0\r\nhp3 25 120\r\nz3\r\n"
         "0 0 0 100\r\n";
}

// Numbers that cannot be computed keep the dialog open, as a failed check does, with the warning
// icon; where no one field mends them (the host's scales of 0) the message names none and the
// focus stays. Leaving then writes nothing; the batch run refuses with status 3.
TEST(Dialog, NumbersNotFiniteKeepTheDialogOpen) {
  Settings settings;
  const std::string jwc = WithScalesOfZero();
  const Scratch scratch = MakeScratch(L"not_finite", settings, jwc);
  const Scratch reference = MakeScratch(L"not_finite_batch", settings, jwc);
  {
    OPEN_DIALOG(child, dialog)
    ASSERT_TRUE(WaitFocus(dialog, kComboBox1));
    const std::wstring message = L"座標を計算出来ませんので作図出来ません";
    EXPECT_EQ(PreviewMessage(dialog), message);
    ClickLater(dialog, kButton1);
    const auto box = AnswerMessageBox(child);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, message);
    EXPECT_EQ(box->caption, std::wstring(L"確認"));
    EXPECT_TRUE(box->isWarning);
    EXPECT_TRUE(FindMessageBox(child, 1000) == nullptr);
    EXPECT_TRUE(child.IsRunning());
    ClickLater(dialog, kButton2);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  }
  EXPECT_EQ(RunBatch(reference, L"").value_or(999), DWORD{3});
  EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) == jwc);
  EXPECT_TRUE(ReadFileBytes(scratch.Dat()) == settings.Bytes());
}

// 1e308 typed into a gap field passes the checks but leaves a coordinate that is not finite at
// 1:100: the panel and OK name that field, OK gives it the focus and the dialog stays; mended, the
// panel draws again. Escape then leaves both files untouched, and --repeat on the stored value
// opens the dialog on it.
TEST(Dialog, AGapThatMakesTheDrawingImpossibleKeepsTheDialogOnThatField) {
  Settings settings;
  settings.textKind = 3;
  const Scratch scratch = MakeScratch(L"gap_1e308", settings);
  const std::wstring message =
      L"座標を計算出来ませんので作図出来ません\n寸法値と水平線との距離の値を見直して下さい";
  {
    OPEN_DIALOG(child, dialog)
    ASSERT_TRUE(WaitFocus(dialog, kComboBox1));
    SetTextOf(GetDlgItem(dialog, kEdit4), L"1e308");
    MessageBoxSeen box;
    ASSERT_NO_FATAL_FAILURE(ExpectFailsThenMended(
        child, dialog, {message, kEdit4, [](HWND d) { Type(GetDlgItem(d, kEdit4), L"0.5"); }, L""},
        &box));
    EXPECT_EQ(box.caption, std::wstring(L"確認"));
    EXPECT_TRUE(box.isWarning);
    PressKey(dialog, VK_ESCAPE);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  }
  EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) == exampleBytes);
  EXPECT_TRUE(ReadFileBytes(scratch.Dat()) == settings.Bytes());

  Settings stored = settings;
  stored.pointGap = L"1e308";
  const Scratch repeat = MakeScratch(L"gap_1e308_repeat", stored);
  {
    Child child(repeat, L"--repeat");
    const auto box = AnswerMessageBox(child);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, std::wstring(L"座標を計算出来ませんので作図出来ません\n"
                                      L"計測点と寸法補助線の距離の値を見直して下さい"));
    HWND dialog = FindDialog(child);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(WaitFocus(dialog, kEdit5));
    ClickLater(dialog, kButton2);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  }
  EXPECT_TRUE(ReadFileBytes(repeat.Jwc()) == exampleBytes);
  EXPECT_TRUE(ReadFileBytes(repeat.Dat()) == stored.Bytes());
}

TEST(Dialog, UnreadableExchangeFileRefusesWithItsOwnMessage) {
  Settings settings;
  const Scratch scratch = MakeScratch(L"unreadable", settings);
  const Scratch reference = MakeScratch(L"unreadable_batch", settings);
  DeleteFileW(scratch.Jwc().c_str());
  DeleteFileW(reference.Jwc().c_str());
  {
    OPEN_DIALOG(child, dialog)
    ClickLater(dialog, kButton1);
    const auto box = AnswerMessageBox(child);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, std::wstring(L"JWC_TEMP.TXT を読み込めませんので作図出来ません"));
    EXPECT_EQ(box->caption, std::wstring(L"確認"));
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{1});
  }
  EXPECT_EQ(RunBatch(reference, L"").value_or(999), DWORD{1});
  EXPECT_TRUE(!ReadFileBytes(scratch.Jwc()).has_value());
  EXPECT_TRUE(ReadFileBytes(scratch.Dat()) != settings.Bytes());
  EXPECT_TRUE(ReadFileBytes(scratch.Dat()) == WithPreviewShown(ReadFileBytes(reference.Dat())));
}

TEST(Dialog, CharactersTheCodePageCannotHoldFailTheCheck) {
  Settings settings;
  settings.suffix = L"\U0001F600";
  const Scratch scratch = MakeScratch(L"unwritable", settings);
  OPEN_DIALOG(child, dialog)
  SetTextOf(GetDlgItem(dialog, kEdit2), L"\U00020BB7");
  const std::wstring unwritable = L"接頭文字・接尾文字に作図出来ない文字が含まれています";
  // The prefix mended, the suffix speaks; the suffix mended, the preview draws.
  ASSERT_NO_FATAL_FAILURE(ExpectFailsThenMended(
      child, dialog,
      {unwritable, kEdit2, [](HWND d) { SetTextOf(GetDlgItem(d, kEdit2), L"L="); }, unwritable}));
  ASSERT_NO_FATAL_FAILURE(ExpectFailsThenMended(
      child, dialog,
      {unwritable, kEdit3, [](HWND d) { SetTextOf(GetDlgItem(d, kEdit3), L"寸"); }, L""}));
  ClickLater(dialog, kButton2);
  EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) == exampleBytes);
  EXPECT_TRUE(ReadFileBytes(scratch.Dat()) == settings.Bytes());
}

// ---- The window on the screen -----------------------------------------------------------------

// The dialog stands wholly inside the work area of the monitor nearest it.
void ExpectWhollyOnScreen(HWND dialog) {
  RECT frame{};
  ASSERT_TRUE(GetWindowRect(dialog, &frame));
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor));
  const RECT& work = monitor.rcWork;
  EXPECT_TRUE(frame.left >= work.left && frame.top >= work.top && frame.right <= work.right &&
              frame.bottom <= work.bottom)
      << "the window at " << ShowRect(frame) << " is not wholly inside the work area "
      << ShowRect(work);
}

// A stored place off the screen, or one that leaves OK and Cancel below its edge, opens the
// window wholly on the screen, at its size; OK then stores the place the window has.
TEST(OnScreen, StoredPlacesOffTheScreenAreBroughtOnIt) {
  const POINT places[] = {{3000, 2000}, {1300, 800}};
  for (const POINT stored : places) {
    SCOPED_TRACE("stored at " + std::to_string(stored.x) + ", " + std::to_string(stored.y));
    Settings settings;
    settings.fmx = stored.x;
    settings.fmy = stored.y;
    settings.textKind = 3;
    const Scratch scratch = MakeScratch(L"on_screen_" + std::to_wstring(stored.x), settings);
    OPEN_DIALOG(child, dialog)
    ExpectWhollyOnScreen(dialog);
    RECT frame{}, client{};
    ASSERT_TRUE(GetWindowRect(dialog, &frame));
    ASSERT_TRUE(GetClientRect(dialog, &client));
    EXPECT_PRED2(IsNear, client.right - client.left, Scaled(kWideClientWidth));
    ClickLater(dialog, kButton1);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
    const auto dat = ReadFileBytes(scratch.Dat());
    ASSERT_TRUE(dat.has_value());
    const std::string place =
        std::to_string(frame.left) + "\r\n" + std::to_string(frame.top) + "\r\n";
    EXPECT_EQ(dat->substr(3, place.size()), place);
  }
}

// The first start's place, at any resolution, leaves the whole window on the screen.
TEST(OnScreen, FirstStartIsWhollyOnTheScreen) {
  const Scratch scratch = MakeScratch(L"on_screen_first", std::nullopt);
  OPEN_DIALOG(child, dialog)
  ExpectWhollyOnScreen(dialog);
  RECT frame{};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetWindowRect(dialog, &frame) &&
      GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor)) {
    std::printf("the window at %s in the work area %s\n", ShowRect(frame).c_str(),
                ShowRect(monitor.rcWork).c_str());
  }
  PressKey(dialog, VK_ESCAPE);
  EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
}

// A screen whose work area cannot hold the window with its preview (200 % on 1280 x 1024 or
// 1280 x 720) opens it with the preview hidden for the run: the window is the plain one, wholly on
// the screen where that fits, or else at the work area's top with its close box on the screen. OK
// keeps the stored choice, shown. A screen that holds it shows the preview as stored.
TEST(OnScreen, ASmallScreenHidesThePreviewForTheRun) {
  Settings settings;
  settings.textKind = 3;
  settings.isPreviewShown = true;
  settings.valuePlace = 1;
  const Scratch scratch = MakeScratch(L"small_screen", settings);
  {
    OPEN_DIALOG(child, dialog)
    ASSERT_TRUE(WaitFocus(dialog, kComboBox1));
    RECT frame{}, client{};
    ASSERT_TRUE(GetWindowRect(dialog, &frame));
    ASSERT_TRUE(GetClientRect(dialog, &client));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT& work = monitor.rcWork;
    const bool isShown = IsChecked(dialog, kPreviewToggle);
    // The frame's borders are the same with the preview and without it.
    const LONG wideWidth =
        (frame.right - frame.left) - (client.right - client.left) + Scaled(kWideClientWidth);
    const bool isRoomForPreview =
        wideWidth <= work.right - work.left && frame.bottom - frame.top <= work.bottom - work.top;
    std::printf("the window at %s in the work area %s, the preview %s\n", ShowRect(frame).c_str(),
                ShowRect(work).c_str(), isShown ? "shown" : "hidden");
    EXPECT_EQ(isShown, isRoomForPreview);
    EXPECT_EQ(IsWindowVisible(GetDlgItem(dialog, kPreviewPanel)) != FALSE, isRoomForPreview);
    EXPECT_PRED2(IsNear, client.right - client.left,
                 Scaled(isRoomForPreview ? kWideClientWidth : kPlainClientWidth));
    if (frame.bottom - frame.top <= work.bottom - work.top) {
      ExpectWhollyOnScreen(dialog);
      RECT ok{};
      ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog, kButton1), &ok));
      EXPECT_TRUE(ok.bottom <= work.bottom) << "OK at " << ShowRect(ok);
    } else {
      // Too high even without the preview: at the work area's top, as wide as it can hold.
      EXPECT_EQ(frame.top, work.top);
      EXPECT_TRUE(frame.left >= work.left && frame.right <= work.right)
          << "the close box is off the screen";
    }
    // The hidden place is named, as with a preview the user hid.
    EXPECT_EQ(
        TextOf(GetDlgItem(dialog, kLabelM)),
        isShown ? std::wstring() : std::wstring(L"寸法値の位置：収まらない時は外側（計測点側）"));
    ClickLater(dialog, kButton1);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  }
  const auto dat = ReadFileBytes(scratch.Dat());
  ASSERT_TRUE(dat.has_value());
  EXPECT_TRUE(dat->ends_with("\r\n1\r\n1\r\n")) << "lines 35 and 36 of " << *dat;
}

// ---- The preview ------------------------------------------------------------------------------

// The preview panel's pixels as the screen shows them, once it has painted what it holds.
std::vector<uint32_t> PanelPixels(HWND dialog) {
  HWND panel = GetDlgItem(dialog, kPreviewPanel);
  EXPECT_NE(panel, nullptr);
  EXPECT_TRUE(RedrawWindow(panel, nullptr, nullptr, RDW_UPDATENOW));
  Sleep(300);
  RECT r{};
  EXPECT_TRUE(GetWindowRect(panel, &r));
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  std::vector<uint32_t> pixels;
  if (width <= 0 || height <= 0) {
    ADD_FAILURE() << "the panel has no area";
    return pixels;
  }
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  EXPECT_NE(bitmap, nullptr);
  if (bitmap != nullptr && bits != nullptr) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    EXPECT_TRUE(BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY));
    GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    pixels.assign(first, first + static_cast<size_t>(width) * static_cast<size_t>(height));
    SelectObject(memory, previous);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

size_t ColourCount(const std::vector<uint32_t>& pixels) {
  std::vector<uint32_t> colours(pixels);
  std::sort(colours.begin(), colours.end());
  return static_cast<size_t>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

// The panel draws the dimension and follows each change: another start mark or precision
// changes its pixels, and going back gives the first picture again.
TEST(Preview, PanelDrawsAndFollowsEveryChange) {
  Settings settings;
  settings.textKind = 3;
  // Trailing zeros shown, so that the example's 3000 reads otherwise at each precision.
  settings.zeroShow = 1;
  const Scratch scratch = MakeScratch(L"preview_draws", settings);
  OPEN_DIALOG(child, dialog)
  ASSERT_TRUE(WaitFocus(dialog, kComboBox1));
  EXPECT_EQ(PreviewMessage(dialog), std::wstring());
  const std::vector<uint32_t> first = PanelPixels(dialog);
  EXPECT_GT(ColourCount(first), size_t{2}) << "the panel shows no drawing";
  Select(dialog, kComboBox1, 7);
  const std::vector<uint32_t> filledCircle = PanelPixels(dialog);
  EXPECT_TRUE(filledCircle != first) << "end mark 7 looks like end mark 0";
  Select(dialog, kComboBox1, 0);
  EXPECT_TRUE(PanelPixels(dialog) == first);
  Select(dialog, kComboBox4, 0);
  EXPECT_TRUE(PanelPixels(dialog) != first) << "precision 0 looks like precision 3";
  Select(dialog, kComboBox4, 3);
  EXPECT_TRUE(PanelPixels(dialog) == first);
  PressKey(dialog, VK_ESCAPE);
  EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
}

// A gap that holds no number is drawn as 0, with a note below the picture: the panel differs
// from the one with the gap 0 only by that note, goes back when the gap reads 0 again, and OK
// writes what it writes with 0.
TEST(Preview, AGapThatHoldsNoNumberIsNamedBelowThePicture) {
  Settings settings;
  settings.textKind = 3;
  settings.pointGap = L"0";
  const Scratch scratch = MakeScratch(L"preview_gap_note", settings);
  const Scratch reference = MakeScratch(L"preview_gap_batch", settings);
  {
    OPEN_DIALOG(child, dialog)
    ASSERT_TRUE(WaitFocus(dialog, kComboBox1));
    const std::vector<uint32_t> zero = PanelPixels(dialog);
    HWND pointGap = GetDlgItem(dialog, kEdit5);
    SetTextOf(pointGap, L"");
    Type(pointGap, L"abc");
    EXPECT_EQ(PreviewMessage(dialog), std::wstring());
    const std::vector<uint32_t> letters = PanelPixels(dialog);
    EXPECT_TRUE(letters != zero) << "the note of a gap that holds no number is not shown";
    SetTextOf(pointGap, L"");
    Type(pointGap, L"0");
    EXPECT_TRUE(PanelPixels(dialog) == zero);
    SetTextOf(pointGap, L"");
    Type(pointGap, L"abc");
    ClickLater(dialog, kButton1);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  }
  EXPECT_EQ(RunBatch(reference, L"").value_or(999), DWORD{0});
  EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) == ReadFileBytes(reference.Jwc()));
}

// Typing a value that fails a check shows its message in the panel, key by key, and the drawing
// comes back when the value is mended; OK still shows the message in its box.
TEST(Preview, FailingValueShowsItsMessageUntilMended) {
  Settings settings;
  const Scratch scratch = MakeScratch(L"preview_message", settings);
  OPEN_DIALOG(child, dialog)
  HWND arrowAngle = GetDlgItem(dialog, kEdit8);
  SetTextOf(arrowAngle, L"");
  Type(arrowAngle, L"18");
  EXPECT_EQ(PreviewMessage(dialog), std::wstring());
  Type(arrowAngle, L"0");
  ASSERT_NO_FATAL_FAILURE(
      ExpectFailsThenMended(child, dialog,
                            {L"矢印の角度を入力して下さい", kEdit8,
                             [](HWND d) { Type(GetDlgItem(d, kEdit8), L"45"); }, L""}));
  // OK selected the whole field, so the keys typed over it.
  EXPECT_EQ(TextOf(arrowAngle), std::wstring(L"45"));
  PressKey(dialog, VK_ESCAPE);
  EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
}

// Waits until the client area is `width` pixels wide.
bool WaitClientWidth(HWND dialog, LONG width) {
  return Poll(
             [&]() -> HWND {
               RECT client{};
               return GetClientRect(dialog, &client) && client.right == width ? dialog : nullptr;
             },
             5000) != nullptr;
}

// Off, the window is the plain one: its client area and every rectangle, the left and top edges
// kept. The choice is stored with OK and the next start opens as it was left; on again, the window
// grows to the right.
TEST(Preview, ToggleOffGivesThePlainWindowAndTheChoiceSurvivesARestart) {
  Settings settings;
  settings.fmx = 120;
  settings.fmy = 90;
  const Scratch scratch = MakeScratch(L"preview_toggle", settings);
  const Scratch reference = MakeScratch(L"preview_toggle_batch", settings);
  {
    OPEN_DIALOG(child, dialog)
    EXPECT_TRUE(IsChecked(dialog, kPreviewToggle));
    Click(dialog, kPreviewToggle);
    EXPECT_TRUE(!IsChecked(dialog, kPreviewToggle));
    ASSERT_TRUE(WaitClientWidth(dialog, kPlainClientWidth));
    RECT frame{}, client{};
    ASSERT_TRUE(GetWindowRect(dialog, &frame));
    ASSERT_TRUE(GetClientRect(dialog, &client));
    EXPECT_EQ(frame.left, 120L);
    EXPECT_EQ(frame.top, 90L);
    EXPECT_EQ(client.bottom, 407L);
    ExpectAtPlaces(dialog, kPlaces);
    ExpectAtPlaces(dialog, std::span<const Place>(kPreviewPlaces, 1));
    EXPECT_TRUE(!IsWindowVisible(GetDlgItem(dialog, kPreviewPanel)));
    ClickLater(dialog, kButton1);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  }
  // The answer is OK's whatever the preview shows, and line 35 holds the choice.
  EXPECT_EQ(RunBatch(reference, L"").value_or(999), DWORD{0});
  EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) == ReadFileBytes(reference.Jwc()));
  const auto dat = ReadFileBytes(scratch.Dat());
  ASSERT_TRUE(dat.has_value());
  const auto referenceDat = ReadFileBytes(reference.Dat());
  ASSERT_TRUE(referenceDat.has_value());
  EXPECT_EQ(*dat, *referenceDat + "0\r\n");
  {
    OPEN_DIALOG(child, dialog)
    RECT client{};
    ASSERT_TRUE(GetClientRect(dialog, &client));
    EXPECT_EQ(client.right, kPlainClientWidth);
    EXPECT_TRUE(!IsChecked(dialog, kPreviewToggle));
    Click(dialog, kPreviewToggle);
    ASSERT_TRUE(WaitClientWidth(dialog, kWideClientWidth));
    RECT frame{};
    ASSERT_TRUE(GetWindowRect(dialog, &frame));
    EXPECT_EQ(frame.left, 120L);
    EXPECT_EQ(frame.top, 90L);
    ExpectAtPlaces(dialog, kPlaces);
    ExpectAtPlaces(dialog, kPreviewPlaces);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kPreviewPanel)));
    PressKey(dialog, VK_ESCAPE);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  }
}

// Alt+P presses the toggle wherever the focus is; Tab reaches it after Cancel.
TEST(Preview, AltPPressesTheToggle) {
  Settings settings;
  settings.isPreviewShown = true;
  const Scratch scratch = MakeScratch(L"preview_alt_p", settings);
  OPEN_DIALOG(child, dialog)
  ASSERT_TRUE(WaitFocus(dialog, kComboBox1));
  PressAlt(dialog, L'p');
  EXPECT_TRUE(WaitClientWidth(dialog, kPlainClientWidth));
  EXPECT_TRUE(!IsChecked(dialog, kPreviewToggle));
  PressAlt(dialog, L'p');
  EXPECT_TRUE(WaitClientWidth(dialog, kWideClientWidth));
  EXPECT_TRUE(IsChecked(dialog, kPreviewToggle));
  // Pressing the toggle is no confirmation: Escape leaves the settings file as it was.
  PressKey(dialog, VK_ESCAPE);
  EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  EXPECT_TRUE(ReadFileBytes(scratch.Dat()) == settings.Bytes());
}

// A chain of dimensions: the panel draws every segment (it differs from the single dimension's),
// and OK writes what the batch run writes from the same file.
TEST(Preview, AChainIsDrawnWholeAndOkWritesWhatBatchWrites) {
  Settings settings;
  settings.textKind = 3;
  const std::string chain =
      ExampleWith("hp2 3000 0\r\n", "hp2 3000 0\r\nhp4 4000 0\r\nhp5 4100 0\r\nhp6 6000 0\r\n");
  std::vector<uint32_t> single;
  {
    const Scratch scratch = MakeScratch(L"chain_single", settings);
    OPEN_DIALOG(child, dialog)
    single = PanelPixels(dialog);
    PressKey(dialog, VK_ESCAPE);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  }
  const Scratch scratch = MakeScratch(L"chain_gui", settings, chain);
  const Scratch reference = MakeScratch(L"chain_batch", settings, chain);
  {
    OPEN_DIALOG(child, dialog)
    EXPECT_EQ(PreviewMessage(dialog), std::wstring());
    const std::vector<uint32_t> drawn = PanelPixels(dialog);
    EXPECT_GT(ColourCount(drawn), size_t{2}) << "the panel shows no drawing";
    EXPECT_TRUE(drawn != single) << "the chain looks like its first dimension alone";
    Select(dialog, kComboBox6, 1);
    EXPECT_TRUE(PanelPixels(dialog) != drawn) << "the narrow value did not move";
    ClickLater(dialog, kButton1);
    EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  }
  EXPECT_EQ(RunBatch(reference, L"--set ValuePlace=1").value_or(999), DWORD{0});
  const auto written = ReadFileBytes(scratch.Jwc());
  EXPECT_TRUE(written != chain);
  EXPECT_TRUE(written == ReadFileBytes(reference.Jwc()));
}

// The value's place: its list under the picture, Alt+L and Tab after the toggle reach it, and
// each choice redraws the panel at once. OK draws and stores the choice, as the batch run does.
TEST(Preview, ValuePlaceMovesTheValueLive) {
  Settings settings;
  settings.textKind = 3;
  const Scratch scratch = MakeScratch(L"value_place", settings, ShortDimension());
  Settings outside = settings;
  outside.valuePlace = 1;
  const Scratch reference = MakeScratch(L"value_place_batch", outside, ShortDimension());
  OPEN_DIALOG(child, dialog)
  ASSERT_TRUE(WaitFocus(dialog, kComboBox1));
  PressAlt(dialog, L'l');
  EXPECT_TRUE(WaitFocus(dialog, kComboBox6)) << "Alt+L gave the focus to " << FocusId(dialog);
  const std::vector<uint32_t> centred = PanelPixels(dialog);
  EXPECT_GT(ColourCount(centred), size_t{2}) << "the panel shows no drawing";
  Select(dialog, kComboBox6, 1);
  const std::vector<uint32_t> atMeasuredPoint = PanelPixels(dialog);
  EXPECT_TRUE(atMeasuredPoint != centred) << "the value stays between the extension lines";
  Select(dialog, kComboBox6, 2);
  const std::vector<uint32_t> atSelectedLine = PanelPixels(dialog);
  EXPECT_TRUE(atSelectedLine != centred && atSelectedLine != atMeasuredPoint);
  Select(dialog, kComboBox6, 0);
  EXPECT_TRUE(PanelPixels(dialog) == centred);
  Select(dialog, kComboBox6, 1);
  ClickLater(dialog, kButton1);
  EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  EXPECT_EQ(RunBatch(reference, L"").value_or(999), DWORD{0});
  EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) == ReadFileBytes(reference.Jwc()));
  EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) != ShortDimension());
  const auto dat = ReadFileBytes(scratch.Dat());
  ASSERT_TRUE(dat.has_value());
  EXPECT_TRUE(dat->ends_with("\r\n1\r\n1\r\n")) << "lines 35 and 36 of " << *dat;
}

// With the preview off the list hides with it and its key does nothing; the stored choice still
// draws the value outside on OK.
TEST(Preview, ValuePlaceWithoutThePreviewStillApplies) {
  Settings settings;
  settings.textKind = 3;
  settings.isPreviewShown = false;
  settings.valuePlace = 2;
  const Scratch scratch = MakeScratch(L"value_place_hidden", settings, ShortDimension());
  const Scratch reference = MakeScratch(L"value_place_hidden_batch", settings, ShortDimension());
  OPEN_DIALOG(child, dialog)
  ASSERT_TRUE(WaitFocus(dialog, kComboBox1));
  RECT client{};
  ASSERT_TRUE(GetClientRect(dialog, &client));
  EXPECT_EQ(client.right, kPlainClientWidth);
  EXPECT_TRUE(!IsWindowVisible(GetDlgItem(dialog, kComboBox6)));
  EXPECT_TRUE(!IsWindowVisible(GetDlgItem(dialog, kValuePlaceLabel)));
  EXPECT_EQ(Selection(GetDlgItem(dialog, kComboBox6)), 2);
  PressAlt(dialog, L'l');
  Sleep(300);
  EXPECT_EQ(FocusId(dialog), kComboBox1);
  // The status line above the buttons names the hidden place, which still applies; shown, the
  // list says it and the line is empty.
  const std::wstring hiddenPlace = L"寸法値の位置：収まらない時は外側（寸法補助線側）";
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kLabelM)), hiddenPlace);
  Click(dialog, kPreviewToggle);
  ASSERT_TRUE(WaitClientWidth(dialog, kWideClientWidth));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kLabelM)), std::wstring());
  Select(dialog, kComboBox6, 1);
  Click(dialog, kPreviewToggle);
  ASSERT_TRUE(WaitClientWidth(dialog, kPlainClientWidth));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kLabelM)),
            std::wstring(L"寸法値の位置：収まらない時は外側（計測点側）"));
  Select(dialog, kComboBox6, 0);
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kLabelM)), std::wstring());
  Select(dialog, kComboBox6, 2);
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kLabelM)), hiddenPlace);
  ClickLater(dialog, kButton1);
  EXPECT_EQ(child.WaitExit().value_or(999), DWORD{0});
  EXPECT_EQ(RunBatch(reference, L"").value_or(999), DWORD{0});
  EXPECT_TRUE(ReadFileBytes(scratch.Jwc()) == ReadFileBytes(reference.Jwc()));
  const auto dat = ReadFileBytes(scratch.Dat());
  ASSERT_TRUE(dat.has_value());
  EXPECT_TRUE(dat->ends_with("\r\n0\r\n2\r\n")) << "lines 35 and 36 of " << *dat;
}

// ---- What the window runs tell of their files ----------------------------------------------

// The system's words for an error as the program gives them: without the line end and the full
// stop, half-width or ideographic.
std::wstring SystemWords(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = n > 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
  if (text != nullptr) LocalFree(text);
  while (!words.empty() &&
         (words.back() == L'\r' || words.back() == L'\n' || words.back() == L' ' ||
          words.back() == L'.' || words.back() == L'。')) {
    words.pop_back();
  }
  return words.empty() ? L"error " + std::to_wstring(error) : words;
}

void SetReadOnly(const std::wstring& path, bool isReadOnly) {
  SetFileAttributesW(path.c_str(), isReadOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

// The settings file replaced by a folder of its name.
void MakeSettingsAFolder(const Scratch& scratch) {
  DeleteFileW(scratch.Dat().c_str());
  CreateDirectoryW(scratch.Dat().c_str(), nullptr);
}

// What stands at a path: its bytes, or a word for what is there instead.
std::string BytesAt(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return "(nothing)";
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "(a folder)";
  return ReadFileBytes(path).value_or("(unreadable)");
}

// The boxes a run shows until it ends, each read and answered; a dialog that opens is confirmed
// on the first text style when `isConfirmed`, or else cancelled. Returns the texts in order, and
// "(dialog)" where the dialog opened. `boxes`, when given, receives each box.
std::vector<std::wstring> FollowRun(const Child& child, bool isConfirmed,
                                    std::vector<MessageBoxSeen>* boxes = nullptr) {
  std::vector<std::wstring> seen;
  bool isDialogSeen = false;
  const DWORD start = GetTickCount();
  while (child.IsRunning() && GetTickCount() - start < kExitTimeoutMs) {
    if (const auto box = AnswerMessageBox(child, 100)) {
      seen.push_back(box->text);
      if (boxes != nullptr) boxes->push_back(*box);
      continue;
    }
    // The last handler's box bears the dialog's caption too.
    HWND dialog = isDialogSeen ? nullptr : FindDialog(child, 100);
    if (dialog == nullptr || ClassOf(dialog) == L"#32770") continue;
    isDialogSeen = true;
    seen.push_back(L"(dialog)");
    if (isConfirmed) {
      Select(dialog, kComboBox3, 0);
      ClickLater(dialog, kButton1);
    } else {
      ClickLater(dialog, kButton2);
    }
  }
  return seen;
}

// Each file outcome of the dialog and of --repeat: the boxes in their order with their texts, the
// status (the batch run's for the same outcome) and both files afterwards.
TEST(WindowRunOutcome, EachFileOutcomeIsToldAndEndsWithItsStatus) {
  const std::wstring denied = SystemWords(ERROR_ACCESS_DENIED);
  const auto notWritten = [&](const Scratch&) {
    return std::vector<std::wstring>{L"JWC_TEMP.TXT に書き込めません（" + denied +
                                     L"）ので作図出来ません"};
  };
  const auto notSaved = [&](const Scratch& scratch) {
    return std::vector<std::wstring>{L"設定ファイルに保存出来ませんでした（" + denied + L"）\n" +
                                     scratch.Dat() +
                                     L"\ndimline.dat の読み取り専用を外すと次回から保存します"};
  };
  const auto unread = [](const std::wstring& reason) {
    return [reason](const Scratch& scratch) {
      return std::vector<std::wstring>{L"設定ファイルを読み込めません（" + reason +
                                           L"）ので初期設定で開きます\n" + scratch.Dat() +
                                           L" には保存しません\ndimline.dat "
                                           L"を削除するか名前を変えると、次回から設定を保存します",
                                       L"(dialog)"};
    };
  };
  const auto dialogOnly = [](const Scratch&) { return std::vector<std::wstring>{L"(dialog)"}; };
  const auto nothing = [](const Scratch&) { return std::vector<std::wstring>{}; };
  const auto then = [](auto first, auto second) {
    return [first, second](const Scratch& scratch) {
      std::vector<std::wstring> all = first(scratch);
      for (const std::wstring& text : second(scratch)) all.push_back(text);
      return all;
    };
  };
  std::string withNul = Settings().Bytes();
  withNul.insert(withNul.find("\r\n") + 1, 1, '\0');
  const struct {
    const wchar_t* name;
    const wchar_t* args;
    std::function<void(const Scratch&)> prepare;
    std::function<std::vector<std::wstring>(const Scratch&)> boxes;
    DWORD status;
    bool isAnswered;
    bool isSettingsKept;
  } rows[] = {
      {L"read_only_exchange_dialog", L"", [](const Scratch& s) { SetReadOnly(s.Jwc(), true); },
       then(dialogOnly, notWritten), 1, false, false},
      {L"read_only_exchange_repeat", L"--repeat",
       [](const Scratch& s) { SetReadOnly(s.Jwc(), true); }, notWritten, 1, false, false},
      {L"read_only_settings_dialog", L"", [](const Scratch& s) { SetReadOnly(s.Dat(), true); },
       then(dialogOnly, notSaved), 0, true, true},
      {L"read_only_settings_repeat", L"--repeat",
       [](const Scratch& s) { SetReadOnly(s.Dat(), true); }, notSaved, 0, true, true},
      {L"settings_with_nul_dialog", L"",
       [&](const Scratch& s) { WriteFileBytes(s.Dat(), withNul); }, unread(L"形式が違います"), 0,
       true, true},
      {L"settings_with_nul_repeat", L"--repeat",
       [&](const Scratch& s) { WriteFileBytes(s.Dat(), withNul); }, unread(L"形式が違います"), 0,
       true, true},
      {L"settings_folder_dialog", L"", MakeSettingsAFolder, unread(L"フォルダです"), 0, true, true},
      {L"settings_folder_repeat", L"--repeat", MakeSettingsAFolder, unread(L"フォルダです"), 0,
       true, true},
      {L"all_written_repeat", L"--repeat", [](const Scratch&) {}, nothing, 0, true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf8(row.name));
    const Scratch scratch = MakeScratch(row.name, Settings());
    row.prepare(scratch);
    const std::string datBefore = BytesAt(scratch.Dat());
    std::optional<DWORD> status;
    std::vector<std::wstring> seen;
    std::vector<MessageBoxSeen> boxes;
    {
      Child child(scratch, row.args);
      seen = FollowRun(child, true, &boxes);
      status = child.WaitExit();
    }
    // Each box reports a failure, with the warning icon.
    for (const MessageBoxSeen& box : boxes) {
      EXPECT_EQ(box.caption, std::wstring(L"確認"));
      EXPECT_TRUE(box.isWarning) << Utf8(box.text);
    }
    const std::vector<std::wstring> expected = row.boxes(scratch);
    EXPECT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size() && i < expected.size(); ++i) {
      EXPECT_EQ(Utf8(seen[i]), Utf8(expected[i])) << "box " << i;
    }
    EXPECT_EQ(status.value_or(999), row.status);
    EXPECT_EQ(BytesAt(scratch.Jwc()) != exampleBytes, row.isAnswered);
    EXPECT_EQ(BytesAt(scratch.Dat()) == datBefore, row.isSettingsKept);
    SetReadOnly(scratch.Jwc(), false);
    SetReadOnly(scratch.Dat(), false);
  }
}

// Memory refused from the N-th allocation of a run on, for N across the run, in --repeat and in
// the dialog confirmed on the stored options: every run ends within the time, with status 0 and
// the whole answer or with status 1 and the documented box last, the host's file as it was or
// the whole answer, the stored options as they were or whole.
TEST(WindowRunOutcome, RefusedMemoryEndsInTheDocumentedBox) {
  Settings settings;
  const Scratch reference = MakeScratch(L"refused_reference", settings);
  ASSERT_EQ(RunBatch(reference, L"").value_or(999), DWORD{0});
  const std::string answer = ReadFileBytes(reference.Jwc()).value_or("");
  const std::string saved = ReadFileBytes(reference.Dat()).value_or("");
  const std::wstring noMemory = L"dimline: not enough memory";
  const std::wstring notWritten =
      L"JWC_TEMP.TXT に書き込めません（メモリが足りません）ので作図出来ません";
  const std::vector<std::wstring> told = {
      noMemory, notWritten, L"JWC_TEMP.TXT を読み込めませんので作図出来ません", L"(dialog)"};
  std::vector<long long> points = {1, 2, 3, 5, 8, 13};
  for (long long from = 20; from < 2000; from += 61) points.push_back(from);
  for (long long from : {2500LL, 4000LL, 8000LL, 1000000000LL}) points.push_back(from);
  const struct {
    const wchar_t* name;
    const wchar_t* args;
    std::string saved;  // the settings file a run refused nothing saves
  } runs[] = {{L"repeat", L"--repeat", saved},
              {L"dialog", L"", WithPreviewShown(saved).value_or("")}};
  for (const auto& run : runs) {
    int refused = 0;
    int written = 0;
    for (const long long from : points) {
      SCOPED_TRACE(Utf8(run.name) + " refused from " + std::to_string(from));
      const Scratch scratch =
          MakeScratch(L"refused_" + std::wstring(run.name) + L"_" + std::to_wstring(from), settings,
                      std::nullopt, RefusingExe());
      SetEnvironmentVariableW(L"DIMLINE_REFUSE_FROM", std::to_wstring(from).c_str());
      std::optional<DWORD> status;
      std::vector<std::wstring> seen;
      {
        Child child(scratch, run.args);
        SetEnvironmentVariableW(L"DIMLINE_REFUSE_FROM", nullptr);
        seen = FollowRun(child, true);
        status = child.WaitExit();
      }
      ASSERT_TRUE(status.has_value()) << "the run did not end";
      const std::string jwc = BytesAt(scratch.Jwc());
      const std::string dat = BytesAt(scratch.Dat());
      EXPECT_TRUE(jwc == exampleBytes || jwc == answer);
      EXPECT_TRUE(dat == settings.Bytes() || dat == run.saved);
      for (const std::wstring& text : seen) {
        const bool isKnown =
            std::find(told.begin(), told.end(), text) != told.end() ||
            text.starts_with(L"設定ファイルを読み込めません（メモリが足りません）") ||
            text.starts_with(L"設定ファイルに保存出来ませんでした（メモリが足りません）");
        EXPECT_TRUE(isKnown) << Utf8(text);
      }
      if (*status == 0) {
        ++written;
        EXPECT_EQ(jwc, answer);
        continue;
      }
      ++refused;
      EXPECT_EQ(*status, DWORD{1});
      ASSERT_FALSE(seen.empty());
      EXPECT_TRUE(seen.back() == noMemory || seen.back() == notWritten) << Utf8(seen.back());
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(written, 0);
  }
}

// Holds the dialog open, filled, while scripts/gui_test.sh takes its picture: a step of the run
// after the tests, not a test. Returns false, with the reason printed, when it could not.
bool HoldForScreenshot() {
  Settings settings;
  settings.textKind = 3;
  const Scratch scratch = MakeScratch(L"screenshot", settings);
  Child child(scratch, L"");
  HWND dialog = FindDialog(child);
  if (dialog == nullptr) {
    Print("screenshot: the dialog did not appear");
    return false;
  }
  WaitFocus(dialog, kComboBox1);
  Sleep(500);
  RECT frame{};
  if (!GetWindowRect(dialog, &frame)) {
    Print("screenshot: the dialog has no rectangle");
    return false;
  }
  const std::wstring done = shotDir + L"\\done.txt";
  DeleteFileW(done.c_str());
  const std::string rect = std::to_string(frame.left) + " " + std::to_string(frame.top) + " " +
                           std::to_string(frame.right - frame.left) + " " +
                           std::to_string(frame.bottom - frame.top) + "\n";
  if (!WriteFileBytes(shotDir + L"\\ready.txt", rect)) {
    Print("screenshot: cannot write ready.txt");
    return false;
  }
  const bool isTaken =
      Poll([&]() -> HWND { return ReadFileBytes(done) ? dialog : nullptr; }, 60000) != nullptr;
  if (!isTaken) Print("screenshot: no done.txt within a minute");
  ClickLater(dialog, kButton2);
  return child.WaitExit().value_or(999) == 0 && isTaken;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // The dialog's rectangles are read in the screen's pixels, not scaled to 96 dots per inch.
  SetProcessDPIAware();
  // GoogleTest takes its own flags (--gtest_filter=...) and leaves the rest.
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 4) {
    Print("usage: gui_driver [GoogleTest flags] DIMLINE_EXE EXAMPLE_JWC_TEMP WORK_DIR [SHOT_DIR]");
    return 64;
  }
  dimlineExe = argv[1];
  exampleJwc = argv[2];
  workDir = argv[3];
  if (argc > 4) shotDir = argv[4];
  const auto example = ReadFileBytes(exampleJwc);
  if (!example) {
    Print("gui_driver: cannot read " + Utf8(exampleJwc));
    return 64;
  }
  exampleBytes = *example;
  CreateDirectoryW(workDir.c_str(), nullptr);

  int status = RUN_ALL_TESTS();
  if (!shotDir.empty() && !HoldForScreenshot()) status = 1;
  return status;
}
