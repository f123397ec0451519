// Splitting one line of the exchange file into its tokens, for a line of UTF-16 units or of bytes
// below 0x80 (which read as the code points of the same values). The tokens are views into the
// line; only a token that a dropped control unit or quote cuts in two is copied, into a buffer
// the splitter keeps from line to line, so a line costs no allocation.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace dimline {

// A line yields at most this many tokens; what would start a further token is ignored.
constexpr int kMaxTempTokens = 400;

template <class Char>
class BasicTempLineTokens {
 public:
  using View = std::basic_string_view<Char>;

  // Blanks (space, tab) separate tokens until a double quote (dropped) or an equals sign (kept)
  // ends the splitting; from then on the rest of the line, blanks included, belongs to the
  // current token. Control units are dropped everywhere. A blank after the last token opens an
  // empty last token, which counts. The views stay valid until the next Split and while `line`
  // lives.
  void Split(View line);

  // The number of tokens: the index of the last token opened, plus 1.
  int Count() const { return count_; }
  // Token i; tokens at or beyond Count() are empty.
  View operator[](int i) const {
    return i >= 0 && i < count_ ? views_[static_cast<size_t>(i)] : View();
  }

 private:
  // Splits the line on from unit i, the tokens before `index` being split and the current one
  // starting at `start` with the units up to i, none of them dropped.
  void SplitFrom(View line, size_t i, size_t index, size_t start);

  std::array<View, kMaxTempTokens> views_{};
  std::basic_string<Char> buf_;
  int count_ = 0;
};

extern template class BasicTempLineTokens<char16_t>;
extern template class BasicTempLineTokens<char>;

using TempLineTokens = BasicTempLineTokens<char16_t>;
using TempByteLineTokens = BasicTempLineTokens<char>;

}  // namespace dimline
