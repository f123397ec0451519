#include "util/text.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace dimline {
namespace {

bool IsBlankUnit(char16_t c) { return c <= u' ' || c == u'\u3000'; }

// Half-width voiced katakana: entry k is units 2k and 2k+1 of kVoicedHalf, and kVoicedFull[k]
// is its full-width form.
constexpr std::u16string_view kVoicedHalf = u"ｳﾞｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ";
constexpr std::u16string_view kVoicedFull = u"ヴガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ";
static_assert(kVoicedHalf.size() == 52 && kVoicedFull.size() == 26);

// Full-width forms of U+FF61..U+FF9F, position for position. The semi-voiced mark becomes the
// degree sign, as the host's own conversion does.
constexpr std::u16string_view kKanaFull =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    u"マミムメモヤユヨラリルレロワン゛°";
static_assert(kKanaFull.size() == 0xFF9F - 0xFF61 + 1);

}  // namespace

int TextLen(std::u16string_view text) { return static_cast<int>(text.size()); }

std::u16string CharAt(std::u16string_view text, int pos) {
  return std::u16string(1, text[static_cast<size_t>(pos)]);
}

int FindStr(std::u16string_view needle, std::u16string_view haystack) {
  if (needle.empty() || haystack.empty()) return -1;
  size_t pos = haystack.find(needle);
  return pos == std::u16string_view::npos ? -1 : static_cast<int>(pos);
}

std::u16string TailFrom(std::u16string_view text, int pos) {
  if (pos < 0) pos = 0;
  if (static_cast<size_t>(pos) >= text.size()) return std::u16string();
  return std::u16string(text.substr(static_cast<size_t>(pos)));
}

std::u16string SubStr(std::u16string_view text, int pos, int count) {
  if (pos < 0) pos = 0;
  if (count <= 0 || static_cast<size_t>(pos) >= text.size()) return std::u16string();
  return std::u16string(text.substr(static_cast<size_t>(pos), static_cast<size_t>(count)));
}

std::u16string StripBlanks(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (!IsBlankUnit(c)) out += c;
  }
  return out;
}

bool IsAllBlanks(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), IsBlankUnit);
}

bool IsHalfWidthUnit(char16_t unit) {
  return (unit >= u' ' && unit <= u'~') || (unit >= u'\uFF61' && unit <= u'\uFF9F');
}

// Compared as whole texts, so a longer text that starts with "~" lies above the range.
bool IsHalfWidthChar(std::u16string_view ch) {
  return (ch >= u" " && ch <= u"~") || (ch >= u"\uFF61" && ch <= u"\uFF9F");
}

int SurrogateKindOf(char16_t unit) {
  if (unit >= 0xD800 && unit <= 0xDBFF) return 1;
  if (unit >= 0xDC00 && unit <= 0xDFFF) return 2;
  return 0;
}

int SurrogateKind(std::u16string_view ch) { return ch.empty() ? 0 : SurrogateKindOf(ch[0]); }

std::u16string ToFullWidth(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char16_t c = text[i];
    if (i + 1 < text.size() && (text[i + 1] == u'ﾞ' || text[i + 1] == u'ﾟ')) {
      bool matched = false;
      for (size_t k = 0; k < kVoicedFull.size(); ++k) {
        if (kVoicedHalf[2 * k] == c && kVoicedHalf[2 * k + 1] == text[i + 1]) {
          out += kVoicedFull[k];
          matched = true;
          break;
        }
      }
      if (matched) {
        i += 2;
        continue;
      }
    }
    if (c == u' ') {
      out += u'\u3000';
    } else if (c == u'"') {
      out += u'\u201D';
    } else if (c == u'\'') {
      out += u'\u2019';
    } else if (c == u'\\') {
      out += u'\uFFE5';
    } else if (c >= u'!' && c <= u'~') {
      out += static_cast<char16_t>(c + 0xFEE0);
    } else if (c >= u'\uFF61' && c <= u'\uFF9F') {
      out += kKanaFull[c - 0xFF61];
    } else {
      out += c;
    }
    ++i;
  }
  return out;
}

bool HasControlCharacter(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), IsControlUnit);
}

void BlankControlCharacters(std::u16string& line) {
  for (char16_t& c : line) {
    if (IsControlUnit(c)) c = u' ';
  }
}

}  // namespace dimline
