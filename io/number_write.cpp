#include "io/number_write.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "io/real_writer.h"
#include "util/number_format.h"

namespace dimline {
namespace {

template <class Char>
Char* WriteIntAt(Char* out, int32_t value) {
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  for (const char* c = buf; c != res.ptr; ++c) *out++ = static_cast<Char>(*c);
  return out;
}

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

// Keeps the first 15 digits of d, one unit in the last of them added when `up`.
void KeepFifteen(ScientificDigits& d, bool up) {
  std::string first15(d.digits, 15);
  if (up && IncrementDigits(first15)) {
    first15.pop_back();
    ++d.exp;
  }
  std::copy(first15.begin(), first15.end(), d.digits);
  d.count = 15;
}

template <class Char>
Char* WriteFloatGeneral(Char* out, double value);

// The exchange and settings files are read back by programs that expect a full stop, so the
// decimal separator here is fixed and never regional.
template <class Char>
Char* WriteFloatAt(Char* out, double value) {
  if (real_writer::WriteCommonFloat(out, value)) return out;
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
    KeepFifteen(d, d.digits[15] >= '5');
  } else if (d.count > 15 || magnitude < std::numeric_limits<double>::min()) {
    if (IsExactTieAt15(magnitude)) {
      d = ScientificDigits(magnitude, 15);
      KeepFifteen(d, true);
    } else {
      d = ScientificDigits(magnitude, 14);
    }
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return WriteDigits(out, value < 0, d.digits, d.count, d.exp);
}

}  // namespace

std::u16string BoolToStr01(bool value) { return value ? u"1" : u"0"; }

char16_t* WriteInt(char16_t* out, int32_t value) { return WriteIntAt(out, value); }
char* WriteInt(char* out, int32_t value) { return WriteIntAt(out, value); }

void AppendInt(std::u16string& out, int32_t value) {
  char16_t buf[kMaxIntTextUnits];
  out.append(buf, static_cast<size_t>(WriteInt(buf, value) - buf));
}

std::u16string IntToText(int32_t value) {
  std::u16string out;
  AppendInt(out, value);
  return out;
}

char16_t* WriteFloat(char16_t* out, double value) { return WriteFloatAt(out, value); }
char* WriteFloat(char* out, double value) { return WriteFloatAt(out, value); }

void AppendFloat(std::u16string& out, double value) {
  char16_t buf[kMaxFloatTextUnits];
  out.append(buf, static_cast<size_t>(WriteFloat(buf, value) - buf));
}

std::u16string FloatToText(double value) {
  std::u16string out;
  AppendFloat(out, value);
  return out;
}

}  // namespace dimline
