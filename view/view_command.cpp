#include "view/view_command.h"

#include "host/jg_data.h"
#include "io/text_files.h"
#include "util/encoding.h"
#include "util/file_system.h"
#include "util/files.h"
#include "util/text.h"
#include "view/scene.h"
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
  return command;
}

ViewOutcome RunViewCommand(const ViewCommand& command) {
  FileResult result;
  TJGdata drawing;
  if (!drawing.OpenTempFile(command.file, result))
    return Failed("cannot read", command.file, result);
  TJGdata host;
  if (command.before && !host.OpenTempFile(*command.before, result))
    return Failed("cannot read", *command.before, result);
  const bool hasHost = command.before.has_value();
  const Scene scene =
      ComposeView(drawing, hasHost ? &host : nullptr, hasHost && StartsWithHd(command.file));
  std::string svg = SceneToSvg(scene);
  if (!command.out) return ViewOutcome{0, {}, std::move(svg)};
  result = ReplaceFileBytes(*command.out, svg);
  if (!result) return Failed("cannot write", *command.out, result);
  return ViewOutcome{};
}

}  // namespace dimline
