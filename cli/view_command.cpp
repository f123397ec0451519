#include "cli/view_command.h"

#include <charconv>
#include <utility>

#include "host/answer_file.h"
#include "host/jg_data.h"
#include "util/file_system.h"
#include "util/files.h"
#include "util/refusal.h"
#include "view/compose_view.h"
#include "view/svg_writer.h"

namespace dimline {

namespace {

// "N primitive" or "N primitives", and the same for the verb.
std::u16string Count(size_t n, std::u16string_view one, std::u16string_view many) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  std::u16string text(static_cast<const char*>(digits), end);
  text += u' ';
  text += n == 1 ? one : many;
  return text;
}

// "jwcview: N primitives left out: ..." with its line end; nothing when none was left out.
std::u16string LeftOutMessage(const LeftOut& leftOut) {
  if (leftOut.Total() == 0) return {};
  std::u16string note =
      u"jwcview: " + Count(leftOut.Total(), u"primitive", u"primitives") + u" left out:";
  if (leftOut.notFinite > 0) {
    note += u' ' + Count(leftOut.notFinite, u"has", u"have") + u" a number that is not finite";
    if (leftOut.tooLarge > 0) note += u',';
  }
  if (leftOut.tooLarge > 0) {
    note += u' ' + Count(leftOut.tooLarge, u"has", u"have") + u" a number too large for the sheet";
  }
  return note + u"\n";
}

// The step a run is at, so that a refusal of memory names it.
enum class ViewStep { ReadingFile, ReadingHost, Drawing, Writing };

CommandResult ReadFailed(const std::u16string& path, const FileResult& result) {
  return FileFailed(ReadFailedMessage(u"jwcview", path, result));
}

CommandResult Draw(const ViewCommand& command, ViewStep& step) {
  FileResult result;
  TJGdata drawing;
  bool replacesSelection = false;
  if (!OpenAnswerFile(drawing, command.file, result, replacesSelection)) {
    return ReadFailed(command.file, result);
  }
  TJGdata host;
  if (command.before) {
    step = ViewStep::ReadingHost;
    if (!host.OpenTempFile(*command.before, result)) return ReadFailed(*command.before, result);
  }
  step = ViewStep::Drawing;
  const bool hasHost = command.before.has_value();
  const Scene scene = ComposeView(drawing, hasHost ? &host : nullptr, replacesSelection);
  size_t unwritten = 0;
  std::string svg = SceneToSvg(scene, unwritten);
  LeftOut leftOut = scene.leftOut;
  leftOut.tooLarge += unwritten;
  CommandResult written;
  written.err = LeftOutMessage(leftOut);
  if (!command.out) {
    written.out = std::move(svg);
    return written;
  }
  step = ViewStep::Writing;
  result = ReplaceFileBytes(*command.out, svg);
  if (result.outOfMemory) return FileFailed(NoMemoryToWriteMessage(u"jwcview", *command.out));
  if (!result) {
    return FileFailed(u"jwcview: cannot write " + *command.out + u": " + result.reason + u"\n");
  }
  return written;
}

}  // namespace

std::variant<ViewCommand, std::u16string> ParseViewCommand(
    const std::vector<std::u16string>& args) {
  ViewCommand command;
  bool hasFile = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::u16string& arg = args[i];
    if (arg == u"--before" || arg == u"-o") {
      if (i + 1 >= args.size()) return std::u16string(u"an option lacks its file name");
      std::optional<std::u16string>& slot = arg == u"-o" ? command.out : command.before;
      if (slot) return std::u16string(u"an option is given twice");
      slot = args[++i];
    } else if (arg.size() > 1 && arg.front() == u'-') {
      return u"unknown option " + arg;
    } else if (hasFile) {
      return std::u16string(u"more than one FILE");
    } else {
      command.file = arg;
      hasFile = true;
    }
  }
  if (!hasFile) return std::u16string(u"no FILE");
  // An empty name names no file, as an option without its value names none.
  for (const std::optional<std::u16string>& name :
       {std::optional(command.file), command.before, command.out}) {
    if (name && name->empty()) return std::u16string(u"an empty file name");
  }
  // The picture written over a file it draws would replace that file.
  if (command.out && IsSameFile(*command.out, command.file)) {
    return u"OUT is the file drawn: " + *command.out;
  }
  if (command.out && command.before && IsSameFile(*command.out, *command.before)) {
    return u"OUT is the host's file: " + *command.out;
  }
  return command;
}

std::u16string ViewUsageText() { return u"usage: jwcview FILE [--before HOSTFILE] [-o OUT.svg]\n"; }

CommandResult RunViewCommand(const ViewCommand& command) {
  ViewStep step = ViewStep::ReadingFile;
  return AnswerRefusal([&] { return Draw(command, step); },
                       [&] {
                         switch (step) {
                           case ViewStep::ReadingFile:
                             break;
                           case ViewStep::ReadingHost:
                             return FileFailed(NoMemoryMessage(u"jwcview", *command.before));
                           case ViewStep::Drawing:
                             return FileFailed(NoMemoryToDrawMessage(u"jwcview", command.file));
                           case ViewStep::Writing:
                             return FileFailed(NoMemoryToWriteMessage(u"jwcview", *command.out));
                         }
                         return FileFailed(NoMemoryMessage(u"jwcview", command.file));
                       });
}

CommandResult RunJwcView(const std::vector<std::u16string>& args) {
  const std::variant<ViewCommand, std::u16string> parsed = ParseViewCommand(args);
  if (const std::u16string* why = std::get_if<std::u16string>(&parsed)) {
    return UsageError(ViewUsageText(), u"jwcview", *why);
  }
  return RunViewCommand(std::get<ViewCommand>(parsed));
}

}  // namespace dimline
