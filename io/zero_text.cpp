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

// Passes the run of zeros from i; returns its end.
template <class Char>
size_t AfterZeros(std::basic_string_view<Char> text, size_t i) {
  while (i < text.size() && UnitOf(text[i]) == u'0') ++i;
  return i;
}

template <class Char>
bool RealZero(std::basic_string_view<Char> text) {
  const size_t n = text.size();
  const size_t start = AfterSign(text);
  size_t i = AfterZeros(text, start);
  size_t digits = i - start;
  if (i < n && UnitOf(text[i]) == u'.') {
    const size_t fraction = ++i;
    i = AfterZeros(text, i);
    digits += i - fraction;
  }
  if (digits == 0) return false;
  if (i < n && (UnitOf(text[i]) == u'e' || UnitOf(text[i]) == u'E')) {
    ++i;
    if (i < n && (UnitOf(text[i]) == u'-' || UnitOf(text[i]) == u'+')) ++i;
    const size_t exponent = i;
    while (i < n && UnitOf(text[i]) >= u'0' && UnitOf(text[i]) <= u'9') ++i;
    if (i == exponent) return false;
  }
  return i == n;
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
  i = AfterZeros(text, i);
  return i > start && i == n;
}

}  // namespace

bool SpellsRealZero(std::u16string_view text) { return RealZero(text); }
bool SpellsRealZero(std::string_view text) { return RealZero(text); }
bool SpellsIntZero(std::u16string_view text) { return IntZero(text); }
bool SpellsIntZero(std::string_view text) { return IntZero(text); }

}  // namespace dimline::detail
