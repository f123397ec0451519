// Uses every name of the exchange library's public list, including only <dimline/exchange.h>, as
// an author of another external transformation would: reads an exchange file, copies its lines
// into a plain vector, reads a text style, sends a few commands and prints the lines sent.
//
//   every_name FILE   prints what it read and sent; exit status 0, or 1 when FILE is not read
#include <dimline/exchange.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void Print(const std::u16string& text) { std::puts(dimline::Utf16ToUtf8(text).c_str()); }

// Every record type, each with the attributes it carries, and the kind codes of the order list.
int32_t KindsAndRecords() {
  const dimline::TJwwEntAttr att{};
  const dimline::TJwwEntLine line{};
  const dimline::TJwwEntCircle circle{};
  const dimline::TJwwEntArc arc{};
  const dimline::TJwwEntText text{};
  const dimline::TJwwEntPnt point{};
  const dimline::TJwwEntMark mark{};
  const dimline::TJwwEntDim dim{};
  const dimline::TJwwEntBlk block{};
  const dimline::TJwwEntSld2 solid2{};
  const dimline::TJwwEntSld3 solid3{};
  const dimline::TJwwEntSld4 solid4{};
  const dimline::TJwwEntSldC solidC{};
  const dimline::TJwwEntSldD solidD{};
  const dimline::TJwwPLine segment{};
  const dimline::TJwwIndPoint indicated{};
  const dimline::TJwwEntNo entry{};
  const dimline::TJwwMojisyu style{};
  const dimline::TJwwNotSent notSent{};
  const dimline::EntKind kinds[] = {dimline::kEntLine, dimline::kEntCirc, dimline::kEntArc,
                                    dimline::kEntText, dimline::kEntPnt,  dimline::kEntMark,
                                    dimline::kEntDim,  dimline::kEntBlk,  dimline::kEntSld2,
                                    dimline::kEntSld3, dimline::kEntSld4, dimline::kEntSldC,
                                    dimline::kEntSldE, dimline::kEntSldO, dimline::kEntSldG};
  int32_t sum = 0;
  for (dimline::EntKind k : kinds) sum += k;
  sum += att.Col + line.att.Col + circle.att.Col + arc.att.Col + text.att.Col + point.att.Col +
         mark.att.Col + dim.att.Col + block.att.Col + solid2.att.Col + solid3.att.Col +
         solid4.att.Col + solidC.att.Col + solidD.att.Col;
  sum += static_cast<int32_t>(segment.x2 + indicated.x) + entry.yn + style.MjsC;
  // An empty entry of what was not sent names no place (-1).
  sum += notSent.place + (notSent.reason == dimline::NotSentReason::Degenerate ? 1 : 0);
  return sum;  // 120 for the kind codes, 14 for the colours, 2 for the style
}

// The number and encoding helpers, on texts whose results are known.
bool Helpers() {
  std::u16string text = dimline::IntToText(-12) + u" " + dimline::FloatToText(2.5) + u" " +
                        dimline::BoolToStr01(true);
  dimline::AppendInt(text, 7);
  dimline::AppendFloat(text, 0.25);
  char16_t units[dimline::kMaxIntTextUnits + dimline::kMaxFloatTextUnits];
  char16_t* end = dimline::WriteFloat(dimline::WriteInt(units, 3), 0.5);
  char bytes[dimline::kMaxIntTextUnits + dimline::kMaxFloatTextUnits];
  char* byteEnd = dimline::WriteFloat(dimline::WriteInt(bytes, 4), 1.5);
  char utf8[4 * dimline::kMaxUtf8PerUnit];
  const std::u16string word = u"寸法";
  const char* utf8End = dimline::WriteUtf8(utf8, word);
  const bool ansi = dimline::AnsiCanHold(word) && dimline::AnsiKeepsAscii() &&
                    dimline::AnsiToUtf16(dimline::Utf16ToAnsi(word)) == word;
  return text == u"-12 2.5 170.25" &&
         std::u16string(units, static_cast<size_t>(end - units)) == u"30.5" &&
         std::string(bytes, static_cast<size_t>(byteEnd - bytes)) == "41.5" &&
         dimline::Utf8ToUtf16(std::string(utf8, static_cast<size_t>(utf8End - utf8))) == word &&
         ansi && dimline::StrToIntZero(u"$1F") == 31 && dimline::StrToIntZero("12") == 12 &&
         dimline::StrToFloatZero(u"-1.5e1") == -15 && dimline::ReadReal(u"0e5") == 0.0 &&
         !dimline::ReadReal(u"x") && dimline::TokenReal(u"2.25") == 2.25 &&
         dimline::TokenReal("x") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  dimline::TJGdata jg;
  dimline::FileResult read;
  const std::u16string file = dimline::Utf8ToUtf16(argv[1]).value_or(u"");
  if (!jg.OpenTempFile(file, read)) {
    Print(u"not read: " + read.reason);
    return 1;
  }
  // The valid records into a plain vector; the library's arrays are EntityArray.
  const dimline::EntityArray<dimline::TJwwEntLine>& stored = jg.EntLine;
  const std::vector<dimline::TJwwEntLine> lines(stored.begin(), stored.begin() + jg.EntLineN);
  const dimline::TextStyleTable& styles = jg.Mojisyu;
  const dimline::TJwwMojisyu& no3 = styles[3];
  Print(u"lines " + dimline::IntToText(static_cast<int32_t>(lines.size())) + u", dimension " +
        dimline::BoolToStr01((lines.at(0).att.Attr & dimline::kDimensionAttr) != 0) +
        u", style 3 " + dimline::FloatToText(no3.MjsW) + u" " + dimline::FloatToText(no3.MjsH) +
        u" " + dimline::FloatToText(no3.MjsD) + u" " + dimline::IntToText(no3.MjsC));
  Print(u"records " + dimline::IntToText(KindsAndRecords()) + u", helpers " +
        dimline::BoolToStr01(Helpers()));

  jg.S_Init();
  jg.S_LGrp(jg.CurLGrp);
  jg.S_Attr(dimline::kDimensionAttr);
  jg.S_Line(lines[0].x1, lines[0].y1, lines[0].x2 + 100, lines[0].y2);
  for (int32_t i = 0; i < jg.SentLineN(); ++i) Print(u"sent " + jg.SentLine(i));
  Print(u"past the end '" + jg.SentLine(jg.SentLineN()) + u"'");
  return 0;
}
