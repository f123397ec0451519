#include "io/zero_text.h"

#include <cstddef>

#include "util/text.h"

namespace dimline::detail {
namespace {

// Skips the blanks and the sign that open a number; returns the position after them.
template <class Char>
size_t AfterSign(std::basic_string_view<Char> text) {
  size_t i = 0;
  while (i < text.size() && UnitOf(text[i]) == u' ') ++i;
  if (i < text.size() && (UnitOf(text[i]) == u'-' || UnitOf(text[i]) == u'+')) ++i;
  return i;
}

template <class Char>
bool IntZero(std::basic_string_view<Char> text) {
  const size_t n = text.size();
  size_t i = AfterSign(text);
  if (i < n && (UnitOf(text[i]) == u'$' || UnitOf(text[i]) == u'x' || UnitOf(text[i]) == u'X')) {
    ++i;
  } else if (i + 1 < n && UnitOf(text[i]) == u'0' &&
             (UnitOf(text[i + 1]) == u'x' || UnitOf(text[i + 1]) == u'X')) {
    i += 2;
  }
  const size_t start = i;
  while (i < n && UnitOf(text[i]) == u'0') ++i;
  return i > start && i == n;
}

}  // namespace

bool SpellsIntZero(std::u16string_view text) { return IntZero(text); }
bool SpellsIntZero(std::string_view text) { return IntZero(text); }

}  // namespace dimline::detail
