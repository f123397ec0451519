#include "view/view_command.h"

#include <new>

#include "host/jg_data.h"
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

// "jwcview: cannot read PATH: reason", as the other tools word it.
ViewOutcome Failed(const char* what, const std::u16string& path, const FileResult& result) {
  return ViewOutcome{
      1,
      std::string("jwcview: ") + what + " " + Utf16ToUtf8(path) + ": " + Utf16ToUtf8(result.reason),
      {}};
}

ViewOutcome ReadFailed(const std::u16string& path, const FileResult& result) {
  if (result.outOfMemory) {
    return ViewOutcome{1, "jwcview: not enough memory to read " + Utf16ToUtf8(path), {}};
  }
  return Failed("cannot read", path, result);
}

ViewOutcome Draw(const ViewCommand& command) {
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
  const std::string note = LeftOutNote(leftOut);
  ViewOutcome outcome{0, note.empty() ? std::string() : "jwcview: " + note, {}};
  if (!command.out) {
    outcome.svg = std::move(svg);
    return outcome;
  }
  result = ReplaceFileBytes(*command.out, svg);
  if (!result) return Failed("cannot write", *command.out, result);
  return outcome;
}

}  // namespace

std::variant<ViewCommand, std::string> ParseViewCommand(const std::vector<std::u16string>& args) {
  ViewCommand command;
  bool hasFile = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::u16string& arg = args[i];
    if (arg == u"--before" || arg == u"-o") {
      if (i + 1 >= args.size()) return std::string("an option lacks its file name");
      std::optional<std::u16string>& slot = arg == u"-o" ? command.out : command.before;
      if (slot) return std::string("an option is given twice");
      slot = args[++i];
    } else if (arg.size() > 1 && arg.front() == u'-') {
      return "unknown option " + Utf16ToUtf8(arg);
    } else if (hasFile) {
      return std::string("more than one FILE");
    } else {
      command.file = arg;
      hasFile = true;
    }
  }
  if (!hasFile) return std::string("no FILE");
  // The picture written over a file it draws would replace that file.
  if (command.out && IsSameFile(*command.out, command.file)) {
    return "OUT is the file drawn: " + Utf16ToUtf8(*command.out);
  }
  if (command.out && command.before && IsSameFile(*command.out, *command.before)) {
    return "OUT is the host's file: " + Utf16ToUtf8(*command.out);
  }
  return command;
}

ViewOutcome RunViewCommand(const ViewCommand& command) {
  try {
    return Draw(command);
  } catch (const std::bad_alloc&) {
    return ViewOutcome{1, "jwcview: not enough memory to read " + Utf16ToUtf8(command.file), {}};
  }
}

}  // namespace dimline
