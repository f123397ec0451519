// The Windows program: without arguments the options dialog, with --repeat the stored options
// confirmed at once, with --batch the run without a window (messages on standard error or the
// parent's console); cli/ chooses which (ChooseDimlineRun).
// <windows.h> comes first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
// clang-format on

#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/batch.h"
#include "cli/program_entry.h"
#include "tool/run_sequence.h"
#include "ui/options_dialog.h"
#include "util/encoding.h"
#include "util/files.h"

namespace {

// The last handler's words in a message box; the error output gets kDimlineNoMemory.
constexpr const wchar_t* kNoMemoryText = L"dimline: not enough memory";

// A GUI program has no console of its own: messages go to the standard error handle when the
// caller redirected it, otherwise to the console of the program that started this one, if any.
class ErrorOutput final {
 public:
  void Write(std::u16string_view text) {
    if (text.empty()) return;
    HANDLE handle = ErrorHandle();
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
      const std::wstring wide(text.begin(), text.end());
      DWORD written = 0;
      WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
      return;
    }
    const std::string bytes = dimline::Utf16ToUtf8(text);
    DWORD written = 0;
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }

  // Writes ASCII text without allocating.
  void WriteFixed(const char* text) {
    HANDLE handle = ErrorHandle();
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    const auto length = static_cast<DWORD>(std::strlen(text));
    DWORD written = 0;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
      WriteConsoleA(handle, text, length, &written, nullptr);
    } else {
      WriteFile(handle, text, length, &written, nullptr);
    }
  }

  ~ErrorOutput() {
    if (console_ != nullptr && console_ != INVALID_HANDLE_VALUE) CloseHandle(console_);
  }

 private:
  HANDLE ErrorHandle() {
    HANDLE standard = GetStdHandle(STD_ERROR_HANDLE);
    if (standard != nullptr && standard != INVALID_HANDLE_VALUE &&
        GetFileType(standard) != FILE_TYPE_UNKNOWN) {
      return standard;
    }
    if (!isConsoleTried_) {
      isConsoleTried_ = true;
      if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        console_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
      }
    }
    return console_;
  }

  bool isConsoleTried_ = false;
  HANDLE console_ = nullptr;
};

int Finish(const dimline::CommandResult& result) {
  ErrorOutput().Write(result.err);
  return result.status;
}

// Whether the arguments ask for a window run, as ChooseDimlineRun reads them (none, or "--repeat"
// alone), read without operator new: a refusal of memory before the run is chosen is then still
// told where the run shows its messages.
bool IsWindowRunAsked() noexcept {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr) return false;
  const bool isWindowRun = count == 1 || (count == 2 && std::wcscmp(args[1], L"--repeat") == 0);
  LocalFree(args);
  return isWindowRun;
}

// The dialog, or the stored options confirmed at once.
int RunWindow(bool isRepeat) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const dimline::ProgramFiles files = dimline::DefaultProgramFiles(dimline::ExecutablePath());
  dimline::ToolSession session(files.folder, files.datFile);
  session.Show();
  return isRepeat ? dimline::RepeatLastOptions(session) : dimline::RunOptionsDialog(session);
}

}  // namespace

// The last handler of cli/program_entry.h, its teller writing where the run shows its messages:
// a message box for the dialog and the repeat, the error output for the command line.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  bool isWindowRun = IsWindowRunAsked();
  return dimline::RunGuarded(
      [&] {
        const auto args = dimline::ProgramArguments(0, nullptr);
        const dimline::DimlineRun run = dimline::ChooseDimlineRun(args);
        isWindowRun = run != dimline::DimlineRun::Command;
        if (!isWindowRun)
          return Finish(dimline::RunDimlineCommand(args, dimline::ExecutablePath()));
        return RunWindow(run == dimline::DimlineRun::Repeat);
      },
      [&isWindowRun] {
        if (isWindowRun) {
          // A window that ended the run asked its message loop to quit; the box must not take
          // that request as its own.
          MSG quit;
          while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
          }
          MessageBoxW(nullptr, kNoMemoryText,
                      reinterpret_cast<const wchar_t*>(dimline::kAppTitle.data()),
                      MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
        } else {
          ErrorOutput().WriteFixed(dimline::kDimlineNoMemory);
        }
      });
}
