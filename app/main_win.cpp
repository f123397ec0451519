// The Windows program: without arguments the options dialog, with --repeat the stored options
// confirmed at once, with --batch the run without a window (messages on standard error or the
// parent's console).
// <windows.h> comes first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/batch.h"
#include "tool/run_sequence.h"
#include "ui/options_dialog.h"
#include "util/encoding.h"
#include "util/files.h"

namespace {

constexpr std::u16string_view kRepeatFlag = u"--repeat";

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

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::vector<std::u16string> args =
      dimline::ProgramArguments(0, nullptr).value_or(std::vector<std::u16string>{});
  const std::u16string executable = dimline::ExecutablePath();
  if (dimline::HasBatchFlag(args)) return Finish(dimline::RunBatch(args, executable));
  const bool isRepeat = args.size() == 1 && args[0] == kRepeatFlag;
  if (!args.empty() && !isRepeat) {
    return Finish(dimline::CommandResult{dimline::kExitUsage, {}, dimline::UsageText()});
  }

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const dimline::ProgramFiles files = dimline::DefaultProgramFiles(executable);
  dimline::ToolSession session(files.folder, files.datFile);
  session.Show();
  return isRepeat ? dimline::RepeatLastOptions(session) : dimline::RunOptionsDialog(session);
}
