// Lines for the tests of the scanners that look at many units at a time: a special unit at every
// place of lines of up to 40 units, alone, with a second one right after it, or with one at the
// end of the line, so that the places meet every offset within the scanners' blocks.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace dimline::test {

struct SpecialPlace {
  size_t len;  // units in the line
  size_t p;    // the place of the special unit a
  size_t s;    // its index in the specials
  char16_t a;  // the special unit
  size_t q;    // the place of the second unit b; len when there is none
  char16_t b;  // the second unit
};

// Calls visit(line, place) for every line of 0 to 40 units made of fillFor(len) repeated, with each
// special unit at each place: alone, then with seconds[(p + s) % size] right after it and at the
// end of the line. Stops when visit returns false.
template <class FillFor, class Visit>
void ForEachSpecialPlace(FillFor fillFor, std::span<const char16_t> specials,
                         std::span<const char16_t> seconds, Visit visit) {
  for (size_t len = 0; len <= 40; ++len) {
    const std::u16string_view fill = fillFor(len);
    std::u16string base;
    for (size_t k = 0; k < len; ++k) base += fill[k % fill.size()];
    for (size_t p = 0; p < len; ++p) {
      for (size_t s = 0; s < specials.size(); ++s) {
        const char16_t a = specials[s];
        const char16_t b = seconds[(p + s) % seconds.size()];
        for (size_t q : {len, p + 1, len - 1}) {
          if (q == p) continue;
          std::u16string line = base;
          line[p] = a;
          if (q < len) line[q] = b;
          if (!visit(line, SpecialPlace{len, p, s, a, q, b})) return;
        }
      }
    }
  }
}

}  // namespace dimline::test
