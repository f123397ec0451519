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

namespace {

// A number of millimetres, the whole argument; nothing for anything else.
std::optional<double> Millimetres(std::string_view arg) {
  double value = 0;
  const char* end = arg.data() + arg.size();
  const auto [stop, error] = std::from_chars(arg.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// An argument as UTF-16: as UTF-8 when it is valid UTF-8 (POSIX systems), otherwise in the ANSI
// code page (the arguments of a Windows program).
std::u16string PathArgument(const char* arg) {
  if (std::optional<std::u16string> text = dimline::Utf8ToUtf16(arg)) return *text;
  return dimline::AnsiToUtf16(arg).value_or(std::u16string());
}

void Say(std::u16string_view text) {
  std::fputs((dimline::Utf16ToUtf8(text) + "\n").c_str(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<double> dx = argc >= 3 ? Millimetres(argv[1]) : std::nullopt;
  const std::optional<double> dy = argc >= 3 ? Millimetres(argv[2]) : std::nullopt;
  if (argc > 4 || !dx || !dy) {
    Say(u"usage: offset_copy DX DY [FILE]   (DX, DY in millimetres on paper)");
    return 64;
  }
  const std::u16string file = PathArgument(argc == 4 ? argv[3] : "JWC_TEMP.TXT");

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
  // its own size in the current colour and its own font.
  jg.S_Init();
  int32_t lines = 0;
  int32_t texts = 0;
  for (int32_t p = 0; p < jg.EntN; ++p) {
    const dimline::TJwwEntNo entry = jg.EntNo[static_cast<size_t>(p)];
    if (entry.yn == dimline::kEntLine) {
      dimline::TJwwEntLine& line = jg.EntLine[static_cast<size_t>(entry.no)];
      line.x1 += ox;
      line.y1 += oy;
      line.x2 += ox;
      line.y2 += oy;
      jg.S_EntLine(entry.no, jg.CurLGrp, jg.CurLay, jg.CurCol, jg.CurLtp, jg.CurWid);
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
