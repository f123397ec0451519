#include "cli/batch.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "cli/arguments.h"
#include "tool/option_controls.h"
#include "tool/run_outcome.h"
#include "tool/run_sequence.h"
#include "util/files.h"
#include "util/refusal.h"
#include "util/text.h"

namespace dimline {

namespace {

struct SetValue {
  OptionControl control;
  std::u16string value;
};

struct BatchArgs {
  std::optional<std::u16string> folder;
  std::optional<std::u16string> settings;
  std::vector<SetValue> sets;
};

// The options that name a path, which may not be empty: the folder and the settings file.
struct PathOption {
  std::u16string_view name;
  std::u16string_view needs;  // the end of the usage error without a path
  std::optional<std::u16string> BatchArgs::*path;
};
constexpr PathOption kPathOptions[] = {
    {u"--folder", u" needs a folder", &BatchArgs::folder},
    {u"--settings", u" needs a file", &BatchArgs::settings},
};

// Whether the argument is the option, alone or as OPTION=VALUE.
bool IsOption(std::u16string_view arg, std::u16string_view option) {
  return arg == option || (arg.size() > option.size() && arg.substr(0, option.size()) == option &&
                           arg[option.size()] == u'=');
}

// A whole decimal integer with an optional sign: what an index or check-box line holds.
bool IsIntegerText(std::u16string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
  }
  return true;
}

// Whether a whole number's text fits the 32-bit integer an index or a check box is read into.
bool FitsWholeNumber(std::u16string_view text) {
  std::string digits;
  for (char16_t c : text) digits += static_cast<char>(c);
  const char* first = digits.data();
  if (!digits.empty() && digits[0] == '+') ++first;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(first, digits.data() + digits.size(), value);
  return ec == std::errc() && end == digits.data() + digits.size();
}

// Parses the arguments; on a usage error returns nothing and sets `error`.
std::optional<BatchArgs> ParseArgs(const std::vector<std::u16string>& args, std::u16string& error) {
  BatchArgs parsed;
  bool hasBatch = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::u16string& arg = args[i];
    auto takeValue = [&](std::u16string_view option) -> std::optional<std::u16string> {
      if (arg.size() > option.size() && arg.compare(0, option.size(), option) == 0 &&
          arg[option.size()] == u'=') {
        return arg.substr(option.size() + 1);
      }
      if (arg == option) {
        if (i + 1 >= args.size()) {
          error = std::u16string(option) + u" needs a value";
          return std::nullopt;
        }
        return args[++i];
      }
      return std::nullopt;
    };
    const PathOption* pathOption = nullptr;
    for (const PathOption& option : kPathOptions) {
      if (IsOption(arg, option.name)) pathOption = &option;
    }
    if (arg == u"--batch") {
      hasBatch = true;
    } else if (pathOption) {
      std::optional<std::u16string> v = takeValue(pathOption->name);
      if (!v || v->empty()) {
        if (error.empty())
          error = std::u16string(pathOption->name) + std::u16string(pathOption->needs);
        return std::nullopt;
      }
      parsed.*(pathOption->path) = *v;
    } else if (IsOption(arg, u"--set")) {
      std::optional<std::u16string> v = takeValue(u"--set");
      if (!v) return std::nullopt;
      const size_t eq = v->find(u'=');
      if (eq == std::u16string::npos) {
        error = u"--set needs NAME=VALUE: " + *v;
        return std::nullopt;
      }
      const std::u16string name = v->substr(0, eq);
      std::u16string value = v->substr(eq + 1);
      if (HasControlCharacter(name)) {
        error = u"a control character in an option name";
        return std::nullopt;
      }
      const std::optional<OptionControl> control = FindOptionByName(name);
      if (!control) {
        error = u"unknown option name: " + name;
        return std::nullopt;
      }
      if (HasControlCharacter(value)) {
        error = u"a control character in the value of " + name;
        return std::nullopt;
      }
      const ControlKind kind = InfoOf(*control).kind;
      if (kind != ControlKind::Field && !IsIntegerText(value)) {
        error = u"not a whole number: " + *v;
        return std::nullopt;
      }
      if (kind != ControlKind::Field && !FitsWholeNumber(value)) {
        error = u"a whole number out of range: " + *v;
        return std::nullopt;
      }
      parsed.sets.push_back(SetValue{*control, std::move(value)});
    } else {
      error = u"unknown argument: " + arg;
      return std::nullopt;
    }
  }
  if (!hasBatch) {
    error = u"--batch is required";
    return std::nullopt;
  }
  return parsed;
}

// The batch run has no status line; a refusal's message goes to the error output.
class BatchView : public RunView {
 public:
  explicit BatchView(std::u16string& err) : err_(err) {}
  void ShowStatus(std::u16string_view) override {}
  void ShowMessage(std::u16string_view text) override {
    err_ += text;
    err_ += u'\n';
  }

 private:
  std::u16string& err_;
};

}  // namespace

ProgramFiles DefaultProgramFiles(const std::u16string& executablePath) {
  return ProgramFiles{FolderOf(executablePath), ReplaceExtension(executablePath, u".dat")};
}

bool HasBatchFlag(const std::vector<std::u16string>& args) {
  for (const std::u16string& arg : args) {
    if (arg == u"--batch") return true;
  }
  return false;
}

std::u16string UsageText() {
  std::u16string text =
      u"usage: dimline --batch [--folder DIR] [--settings FILE] [--set NAME=VALUE]...\n"
      u"  Adds the dimension line to the extension line selected in JWC_TEMP.TXT, as if OK\n"
      u"  had been pressed on the stored options.\n"
      u"  --folder DIR     the folder of JWC_TEMP.TXT (default: the program's folder)\n"
      u"  --settings FILE  the settings file (default: the program's path with .dat)\n"
      u"  --set NAME=VALUE an option, after the settings file: an item index, 0 or 1 for a\n"
      u"                   check box, or a field's text. NAME is one of:\n"
      u"                  ";
  for (const OptionControlInfo& info : AllOptionControls()) {
    text += u' ';
    text += info.optionName;
  }
  text +=
      u"\n"
      u"  Exit status: 0 written, 1 a file could not be read or written, 2 an option failed\n"
      u"  its check, 3 the selection was refused, 64 a usage error.\n";
  return text;
}

namespace {

// Where the run was, for the words of a refusal of memory that leaves it.
enum class Stage { Reading, Answering, Closed };

// Room for the messages of a closed run besides its paths, reserved before it closes.
constexpr size_t kMessageRoom = 512;

// The run once the arguments are known. Once the session has closed, every message is put into
// room reserved before, so that no refusal of memory can turn a written answer into a failure.
void RunSession(const BatchArgs& parsed, const std::u16string& folder,
                const std::u16string& datFile, CommandResult& result, Stage& stage) {
  std::u16string& err = result.err;
  ToolSession session(folder, datFile);
  session.Show();
  if (session.settingsRead().outOfMemory) {
    err = NoMemoryMessage(u"dimline", datFile);
    result.status = kExitFileFailed;
    return;
  }
  if (session.settingsRead().notText) {
    err = u"dimline: " + datFile + u" is not a settings file; it was left as it is\n";
    result.status = kExitFileFailed;
    return;
  }
  if (!session.settingsRead()) {
    err = u"dimline: cannot read the settings file " + datFile + u": " +
          session.settingsRead().reason + u"\n";
    result.status = kExitFileFailed;
    return;
  }
  stage = Stage::Answering;
  OptionControls controls = session.controls();
  for (const SetValue& set : parsed.sets) ApplySetValue(controls, set.control, set.value);

  BatchView view(err);
  if (std::optional<CheckFailure> failure = session.Confirm(controls)) {
    err += failure->message + u"\n";
    // Not confirmed: the session only frees its drawing state.
    static_cast<void>(session.Close(view, session.pos()));
    result.status = kExitCheckFailed;
    return;
  }
  const std::u16string& exchangePath = session.exchangePath();
  err.reserve(err.size() + kMessageRoom + 2 * (exchangePath.size() + datFile.size()) +
              session.exchangeRead().reason.size());
  const std::optional<GenerationOutcome> outcome = session.Close(view, session.pos());
  stage = Stage::Closed;
  const GenerationOutcome closed = outcome.value_or(GenerationOutcome::WriteFailed);
  result.status = ExitStatusOf(closed);
  switch (closed) {
    case GenerationOutcome::Written:
    case GenerationOutcome::Refused:
      break;
    case GenerationOutcome::WriteFailed:
      if (session.exchangeWritten().outOfMemory) {
        AppendMessage(err, {u"dimline: not enough memory to write ", exchangePath, u"\n"});
      } else {
        AppendMessage(err, {u"dimline: could not write ", exchangePath, u": ",
                            ReasonOf(session.exchangeWritten()), u"\n"});
      }
      break;
    case GenerationOutcome::ReadFailed:
      if (session.exchangeRead().outOfMemory) {
        AppendMessage(err, {u"dimline: not enough memory to read ", exchangePath, u"\n"});
      } else {
        AppendMessage(err, {u"dimline: cannot read ", exchangePath, u": ",
                            session.exchangeRead().reason, u"\n"});
      }
      break;
  }
  if (!session.settingsSaved()) {
    AppendMessage(err, {u"dimline: could not save the options to ", datFile, u": ",
                        ReasonOf(session.settingsSaved()), u"\n"});
  }
}

}  // namespace

CommandResult RunBatch(const std::vector<std::u16string>& args,
                       const std::u16string& executablePath) {
  CommandResult result;
  std::u16string& err = result.err;
  std::u16string error;
  std::optional<BatchArgs> parsed = ParseArgs(args, error);
  const ProgramFiles defaults = DefaultProgramFiles(executablePath);
  const std::u16string folder =
      parsed && parsed->folder ? WithTrailingSeparator(*parsed->folder) : defaults.folder;
  const std::u16string datFile = parsed && parsed->settings ? *parsed->settings : defaults.datFile;
  // Without the program's own path there are no default files, and the current folder's are not
  // taken in their place.
  if (parsed && executablePath.empty() && (!parsed->folder || !parsed->settings)) {
    error = u"the program cannot name its own file: give --folder and --settings";
    parsed.reset();
  }
  // Saving the settings over the exchange file would replace the answer the host is to read.
  if (parsed && IsSameFile(datFile, folder + std::u16string(kExchangeFileName))) {
    error = u"the settings file is the exchange file: " + datFile;
    parsed.reset();
  }
  if (!parsed) return UsageError(UsageText(), u"dimline", error);

  // Memory refused before the session closed leaves the exchange file as the host wrote it; the
  // message says whether the run was reading it or making its answer. The session answers a
  // refusal while it closes itself, and what follows needs no memory.
  Stage stage = Stage::Reading;
  AnswerRefusal([&] { RunSession(*parsed, folder, datFile, result, stage); },
                [&] {
                  if (stage == Stage::Closed) return;
                  const std::u16string exchangePath = folder + std::u16string(kExchangeFileName);
                  err += stage == Stage::Reading ? NoMemoryMessage(u"dimline", exchangePath)
                                                 : NoMemoryToWriteMessage(u"dimline", exchangePath);
                  result.status = kExitFileFailed;
                });
  return result;
}

CommandResult RunDimlineCommand(const std::optional<std::vector<std::u16string>>& args,
                                const std::u16string& executablePath) {
  if (!args) return ArgumentsNotText(u"dimline", UsageText());
  if (!HasBatchFlag(*args)) return UsageError(UsageText());
  return RunBatch(*args, executablePath);
}

}  // namespace dimline
