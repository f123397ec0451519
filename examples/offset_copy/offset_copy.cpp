// offset_copy: an external transformation that copies the selected lines and texts, moved by a
// distance given in millimetres on paper, into the host's current layer with its current pen
// (colour, line type, width). The originals stay: the answer does not begin with "hd", so it
// adds to the drawing instead of replacing the selection.
//
//   offset_copy DX DY [FILE]
//
// DX and DY are millimetres on paper, right and up; FILE is the exchange file, JWC_TEMP.TXT in the
// current folder unless given. Exit status: 0 the answer was written, 1 the file could not be
// read or written, 64 a usage error.
#include <dimline/exchange.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A number of millimetres, the whole argument; nothing for anything else.
std::optional<double> Millimetres(std::u16string_view arg) {
  const std::string bytes = dimline::Utf16ToUtf8(arg);
  double value = 0;
  const char* end = bytes.data() + bytes.size();
  const auto [stop, error] = std::from_chars(bytes.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

void Say(std::u16string_view text) {
  std::fputs((dimline::Utf16ToUtf8(text) + "\n").c_str(), stderr);
}

int Run(const std::vector<std::u16string>& args);

}  // namespace

// The arguments as UTF-16, as the system gives them: on Windows the wide command line, which
// holds every character of a path whatever the code page; elsewhere UTF-8, and an argument that
// is not UTF-8 is refused like any other wrong argument.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<std::u16string> args;
  for (int i = 0; i < argc; ++i) {
    const std::wstring_view arg(argv[i]);
    args.emplace_back(arg.begin(), arg.end());
  }
  return Run(args);
}
#else
int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 0; i < argc; ++i) {
    std::optional<std::u16string> arg = dimline::Utf8ToUtf16(argv[i]);
    if (!arg) {
      Say(u"usage: offset_copy DX DY [FILE]   (DX, DY in millimetres on paper)");
      return 64;
    }
    args.push_back(std::move(*arg));
  }
  return Run(args);
}
#endif

namespace {

int Run(const std::vector<std::u16string>& args) {
  const size_t argc = args.size();
  const std::optional<double> dx = argc >= 3 ? Millimetres(args[1]) : std::nullopt;
  const std::optional<double> dy = argc >= 3 ? Millimetres(args[2]) : std::nullopt;
  if (argc > 4 || !dx || !dy) {
    Say(u"usage: offset_copy DX DY [FILE]   (DX, DY in millimetres on paper)");
    return 64;
  }
  const std::u16string file = argc == 4 ? args[3] : u"JWC_TEMP.TXT";

  dimline::TJGdata jg;
  dimline::FileResult read;
  if (!jg.OpenTempFile(file, read)) {
    Say(u"offset_copy: cannot read " + file + u": " + read.reason);
    return 1;
  }

  // Millimetres on paper become drawing units at the scale of the layer group the copies go to.
  const double scale = jg.LGrpScale[static_cast<size_t>(jg.CurLGrp)];
  const double ox = *dx * scale;
  const double oy = *dy * scale;

  // The answer: each selected line and text once more, moved, in reading order. The overrides
  // put it in the host's current layer group, layer, colour, line type and width; a text keeps
  // its own size in the current colour and its own font. The lines of a polyline stay one
  // polyline: the overload with the order-list position opens "pl" at the group's first line
  // and closes it with "#" after its last, `group` carrying the group open from call to call.
  jg.S_Init();
  int32_t lines = 0;
  int32_t texts = 0;
  int32_t group = 0;
  for (int32_t p = 0; p < jg.EntN; ++p) {
    const dimline::TJwwEntNo entry = jg.EntNo[static_cast<size_t>(p)];
    if (entry.yn == dimline::kEntLine) {
      dimline::TJwwEntLine& line = jg.EntLine[static_cast<size_t>(entry.no)];
      line.x1 += ox;
      line.y1 += oy;
      line.x2 += ox;
      line.y2 += oy;
      jg.S_EntLine(entry.no, p, group, jg.CurLGrp, jg.CurLay, jg.CurCol, jg.CurLtp, jg.CurWid);
      ++lines;
    } else if (entry.yn == dimline::kEntText) {
      dimline::TJwwEntText& text = jg.EntText[static_cast<size_t>(entry.no)];
      text.x1 += ox;  // x2, y2 are the text's direction, not a point
      text.y1 += oy;
      jg.S_EntText(entry.no, jg.CurLGrp, jg.CurLay, jg.CurCol, -1);
      ++texts;
    }
  }

  // With nothing sent, SaveTempFile writes "hq": the host ends without drawing.
  if (!jg.SaveTempFile(file)) {
    Say(u"offset_copy: cannot write " + file);
    return 1;
  }
  Say(u"offset_copy: " + dimline::IntToText(lines) + u" lines and " + dimline::IntToText(texts) +
      u" texts copied, moved by " + dimline::FloatToText(ox) + u", " + dimline::FloatToText(oy));
  return 0;
}

}  // namespace
