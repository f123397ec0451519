#include "host/jg_tokens.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "util/number_text.h"

namespace dimline {

namespace {

// A unit that neither separates tokens, ends the splitting nor is dropped.
inline bool IsPlainUnit(char16_t c) { return c > 0x20 && c != u'"' && c != u'='; }

}  // namespace

void TempLineTokens::Split(std::u16string_view line) {
  const char16_t* const data = line.data();
  const size_t len = line.size();
  // Every unit of the line is copied at most once, so the buffer never reallocates while the
  // views into it are handed out.
  buf_.clear();
  if (buf_.capacity() < len) buf_.reserve(len);

  size_t index = 0;
  // The current token is the slice [start, start + size) of the line until a dropped unit
  // interrupts it; from then on it is the tail of buf_ from bufStart.
  size_t start = 0;
  size_t size = 0;
  size_t bufStart = 0;
  bool copied = false;

  // Appends the units [from, to) of the line, which are contiguous, to the current token.
  auto append = [&](size_t from, size_t to) {
    if (copied) {
      buf_.append(data + from, to - from);
    } else if (size == 0) {
      start = from;
    } else if (start + size != from) {
      bufStart = buf_.size();
      buf_.append(data + start, size);
      buf_.append(data + from, to - from);
      copied = true;
    }
    size += to - from;
  };
  auto current = [&]() {
    return copied ? std::u16string_view(buf_.data() + bufStart, size)
                  : std::u16string_view(data + start, size);
  };

  size_t i = 0;
  bool splitting = true;
  while (i < len && splitting) {
    const char16_t c = data[i];
    if (IsPlainUnit(c)) {
      size_t j = i + 1;
      while (j < len && IsPlainUnit(data[j])) ++j;
      append(i, j);
      i = j;
      continue;
    }
    ++i;
    if (c == u' ' || c == u'\t') {
      if (size != 0) {
        views_[index] = current();
        if (index + 1 == static_cast<size_t>(kMaxTempTokens)) {
          // The blank would open token 400: it and everything after it are ignored.
          count_ = kMaxTempTokens;
          return;
        }
        ++index;
        size = 0;
        copied = false;
      }
    } else if (c == u'"') {
      splitting = false;
    } else if (c == u'=') {
      append(i - 1, i);
      splitting = false;
    }
    // Any other control unit is dropped.
  }
  // Once the splitting has ended the rest of the line joins the current token, blanks and quotes
  // included; control units, the tab among them, are still dropped.
  while (i < len) {
    if (data[i] < 0x20) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < len && data[j] >= 0x20) ++j;
    append(i, j);
    i = j;
  }
  views_[index] = current();
  count_ = static_cast<int>(index) + 1;
}

namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kMaxExactInteger = uint64_t{1} << 53;

// Reads the decimal digits from p up to limit into `value`, four units at a time where the
// layout allows: on a little-endian machine a word holds four units, the first in its low lane.
inline const char16_t* ReadDigits(const char16_t* p, const char16_t* limit, uint64_t& value) {
  if constexpr (std::endian::native == std::endian::little) {
    while (limit - p >= 4) {
      uint64_t word;
      std::memcpy(&word, p, sizeof word);
      const uint64_t lanes = word - 0x0030003000300030ULL;
      // A unit below '0' borrows into its lane's high bits, one above '9' carries into them.
      if (((word + 0x0046004600460046ULL) | lanes) & 0xFF80FF80FF80FF80ULL) break;
      uint64_t pairs = (lanes * 10 + (lanes >> 16)) & 0x000000FF000000FFULL;
      pairs = (pairs * 100 + (pairs >> 32)) & 0xFFFF;
      value = value * 10000 + pairs;
      p += 4;
    }
  }
  while (p != limit && *p >= u'0' && *p <= u'9') value = value * 10 + (*p++ - u'0');
  return p;
}

// As ReadDigits for bytes, eight at a time where the layout allows.
inline const char* ReadByteDigits(const char* p, const char* limit, uint64_t& value) {
  if constexpr (std::endian::native == std::endian::little) {
    while (limit - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, sizeof word);
      const uint64_t lanes = word - 0x3030303030303030ULL;
      if (((word + 0x4646464646464646ULL) | lanes) & 0x8080808080808080ULL) break;
      uint64_t v = (lanes * 10 + (lanes >> 8)) & 0x00FF00FF00FF00FFULL;
      v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
      v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFULL;
      value = value * 100000000 + v;
      p += 8;
    }
  }
  while (p != limit && *p >= '0' && *p <= '9') value = value * 10 + static_cast<uint64_t>(*p++ - '0');
  return p;
}

}  // namespace

bool PlainDecimal(std::string_view token, double& value) {
  size_t length = 0;
  return PlainDecimalAt(token, length, value) && length == token.size();
}

// The same steps as TokenReal, on bytes, up to the first byte they do not take.
bool PlainDecimalAt(std::string_view bytes, size_t& length, double& value) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  const char* const first = p;
  uint64_t digits = 0;
  const char* const limit = end - first > 19 ? first + 19 : end;
  p = ReadByteDigits(p, limit, digits);
  const char* const stop = p;
  int fractionDigits = 0;
  if (p != end && *p == '.') {
    ++p;
    const char* const fractionStart = p;
    const char* const fractionLimit = end - first > 20 ? first + 20 : end;
    if (p < fractionLimit) p = ReadByteDigits(p, fractionLimit, digits);
    fractionDigits = static_cast<int>(p - fractionStart);
  }
  length = static_cast<size_t>(p - bytes.data());
  const bool noDigits = stop == first && fractionDigits == 0;
  if (noDigits || digits > kMaxExactInteger || fractionDigits > 22) return false;
  double v = static_cast<double>(digits);
  if (fractionDigits > 0) v /= kPowersOfTen[fractionDigits];
  value = negative ? -v : v;
  return true;
}

double TokenReal(std::u16string_view token) {
  const char16_t* p = token.data();
  const char16_t* const end = p + token.size();
  const bool negative = p != end && *p == u'-';
  if (negative) ++p;
  const char16_t* const first = p;
  uint64_t digits = 0;
  // At most 19 digits fit into 64 bits; longer tokens take the general road.
  const char16_t* const limit = end - first > 19 ? first + 19 : end;
  p = ReadDigits(p, limit, digits);
  const char16_t* const stop = p;
  int fractionDigits = 0;
  if (p != end && *p == u'.') {
    ++p;
    const char16_t* const fractionStart = p;
    const char16_t* const fractionLimit =
        end - first > 20 ? first + 20 : end;  // 19 digits and the stop
    if (p < fractionLimit) p = ReadDigits(p, fractionLimit, digits);
    fractionDigits = static_cast<int>(p - fractionStart);
  }
  const bool noDigits = stop == first && fractionDigits == 0;
  if (p != end || noDigits || digits > kMaxExactInteger || fractionDigits > 22) {
    return StrToFloatZero(token);
  }
  double value = static_cast<double>(digits);
  if (fractionDigits > 0) value /= kPowersOfTen[fractionDigits];
  return negative ? -value : value;
}

}  // namespace dimline
