#include "tool/value_text.h"

#include "host/draw_rules.h"
#include "util/number_format.h"
#include "util/rounding.h"
#include "util/text.h"

namespace dimline {

std::u16string DimValueText(double len, const DimOptions& options) {
  double v = len;
  if (options.UnitKind == 1) v = len / 1000;
  v = RoundDigits(options.Precision, options.Rounding, v);
  std::u16string t =
      options.Comma ? FormatGrouped(options.Precision, v) : FormatFixed(options.Precision, v);
  if (options.ZeroShow == 0) t = TrimZeros(t);
  if (options.FullWidth) t = ToFullWidth(t);

  std::u16string text;
  // A prefix or suffix of blanks only counts as empty; one with other characters keeps its blanks.
  if (!StripBlanks(options.Prefix).empty()) text += options.Prefix;
  text += t;
  if (options.AddUnit) text += options.UnitKind == 1 ? u"ｍ" : u"mm";
  if (!StripBlanks(options.Suffix).empty()) text += options.Suffix;
  return text;
}

TextStyle ChooseTextStyle(const DimOptions& options, const TJGdata& JG) {
  auto numbered = [](int32_t n, const TJwwMojisyu& m) {
    return TextStyle{n, m.MjsW, m.MjsH, m.MjsD, m.MjsC};
  };
  if (const TJwwMojisyu* m = NumberedStyle(JG.Mojisyu, options.TextKind)) {
    return numbered(options.TextKind, *m);
  }
  const int32_t n = JG.CurMjs;
  if (n == 0) return TextStyle{0, JG.CurMjsW, JG.CurMjsH, JG.CurMjsD, JG.CurMjsC};
  if (const TJwwMojisyu* m = NumberedStyle(JG.Mojisyu, n)) return numbered(n, *m);
  return numbered(1, JG.Mojisyu[1]);
}

}  // namespace dimline
