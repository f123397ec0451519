#include "app/batch.h"

#include <optional>

#include "tool/option_controls.h"
#include "tool/run_sequence.h"
#include "util/files.h"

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
    auto isOption = [&arg](std::u16string_view option) {
      return arg == option ||
             (arg.size() > option.size() && arg.compare(0, option.size(), option) == 0 &&
              arg[option.size()] == u'=');
    };
    if (arg == u"--batch") {
      hasBatch = true;
    } else if (isOption(u"--folder")) {
      std::optional<std::u16string> v = takeValue(u"--folder");
      if (!v || v->empty()) {
        if (error.empty()) error = u"--folder needs a folder";
        return std::nullopt;
      }
      parsed.folder = *v;
    } else if (isOption(u"--settings")) {
      std::optional<std::u16string> v = takeValue(u"--settings");
      if (!v || v->empty()) {
        if (error.empty()) error = u"--settings needs a file";
        return std::nullopt;
      }
      parsed.settings = *v;
    } else if (isOption(u"--set")) {
      std::optional<std::u16string> v = takeValue(u"--set");
      if (!v) return std::nullopt;
      const size_t eq = v->find(u'=');
      if (eq == std::u16string::npos) {
        error = u"--set needs NAME=VALUE: " + *v;
        return std::nullopt;
      }
      const std::u16string name = v->substr(0, eq);
      std::u16string value = v->substr(eq + 1);
      const std::optional<OptionControl> control = FindOptionByName(name);
      if (!control) {
        error = u"unknown option name: " + name;
        return std::nullopt;
      }
      const ControlKind kind = InfoOf(*control).kind;
      if (kind != ControlKind::Field && !IsIntegerText(value)) {
        error = u"not a whole number: " + *v;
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
  explicit BatchView(BatchIo& io) : io_(io) {}
  void ShowStatus(std::u16string_view) override {}
  void ShowMessage(std::u16string_view text) override {
    io_.WriteError(std::u16string(text) + u"\n");
  }

 private:
  BatchIo& io_;
};

std::u16string WithTrailingSeparator(std::u16string folder) {
  if (folder.back() != u'/' && folder.back() != u'\\') folder += u'/';
  return folder;
}

}  // namespace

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
      u"  Exit status: 0 written, 1 not written (file error), 2 an option failed its check,\n"
      u"  3 the selection was refused, 64 a usage error.\n";
  return text;
}

int RunBatch(const std::vector<std::u16string>& args, const std::u16string& executablePath,
             BatchIo& io) {
  std::u16string error;
  std::optional<BatchArgs> parsed = ParseArgs(args, error);
  if (!parsed) {
    io.WriteError(u"dimline: " + error + u"\n" + UsageText());
    return kExitUsage;
  }
  const std::u16string folder =
      parsed->folder ? WithTrailingSeparator(*parsed->folder) : FolderOf(executablePath);
  const std::u16string datFile =
      parsed->settings ? *parsed->settings : ReplaceExtension(executablePath, u".dat");

  ToolSession session(folder, datFile);
  session.Show();
  OptionControls controls = session.controls();
  for (const SetValue& set : parsed->sets) ApplyStoredValue(controls, set.control, set.value);

  BatchView view(io);
  if (std::optional<CheckFailure> failure = session.Confirm(controls)) {
    io.WriteError(failure->message + u"\n");
    session.Close(view, session.pos());
    return kExitCheckFailed;
  }
  const std::optional<GenerationOutcome> outcome = session.Close(view, session.pos());
  switch (outcome.value_or(GenerationOutcome::WriteFailed)) {
    case GenerationOutcome::Written:
      return kExitWritten;
    case GenerationOutcome::WriteFailed:
      io.WriteError(u"dimline: could not write " + session.exchangePath() + u"\n");
      return kExitWriteFailed;
    case GenerationOutcome::NoLine:
    case GenerationOutcome::NoDimensionAttribute:
    case GenerationOutcome::ZeroLength:
      return kExitRefused;
  }
  return kExitRefused;
}

}  // namespace dimline
