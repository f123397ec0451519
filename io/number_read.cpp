#include "io/number_read.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "io/decimal_block.h"
#include "io/powers_of_ten.h"
#include "io/zero_text.h"
#include "util/text.h"

namespace dimline {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

template <class Char>
int32_t IntZeroOf(std::basic_string_view<Char> text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && UnitOf(text[i]) == u' ') ++i;
  bool negative = false;
  if (i < n && (UnitOf(text[i]) == u'-' || UnitOf(text[i]) == u'+'))
    negative = UnitOf(text[i++]) == u'-';
  if (i >= n) return 0;

  bool isHex = false;
  if (UnitOf(text[i]) == u'$' || UnitOf(text[i]) == u'x' || UnitOf(text[i]) == u'X') {
    isHex = true;
    ++i;
  } else if (UnitOf(text[i]) == u'0' && i + 1 < n &&
             (UnitOf(text[i + 1]) == u'x' || UnitOf(text[i + 1]) == u'X')) {
    isHex = true;
    i += 2;
  }
  if (i >= n) return 0;

  if (isHex) {
    uint64_t v = 0;
    for (; i < n; ++i) {
      int h = HexValue(UnitOf(text[i]));
      if (h < 0) return 0;
      v = v * 16 + static_cast<uint64_t>(h);
      if (v > 0xFFFFFFFFu) return 0;
    }
    // The digits spell a 32-bit pattern; the sign negates that pattern.
    uint32_t bits = static_cast<uint32_t>(v);
    if (negative) bits = 0u - bits;
    return static_cast<int32_t>(bits);
  }

  uint64_t v = 0;
  for (; i < n; ++i) {
    if (!IsDigit(UnitOf(text[i]))) return 0;
    v = v * 10 + static_cast<uint64_t>(UnitOf(text[i]) - u'0');
    if (v > 2147483648u) return 0;
  }
  if (negative) return static_cast<int32_t>(-static_cast<int64_t>(v));
  if (v > 2147483647u) return 0;
  return static_cast<int32_t>(v);
}

template <class Char>
std::optional<double> RealOf(std::basic_string_view<Char> text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && UnitOf(text[i]) == u' ') ++i;
  // The number in the form from_chars reads: no plus sign, digits on both sides of the stop.
  std::string number;
  if (i < n && (UnitOf(text[i]) == u'-' || UnitOf(text[i]) == u'+')) {
    if (UnitOf(text[i]) == u'-') number += '-';
    ++i;
  }
  size_t intStart = i;
  while (i < n && IsDigit(UnitOf(text[i]))) ++i;
  size_t intEnd = i;
  size_t fracStart = i;
  size_t fracEnd = i;
  if (i < n && UnitOf(text[i]) == u'.') {
    fracStart = ++i;
    while (i < n && IsDigit(UnitOf(text[i]))) ++i;
    fracEnd = i;
  }
  if (intEnd == intStart && fracEnd == fracStart) return std::nullopt;
  if (intEnd == intStart) number += '0';
  for (size_t k = intStart; k < intEnd; ++k) number += static_cast<char>(UnitOf(text[k]));
  if (fracEnd > fracStart) {
    number += '.';
    for (size_t k = fracStart; k < fracEnd; ++k) number += static_cast<char>(UnitOf(text[k]));
  }
  if (i < n && (UnitOf(text[i]) == u'e' || UnitOf(text[i]) == u'E')) {
    number += 'e';
    ++i;
    if (i < n && (UnitOf(text[i]) == u'-' || UnitOf(text[i]) == u'+'))
      number += static_cast<char>(text[i++]);
    size_t expStart = i;
    while (i < n && IsDigit(UnitOf(text[i]))) number += static_cast<char>(text[i++]);
    if (i == expStart) return std::nullopt;
  }
  if (i != n) return std::nullopt;

  double value = 0;
  auto res = std::from_chars(number.data(), number.data() + number.size(), value,
                             std::chars_format::general);
  // Out of range: the text spells no double.
  if (res.ec != std::errc() || res.ptr != number.data() + number.size()) return std::nullopt;
  return value;
}

// Counts a text that spells no number, or none a double holds, into `unread` when given.
inline double Unread(int32_t* unread) {
  if (unread != nullptr) ++*unread;
  return 0;
}

// RealOf's value, or 0 for a text that spells no number, counted into `unread` when given.
template <class Char>
double FloatZeroOf(std::basic_string_view<Char> text, int32_t* unread = nullptr) {
  const std::optional<double> value = RealOf(text);
  return value ? *value : Unread(unread);
}

constexpr uint64_t kMaxExactInteger = uint64_t{1} << 53;

// Reads the decimal digits from p up to limit into `value`, whole words first where the word
// tricks are built.
template <class Char>
inline const Char* ReadDigits(const Char* p, const Char* limit, uint64_t& value) {
  p = decimal_block::ReadDigitWords(p, limit, value);
  while (p != limit && UnitOf(*p) >= u'0' && UnitOf(*p) <= u'9') {
    value = value * 10 + static_cast<uint64_t>(UnitOf(*p++) - u'0');
  }
  return p;
}

// A plain decimal ("-12.5"), the form that fills the exchange file, is read without building a
// narrow copy: its digits, at most 2^53, divided by a power of ten up to 10^22 are both exact
// doubles, so the one division rounds as reading the decimal would. Every other token goes to
// FloatZeroOf. This reads the decimals digit run by digit run; TokenRealOf takes the short ones
// first.
template <class Char>
[[gnu::noinline]] double LongTokenRealOf(std::basic_string_view<Char> token, int32_t* unread) {
  const Char* p = token.data();
  const Char* const end = p + token.size();
  const bool negative = p != end && UnitOf(*p) == u'-';
  if (negative) ++p;
  const Char* const first = p;
  uint64_t digits = 0;
  // At most 19 digits fit into 64 bits; longer tokens take the general road.
  const Char* const limit = end - first > 19 ? first + 19 : end;
  p = ReadDigits(p, limit, digits);
  const Char* const stop = p;
  int fractionDigits = 0;
  if (p != end && UnitOf(*p) == u'.') {
    ++p;
    const Char* const fractionStart = p;
    const Char* const fractionLimit = end - first > 20 ? first + 20 : end;  // 19 digits, the stop
    if (p < fractionLimit) p = ReadDigits(p, fractionLimit, digits);
    fractionDigits = static_cast<int>(p - fractionStart);
  }
  const bool noDigits = stop == first && fractionDigits == 0;
  if (p != end || noDigits || digits > kMaxExactInteger || fractionDigits > 22) {
    return FloatZeroOf(token, unread);
  }
  double value = static_cast<double>(digits);
  if (fractionDigits > 0) value /= PowerOfTen(fractionDigits);
  return negative ? -value : value;
}

// The decimals of the file have at most sixteen units after the sign ("-29065.7931047361"); such
// a one is read as one block of lanes where that trick is built, with at most fifteen digits
// after a stop or sixteen without, and the same division. Sixteen digits may exceed 2^53, but
// they stay below 2^63, where converting the integer rounds to the nearest double as reading it
// does. The rest go to LongTokenRealOf.
template <class Char>
double TokenRealOf(std::basic_string_view<Char> token, int32_t* unread = nullptr) {
  if (token.empty()) return Unread(unread);
  const bool negative = UnitOf(token[0]) == u'-';
  const Char* const first = token.data() + (negative ? 1 : 0);
  const Char* const end = token.data() + token.size();
  uint64_t digits = 0;
  int fractionDigits = 0;
  if (end - first <= 16 &&
      decimal_block::ReadShortDecimal(token.data(), first, end, digits, fractionDigits)) {
    const double value =
        static_cast<double>(static_cast<int64_t>(digits)) / PowerOfTen(fractionDigits);
    return negative ? -value : value;
  }
  return LongTokenRealOf(token, unread);
}

}  // namespace

int32_t StrToIntZero(std::u16string_view text) { return IntZeroOf(text); }
int32_t StrToIntZero(std::string_view text) { return IntZeroOf(text); }

std::optional<double> ReadReal(std::u16string_view text) { return RealOf(text); }
double StrToFloatZero(std::u16string_view text) { return FloatZeroOf(text); }

double TokenReal(std::u16string_view token) { return TokenRealOf(token); }
double TokenReal(std::string_view token) { return TokenRealOf(token); }

double detail::TokenRealCounting(std::u16string_view token, int32_t& unread) {
  return TokenRealOf(token, &unread);
}
double detail::TokenRealCounting(std::string_view token, int32_t& unread) {
  return TokenRealOf(token, &unread);
}

}  // namespace dimline
