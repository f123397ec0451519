// Splitting one line of the exchange file into its tokens. The tokens are views into the line;
// only a token that a dropped control unit or quote cuts in two is copied, into a buffer the
// splitter keeps from line to line, so a line costs no allocation.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace dimline {

// A line yields at most this many tokens; what would start a further token is ignored.
constexpr int kMaxTempTokens = 400;

class TempLineTokens {
 public:
  // Blanks (space, tab) separate tokens until a double quote (dropped) or an equals sign (kept)
  // ends the splitting; from then on the rest of the line, blanks included, belongs to the
  // current token. Control units are dropped everywhere. A blank after the last token opens an
  // empty last token, which counts. The views stay valid until the next Split and while `line`
  // lives.
  void Split(std::u16string_view line);

  // The number of tokens: the index of the last token opened, plus 1.
  int Count() const { return count_; }
  // Token i; tokens at or beyond Count() are empty.
  std::u16string_view operator[](int i) const {
    return i >= 0 && i < count_ ? views_[static_cast<size_t>(i)] : std::u16string_view();
  }

 private:
  std::array<std::u16string_view, kMaxTempTokens> views_{};
  std::u16string buf_;
  int count_ = 0;
};

// The value StrToFloatZero gives for a token, found without building a narrow copy for the plain
// decimals ("-12.5") that fill the exchange file: their digits, at most 2^53, divided by a power
// of ten up to 10^22 are both exact doubles, so the one division rounds as reading the decimal
// would. Every other token goes to StrToFloatZero.
double TokenReal(std::u16string_view token);

// For a token of bytes below 0x80, read as the code points of the same values: true when it is a
// plain decimal that TokenReal reads directly, with the value TokenReal gives; false otherwise.
bool PlainDecimal(std::string_view token, double& value);
// Reads the plain decimal that begins `bytes` as far as one can go on: `length` is where it
// stopped. When the token is bytes.substr(0, length), the answer is PlainDecimal's for it.
bool PlainDecimalAt(std::string_view bytes, size_t& length, double& value);

}  // namespace dimline
