#include "util/number_format.h"

#include <charconv>
#include <cmath>
#include <string>

#include "util/regional.h"

namespace dimline {
namespace {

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
    const ScientificDigits d(std::fabs(value), 17);  // 18 significant digits
    const std::string_view digits = d.View();
    int keep = d.exp + 1 + decimals;  // digits left of the rounding position
    if (keep >= d.count) {
      scaled = digits;
      scaled.append(static_cast<size_t>(keep - d.count), '0');
    } else if (keep >= 0) {
      scaled = digits.substr(0, static_cast<size_t>(keep));
      if (digits[static_cast<size_t>(keep)] >= '5') IncrementDigits(scaled);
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

ScientificDigits::ScientificDigits(double magnitude, int precision) {
  char buf[48];
  const std::to_chars_result res =
      precision < 0 ? std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific)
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

std::u16string_view NonFiniteText(double value) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
  return {};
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
