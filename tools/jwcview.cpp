// jwcview FILE [--before HOSTFILE] [-o OUT.svg]: draws an exchange file as the host would draw
// it, as an SVG picture, so that one can look at an answer instead of imagining it. With
// --before, the host's file lies underneath and gives the scales and text styles that an answer
// does not carry. Without -o the picture goes to standard output.
// Exit status: 0 written, 1 a file could not be read or written, 64 usage.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "host/jg_data.h"
#include "util/command_line.h"
#include "util/encoding.h"
#include "util/file_system.h"
#include "util/files.h"
#include "util/text.h"
#include "view/scene.h"
#include "view/svg_writer.h"

namespace {

constexpr int kUsageExit = 64;

int Usage(const char* why) {
  std::fprintf(stderr, "jwcview: %s\nusage: jwcview FILE [--before HOSTFILE] [-o OUT.svg]\n", why);
  return kUsageExit;
}

int Fail(std::string_view what, const std::u16string& path) {
  const std::string name = dimline::Utf16ToUtf8(path);
  std::fprintf(stderr, "jwcview: %.*s %s\n", static_cast<int>(what.size()), what.data(),
               name.c_str());
  return 1;
}

// An answer that begins with "hd" replaces the host's selection.
bool StartsWithHd(const std::u16string& path) {
  std::optional<dimline::TextFile> file = dimline::ReadTextLines(path);
  return file && !file->lines.empty() && dimline::StripBlanks(file->lines.front()) == u"hd";
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::u16string> file, before, out;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg == "--before" || arg == "-o") {
      if (i + 1 >= argc) return Usage("an option lacks its file name");
      std::optional<std::u16string>& slot = arg == "-o" ? out : before;
      if (slot) return Usage("an option is given twice");
      slot = dimline::PathArgument(argv[++i]);
    } else if (arg.size() > 1 && arg.front() == '-') {
      return Usage("unknown option");
    } else if (file) {
      return Usage("more than one FILE");
    } else {
      file = dimline::PathArgument(argv[i]);
    }
  }
  if (!file) return Usage("no FILE");

  dimline::TJGdata drawing;
  if (!drawing.OpenTempFile(*file)) return Fail("cannot read", *file);
  dimline::TJGdata host;
  if (before && !host.OpenTempFile(*before)) return Fail("cannot read", *before);

  const dimline::Scene scene =
      dimline::ComposeView(drawing, before ? &host : nullptr, before && StartsWithHd(*file));
  const std::string svg = dimline::SceneToSvg(scene);
  if (out) {
    if (!dimline::ReplaceFileBytes(*out, svg)) return Fail("cannot write", *out);
    return 0;
  }
  std::fwrite(svg.data(), 1, svg.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
