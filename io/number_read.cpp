#include "io/number_read.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "io/text_lines.h"
#include "io/word_scan.h"
#include "util/regional.h"

namespace dimline {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The significant digits of |value| and the power of ten of the first one: value = d.ddd × 10^exp.
struct Digits {
  std::string digits;
  int exp = 0;
};

// Splits the output of to_chars in scientific form ("d.ddde+XX") into digits and exponent.
Digits SplitScientific(const char* first, const char* last) {
  Digits result;
  const char* p = first;
  for (; p != last && *p != 'e'; ++p) {
    if (*p != '.') result.digits += *p;
  }
  if (p != last) {
    ++p;
    bool negative = false;
    if (p != last && (*p == '+' || *p == '-')) negative = *p++ == '-';
    int e = 0;
    std::from_chars(p, last, e);
    result.exp = negative ? -e : e;
  }
  return result;
}

Digits ToScientific(double magnitude, int significant) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                           significant - 1);
  return SplitScientific(buf, res.ptr);
}

// Adds one unit in the last place of a digit string; returns true when a new leading 1 was
// needed (999 -> 1000).
bool IncrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// The text of a value that is not finite; empty for a finite one.
std::u16string_view NonFiniteText(double value) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
  return {};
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
double FloatZeroOf(std::basic_string_view<Char> text) {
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
  if (intEnd == intStart && fracEnd == fracStart) return 0;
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
    if (i == expStart) return 0;
  }
  if (i != n) return 0;

  double value = 0;
  auto res = std::from_chars(number.data(), number.data() + number.size(), value,
                             std::chars_format::general);
  // Out of range: the text spells no double; invalid numbers read as 0.
  if (res.ec != std::errc() || res.ptr != number.data() + number.size()) return 0;
  return value;
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kMaxExactInteger = uint64_t{1} << 53;

// Reads the decimal digits from p up to limit into `value`, a word at a time where the machine
// allows: eight bytes or four UTF-16 units.
template <class Char>
inline const Char* ReadDigits(const Char* p, const Char* limit, uint64_t& value) {
  if constexpr (word_scan::kWordsWork) {
    constexpr ptrdiff_t kStep = sizeof(uint64_t) / sizeof(Char);
    constexpr uint64_t kScale = sizeof(Char) == 1 ? 100000000 : 10000;
    uint64_t chunk = 0;
    while (limit - p >= kStep) {
      bool whole = false;
      if constexpr (sizeof(Char) == 1) {
        whole = word_scan::EightDigits(p, chunk);
      } else {
        whole = word_scan::FourDigits(p, chunk);
      }
      if (!whole) break;
      value = value * kScale + chunk;
      p += kStep;
    }
  }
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
[[gnu::noinline]] double LongTokenRealOf(std::basic_string_view<Char> token) {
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
    return FloatZeroOf(token);
  }
  double value = static_cast<double>(digits);
  if (fractionDigits > 0) value /= kPowersOfTen[fractionDigits];
  return negative ? -value : value;
}

// The decimals of the file have at most sixteen units after the sign ("-29065.7931047361"); such
// a one is read as one block of lanes, with at most fifteen digits after a stop or sixteen
// without, and the same division. Sixteen digits may exceed 2^53, but they stay below 2^63, where
// converting the integer rounds to the nearest double as reading it does. The rest go to
// LongTokenRealOf.
template <class Char>
double TokenRealOf(std::basic_string_view<Char> token) {
  if constexpr (word_scan::kWordsWork) {
    if (token.empty()) return 0;
    const bool negative = UnitOf(token[0]) == u'-';
    const Char* const first = token.data() + (negative ? 1 : 0);
    const Char* const end = token.data() + token.size();
    uint64_t digits = 0;
    int fractionDigits = 0;
    if (end - first <= 16 &&
        word_scan::ReadShortDecimal(token.data(), first, end, digits, fractionDigits)) {
      const double value =
          static_cast<double>(static_cast<int64_t>(digits)) / kPowersOfTen[fractionDigits];
      return negative ? -value : value;
    }
  }
  return LongTokenRealOf(token);
}

// Fixed notation shared by FormatFixed and FormatGrouped; `thousands` 0 means no grouping.
std::u16string FormatFixedWith(int decimals, double value, char16_t decimalSep,
                               char16_t thousands) {
  if (decimals > 18) decimals = 2;
  if (decimals < 0) decimals = 0;
  if (const std::u16string_view text = NonFiniteText(value); !text.empty()) {
    return std::u16string(text);
  }
  std::u16string out;

  // The integer value of |value| · 10^decimals after rounding, as decimal digits.
  std::string scaled;
  if (value != 0) {
    // The host judges ties on 18 significant digits of the value, not on its exact binary value.
    Digits d = ToScientific(std::fabs(value), 18);
    int keep = d.exp + 1 + decimals;  // digits left of the rounding position
    if (keep >= static_cast<int>(d.digits.size())) {
      scaled = d.digits;
      scaled.append(static_cast<size_t>(keep) - d.digits.size(), '0');
    } else if (keep >= 0) {
      scaled = d.digits.substr(0, static_cast<size_t>(keep));
      if (d.digits[static_cast<size_t>(keep)] >= '5') IncrementDigits(scaled);
    }
  }
  size_t firstNonZero = scaled.find_first_not_of('0');
  bool isZero = firstNonZero == std::string::npos;
  scaled = isZero ? std::string() : scaled.substr(firstNonZero);
  if (scaled.size() < static_cast<size_t>(decimals) + 1) {
    scaled.insert(0, static_cast<size_t>(decimals) + 1 - scaled.size(), '0');
  }

  if (value < 0 && !isZero) out += u'-';
  size_t intLen = scaled.size() - static_cast<size_t>(decimals);
  for (size_t i = 0; i < intLen; ++i) {
    if (thousands != 0 && i > 0 && (intLen - i) % 3 == 0) out += thousands;
    out += static_cast<char16_t>(scaled[i]);
  }
  if (decimals > 0) {
    out += decimalSep;
    for (size_t i = intLen; i < scaled.size(); ++i) out += static_cast<char16_t>(scaled[i]);
  }
  return out;
}

}  // namespace

std::u16string BoolToStr01(bool value) { return value ? u"1" : u"0"; }

int32_t StrToIntZero(std::u16string_view text) { return IntZeroOf(text); }
int32_t StrToIntZero(std::string_view text) { return IntZeroOf(text); }

std::u16string IntToText(int32_t value) {
  std::u16string out;
  AppendInt(out, value);
  return out;
}

namespace {

template <class Char>
Char* WriteIntAt(Char* out, int32_t value) {
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  for (const char* c = buf; c != res.ptr; ++c) *out++ = static_cast<Char>(*c);
  return out;
}

}  // namespace

char16_t* WriteInt(char16_t* out, int32_t value) { return WriteIntAt(out, value); }
char* WriteInt(char* out, int32_t value) { return WriteIntAt(out, value); }

void AppendInt(std::u16string& out, int32_t value) {
  char16_t buf[kMaxIntTextUnits];
  out.append(buf, static_cast<size_t>(WriteInt(buf, value) - buf));
}

double StrToFloatZero(std::u16string_view text) { return FloatZeroOf(text); }

double TokenReal(std::u16string_view token) { return TokenRealOf(token); }
double TokenReal(std::string_view token) { return TokenRealOf(token); }

std::u16string FloatToText(double value) {
  std::u16string out;
  AppendFloat(out, value);
  return out;
}

namespace {

// The digits of |value| in to_chars's scientific form ("d.ddde+XX") with `precision` digits after
// the first, or the shortest that read back as the same double when `precision` is negative:
// value = d.ddd × 10^exp.
struct ScientificDigits {
  char digits[24];
  int count = 0;
  int exp = 0;

  ScientificDigits(double magnitude, int precision) {
    char buf[48];
    const std::to_chars_result res =
        precision < 0
            ? std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific)
            : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                            precision);
    const char* p = buf;
    for (; p != res.ptr && *p != 'e'; ++p) {
      if (*p != '.') digits[count++] = *p;
    }
    if (p == res.ptr) return;
    ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    std::from_chars(p, res.ptr, exp);
    if (negative) exp = -exp;
  }
};

// The exact binary value of a double lies halfway between two 15-digit decimals only when its
// full decimal expansion has exactly 16 significant digits, the last one a 5. to_chars rounds such
// ties to even; the exchange file rounds them away from zero. A few more digits rule out nearly
// every value before the whole expansion is looked at.
bool IsExactTieAt15(double magnitude) {
  const ScientificDigits near(magnitude, 21);
  if (near.digits[15] != '5') return false;
  for (int k = 16; k < near.count; ++k) {
    if (near.digits[k] != '0') return false;
  }
  // A double's decimal expansion never exceeds 767 significant digits.
  static constexpr int kExactDigits = 800;
  char buf[kExactDigits + 32];
  const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                 kExactDigits - 1);
  const char* const e = std::find(buf, res.ptr, 'e');
  // The first digit, the stop, and then 15 digits up to the 5.
  return std::find_if(static_cast<const char*>(buf + 17), e, [](char c) { return c != '0'; }) == e;
}

// Writes value = d.ddd × 10^exp from `count` digits without trailing zeros: in fixed notation for
// -4 <= exp <= 14, otherwise as d.ddd E exp.
template <class Char>
Char* WriteDigits(Char* p, bool negative, const char* digits, int count, int exp) {
  const auto copy = [&p, digits](int from, int to) {
    for (int k = from; k < to; ++k) *p++ = static_cast<Char>(digits[k]);
  };
  if (negative) *p++ = Char('-');
  const int x = exp + 1;  // value = 0.d1d2... × 10^x
  if (x >= -3 && x <= 15) {
    if (x <= 0) {
      *p++ = Char('0');
      *p++ = Char('.');
      for (int k = 0; k < -x; ++k) *p++ = Char('0');
      copy(0, count);
    } else if (count <= x) {
      copy(0, count);
      for (int k = count; k < x; ++k) *p++ = Char('0');
    } else {
      copy(0, x);
      *p++ = Char('.');
      copy(x, count);
    }
    return p;
  }
  copy(0, 1);
  if (count > 1) {
    *p++ = Char('.');
    copy(1, count);
  }
  *p++ = Char('E');
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, exp);
  for (const char* c = buf; c != res.ptr; ++c) *p++ = static_cast<Char>(*c);
  return p;
}

#if defined(__SSE2__) && defined(__SIZEOF_INT128__)
// Numbers of a drawing are written on integers and in SSE2 registers: every x86-64 machine has
// both.
#define DIMLINE_FLOAT_ROAD 1

// 10^-8 .. 10^15 as the bits of the nearest doubles, which order positive doubles as their values.
constexpr auto kPowerBits = [] {
  constexpr double powers[] = {1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1,
                               1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::array<uint64_t, std::size(powers)> bits{};
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = std::bit_cast<uint64_t>(powers[i]);
  return bits;
}();
constexpr uint64_t kBitsOf1em8 = kPowerBits.front();
constexpr uint64_t kBitsOf1e15 = kPowerBits.back();

// 5^k for k = 0..22, the odd factor of the powers of ten that are exact doubles.
constexpr auto kPowersOfFive = [] {
  std::array<uint64_t, 23> powers{};
  uint64_t p = 1;
  for (uint64_t& power : powers) {
    power = p;
    p *= 5;
  }
  return powers;
}();

constexpr uint64_t kFractionBits = (uint64_t{1} << 52) - 1;
constexpr uint64_t kTenTo14 = 100000000000000;

// A magnitude rounded to 15 significant digits: magnitude ≈ digits × 10^(exp-14), with
// 10^14 <= digits < 10^15.
struct Rounded15 {
  uint64_t digits;
  int exp;
};

// The bits of |value| (sign cleared) rounded to 15 significant digits, ties away from zero judged
// on the exact binary value, worked out on integers for magnitudes from 1e-8 up to 1e15; false
// outside that range and for the few values where the exponent comes out one too high, which the
// general road takes.
//
// With magnitude = M × 2^q (M of 53 bits) and k = 14 - exp (0..22, 10^k = 5^k × 2^k),
// magnitude × 10^k = M × 5^k × 2^-s exactly, for s = -(q + k), and M × 5^k < 2^106. When
// 10^exp <= magnitude < 10^(exp+1), this lies from 10^14 up to 10^15, so its nearest integer, a
// half going up, is the 15 digits sought. As it lies below 10^15 < 2^50 and, for an exponent at
// most one too high, not below 10^13, s lies between 3 and 60. A rounding up to 10^15 carries into
// the exponent.
inline bool RoundTo15(uint64_t magnitude, Rounded15& r) {
  if (magnitude - kBitsOf1em8 >= kBitsOf1e15 - kBitsOf1em8) return false;
  // 10^exp <= 2^b <= magnitude for the binary exponent b (the shift rounds toward minus
  // infinity), then one step up where the next power is reached. The doubles nearest 10^-k may lie
  // below it, so for such a value exp comes out one too high, which shows as digits below 10^14.
  const int biased = static_cast<int>(magnitude >> 52);
  int exp = ((biased - 1023) * 1233) >> 12;
  exp += magnitude >= kPowerBits[static_cast<size_t>(exp + 9)] ? 1 : 0;
  const int k = 14 - exp;
  const int s = 1075 - biased - k;
  __extension__ typedef unsigned __int128 Wide;
  const Wide exact = static_cast<Wide>((magnitude & kFractionBits) | (kFractionBits + 1)) *
                     kPowersOfFive[static_cast<size_t>(k)];
  const auto low = static_cast<uint64_t>(exact);
  uint64_t digits = (low >> s) | (static_cast<uint64_t>(exact >> 64) << (64 - s));
  if (digits < kTenTo14) return false;
  // A half or more goes up exactly when the first bit shifted out is set.
  digits += (low >> (s - 1)) & 1;
  if (digits == 10 * kTenTo14) {
    digits = kTenTo14;
    ++exp;
  }
  r = {digits, exp};
  return true;
}

// The sixteen decimal digits of high and low (each below 10^8), high's first, as byte values
// 0..9. Each number is split into two halves of four digits; every half goes into four 16-bit
// lanes, where multiplications by reciprocals divide it by 1000, 100, 10 and 1 at once, and each
// lane less ten times the lane before it is one digit.
inline __m128i SixteenDigitValues(uint64_t high, uint64_t low) {
  const __m128i both = _mm_set_epi64x(static_cast<long long>(low), static_cast<long long>(high));
  // v / 10000 = (v × ⌈2^45 / 10000⌉) >> 45 for every v below 10^8.
  const __m128i tops =
      _mm_srli_epi64(_mm_mul_epu32(both, _mm_set1_epi32(static_cast<int>(0xD1B71759))), 45);
  const __m128i bottoms = _mm_sub_epi32(both, _mm_mul_epu32(tops, _mm_set1_epi32(10000)));
  // 16-bit lanes: 4 × top, 4 × bottom of high, then of low; the factor 4 keeps precision below.
  const __m128i halves = _mm_shuffle_epi32(
      _mm_slli_epi16(_mm_or_si128(tops, _mm_slli_epi64(bottoms, 16)), 2), _MM_SHUFFLE(3, 1, 2, 0));
  const __m128i pairs = _mm_unpacklo_epi16(halves, halves);
  // x ↦ (x / 1000, x / 100, x / 10, x) for each half x of four digits: (4x × m >> 16) × 2^t >> 16.
  const __m128i reciprocals = _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768);
  const __m128i scales =
      _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, -32768, 1 << 7, 1 << 11, 1 << 13, -32768);
  const auto digits = [&](__m128i lanes) {
    const __m128i quotients = _mm_mulhi_epu16(_mm_mulhi_epu16(lanes, reciprocals), scales);
    return _mm_sub_epi16(quotients,
                         _mm_slli_epi64(_mm_mullo_epi16(quotients, _mm_set1_epi16(10)), 16));
  };
  return _mm_packus_epi16(digits(_mm_unpacklo_epi32(pairs, pairs)),
                          digits(_mm_unpackhi_epi32(pairs, pairs)));
}

// For a stop at place x (1..15) of sixteen units: the digits that stay before it, the digits that
// move one place on after it, and the stop itself.
struct StopMasks {
  alignas(16) uint8_t before[16];
  alignas(16) uint8_t after[16];
  alignas(16) uint8_t stop[16];
};
constexpr auto kStopMasks = [] {
  std::array<StopMasks, 16> masks{};
  for (int x = 0; x < 16; ++x) {
    for (int j = 0; j < 16; ++j) {
      masks[static_cast<size_t>(x)].before[j] = j < x ? 0xFF : 0;
      masks[static_cast<size_t>(x)].after[j] = j > x ? 0xFF : 0;
      masks[static_cast<size_t>(x)].stop[j] = j == x ? '.' : 0;
    }
  }
  return masks;
}();

inline __m128i Load(const uint8_t* p) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
}

// Writes sixteen bytes as sixteen units at p.
template <class Char>
inline void StoreUnits(Char* p, __m128i bytes) {
  if constexpr (sizeof(Char) == 1) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), bytes);
  } else {
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8), _mm_unpackhi_epi8(bytes, zero));
  }
}

// Writes r (of a value of the given sign) as WriteDigits does, for 10^-4 <= r < 10^15: the
// sixteen units of the digits (the last one a spare zero) are written at once, with the stop put
// in by masks, and the end is set after the last digit that is not zero. The room of
// kMaxFloatTextUnits allows the spare units.
template <class Char>
Char* WriteRounded(Char* out, bool negative, Rounded15 r) {
  const uint64_t high = r.digits / 10000000;
  const __m128i values = SixteenDigitValues(high, (r.digits - high * 10000000) * 10);
  // The first digit is never zero, so the digits that count end after the last that is not.
  const auto zeros =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(values, _mm_setzero_si128())));
  const int count = 32 - __builtin_clz(~zeros & 0xFFFFu);
  const __m128i digits = _mm_add_epi8(values, _mm_set1_epi8('0'));
  *out = Char('-');
  out += negative ? 1 : 0;
  const int x = r.exp + 1;  // value = 0.d1d2... × 10^x
  if (x >= 1) {
    // The stop is written at x whether a fraction follows or not, which spares a branch that
    // numbers with and without one would make hard to foresee.
    const StopMasks& m = kStopMasks[static_cast<size_t>(x)];
    StoreUnits(out,
               _mm_or_si128(_mm_or_si128(_mm_and_si128(digits, Load(m.before)),
                                         _mm_and_si128(_mm_slli_si128(digits, 1), Load(m.after))),
                            Load(m.stop)));
    return count > x ? out + count + 1 : out + x;
  }
  StoreUnits(out, _mm_set_epi64x(0x3030303030303030, 0x3030303030302E30));  // "0.00000..."
  StoreUnits(out + 2 - x, digits);
  return out + 2 - x + count;
}
#endif

template <class Char>
Char* WriteFloatGeneral(Char* out, double value);

// The exchange and settings files are read back by programs that expect a full stop, so the
// decimal separator here is fixed and never regional.
template <class Char>
Char* WriteFloatAt(Char* out, double value) {
#if defined(DIMLINE_FLOAT_ROAD)
  // Every number of a drawing lies where the rounding can be done on integers.
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  constexpr uint64_t kSign = uint64_t{1} << 63;
  if (Rounded15 r; RoundTo15(bits & ~kSign, r) && r.exp >= -4 && r.exp <= 14) {
    return WriteRounded(out, (bits & kSign) != 0, r);
  }
#endif
  return WriteFloatGeneral(out, value);
}

// The general road of WriteFloatAt, for every value, kept out of line so that the integer road
// needs few registers.
template <class Char>
[[gnu::noinline]] Char* WriteFloatGeneral(Char* out, double value) {
  const double magnitude = std::fabs(value);
  if (const std::u16string_view text = NonFiniteText(value); !text.empty()) {
    for (char16_t c : text) *out++ = static_cast<Char>(c);
    return out;
  }
  if (value == 0) {
    *out++ = Char('0');
    return out;
  }
  // The shortest form that reads back as the same double is, when it has at most 15 digits, also
  // the value rounded to 15 digits: it lies within half a binary step of the value, and that is
  // less than half a step of the 15th decimal digit. Subnormals have fewer binary digits and are
  // rounded to 15 digits straight away, as are values whose shortest form is longer.
  ScientificDigits d(magnitude, -1);
  if (d.count > 15 && magnitude >= std::numeric_limits<double>::min() &&
      (d.count == 17 || d.digits[15] != '5')) {
    // No decimal of 16 digits or fewer lies between the value and its shortest form unless the
    // shortest form is one (no other is closer to the value), so a halfway point between two
    // 15-digit decimals, which has 16 digits, lies between them only when the shortest form is
    // such a point itself. Otherwise both round to the same 15 digits, read off the shortest.
    std::string first15(d.digits, 15);
    if (d.digits[15] >= '5' && IncrementDigits(first15)) {
      first15.pop_back();
      ++d.exp;
    }
    std::copy(first15.begin(), first15.end(), d.digits);
    d.count = 15;
  } else if (d.count > 15 || magnitude < std::numeric_limits<double>::min()) {
    if (IsExactTieAt15(magnitude)) {
      d = ScientificDigits(magnitude, 15);
      std::string first15(d.digits, 15);
      if (IncrementDigits(first15)) {
        first15.pop_back();
        ++d.exp;
      }
      std::copy(first15.begin(), first15.end(), d.digits);
      d.count = 15;
    } else {
      d = ScientificDigits(magnitude, 14);
    }
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return WriteDigits(out, value < 0, d.digits, d.count, d.exp);
}

}  // namespace

char16_t* WriteFloat(char16_t* out, double value) { return WriteFloatAt(out, value); }
char* WriteFloat(char* out, double value) { return WriteFloatAt(out, value); }

void AppendFloat(std::u16string& out, double value) {
  char16_t buf[kMaxFloatTextUnits];
  out.append(buf, static_cast<size_t>(WriteFloat(buf, value) - buf));
}

std::u16string FormatFixed(int decimals, double value) {
  return FormatFixedWith(decimals, value, UserSeparators().decimal, 0);
}

std::u16string FormatGrouped(int decimals, double value) {
  const NumberSeparators& sep = UserSeparators();
  return FormatFixedWith(decimals, value, sep.decimal, sep.thousands);
}

// The numbers trimmed here come from FormatFixed/FormatGrouped, so the regional decimal separator
// marks the fraction.
std::u16string TrimZeros(std::u16string_view text) {
  size_t e = text.find(u'E');
  std::u16string_view mantissa = text.substr(0, e);
  std::u16string_view exponent =
      e == std::u16string_view::npos ? std::u16string_view() : text.substr(e);
  size_t dot = mantissa.find(UserSeparators().decimal);
  if (dot == std::u16string_view::npos) return std::u16string(text);
  size_t end = mantissa.size();
  while (end > dot + 1 && mantissa[end - 1] == u'0') --end;
  if (end == dot + 1) end = dot;
  std::u16string out(mantissa.substr(0, end));
  out += exponent;
  return out;
}

}  // namespace dimline
