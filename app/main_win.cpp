// The Windows program: without arguments the options dialog, with --repeat the stored options
// confirmed at once, with --batch the run without a window (messages on standard error or the
// parent's console).
// <windows.h> comes first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
// clang-format on

#include <string>
#include <vector>

#include "app/batch.h"
#include "tool/run_sequence.h"
#include "ui/options_dialog.h"
#include "util/encoding.h"
#include "util/files.h"

namespace {

constexpr std::u16string_view kRepeatFlag = u"--repeat";

std::vector<std::u16string> CommandLineArgs() {
  std::vector<std::u16string> args;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (argv == nullptr) return args;
  for (int i = 1; i < count; ++i) {
    const std::wstring_view arg(argv[i]);
    args.emplace_back(arg.begin(), arg.end());
  }
  LocalFree(argv);
  return args;
}

// A GUI program has no console of its own: messages go to the standard error handle when the
// caller redirected it, otherwise to the console of the program that started this one, if any.
class WindowsBatchIo final : public dimline::BatchIo {
 public:
  void WriteError(std::u16string_view text) override {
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

  ~WindowsBatchIo() override {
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

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::vector<std::u16string> args = CommandLineArgs();
  const std::u16string executable = dimline::ExecutablePath();
  if (dimline::HasBatchFlag(args)) {
    WindowsBatchIo io;
    return dimline::RunBatch(args, executable, io);
  }
  const bool isRepeat = args.size() == 1 && args[0] == kRepeatFlag;
  if (!args.empty() && !isRepeat) {
    WindowsBatchIo io;
    io.WriteError(dimline::UsageText());
    return dimline::kExitUsage;
  }

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  dimline::ToolSession session(dimline::FolderOf(executable),
                               dimline::ReplaceExtension(executable, u".dat"));
  session.Show();
  return isRepeat ? dimline::RepeatLastOptions(session) : dimline::RunOptionsDialog(session);
}
