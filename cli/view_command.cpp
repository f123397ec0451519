#include "cli/view_command.h"

#include <new>
#include <utility>

#include "host/jg_data.h"
#include "io/text_files.h"
#include "util/encoding.h"
#include "util/file_system.h"
#include "util/files.h"
#include "util/text.h"
#include "view/scene.h"
#include "view/scene_limits.h"
#include "view/svg_writer.h"

namespace dimline {

namespace {

// An answer that begins with "hd" replaces the host's selection.
bool StartsWithHd(const std::u16string& path) {
  std::optional<TextFile> file = ReadTextLines(path);
  return file && !file->lines.empty() && StripBlanks(file->lines.front()) == u"hd";
}

// A run that ends with status 1 and one message.
CommandResult FileFailed(std::u16string message) {
  CommandResult failed;
  failed.status = kExitFileFailed;
  failed.err = std::move(message);
  return failed;
}

CommandResult ReadFailed(const std::u16string& path, const FileResult& result) {
  return FileFailed(ReadFailedMessage(u"jwcview", path, result));
}

CommandResult Draw(const ViewCommand& command) {
  FileResult result;
  TJGdata drawing;
  if (!drawing.OpenTempFile(command.file, result)) return ReadFailed(command.file, result);
  TJGdata host;
  if (command.before && !host.OpenTempFile(*command.before, result)) {
    return ReadFailed(*command.before, result);
  }
  const bool hasHost = command.before.has_value();
  const Scene scene =
      ComposeView(drawing, hasHost ? &host : nullptr, hasHost && StartsWithHd(command.file));
  size_t unwritten = 0;
  std::string svg = SceneToSvg(scene, unwritten);
  LeftOut leftOut = scene.leftOut;
  leftOut.tooLarge += unwritten;
  CommandResult written;
  const std::string note = LeftOutNote(leftOut);
  if (!note.empty()) written.err = u"jwcview: " + Utf8ToUtf16(note).value_or(u"") + u"\n";
  if (!command.out) {
    written.out = std::move(svg);
    return written;
  }
  result = ReplaceFileBytes(*command.out, svg);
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
  try {
    return Draw(command);
  } catch (const std::bad_alloc&) {
    return FileFailed(NoMemoryMessage(u"jwcview", command.file));
  }
}

CommandResult RunJwcView(const std::vector<std::u16string>& args) {
  const std::variant<ViewCommand, std::u16string> parsed = ParseViewCommand(args);
  if (const std::u16string* why = std::get_if<std::u16string>(&parsed)) {
    CommandResult usage;
    usage.status = kExitUsage;
    usage.err = u"jwcview: " + *why + u"\n" + ViewUsageText();
    return usage;
  }
  return RunViewCommand(std::get<ViewCommand>(parsed));
}

}  // namespace dimline
