#include "util/encoding.h"

#include <cstdint>

namespace dimline {

namespace {

// Reads UTF-8 into `out`. The strict reading rejects overlong forms, encoded surrogates, values
// above U+10FFFF and cut-off sequences, so that a file in another encoding is never taken for
// UTF-8 by accident. The reading of the program's own bytes (kOwnBytes) takes a surrogate's three
// bytes as that unit, and a byte that starts no sequence that fits as the unit of its own value.
template <bool kOwnBytes>
bool ReadUtf8Of(std::string_view bytes, std::u16string& out) {
  // Never more units than bytes; written through a pointer because files can be large.
  out.assign(bytes.size(), u'\0');
  char16_t* w = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b0 = p[i];
    if (b0 < 0x80) {
      *w++ = static_cast<char16_t>(b0);
      ++i;
      continue;
    }
    int extra = -1;
    uint32_t cp = 0;
    uint32_t minimum = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      extra = 1;
      cp = b0 & 0x1Fu;
      minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      extra = 2;
      cp = b0 & 0x0Fu;
      minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      extra = 3;
      cp = b0 & 0x07u;
      minimum = 0x10000;
    }
    bool whole = extra >= 0 && n - i > static_cast<size_t>(extra);
    for (int k = 1; whole && k <= extra; ++k) {
      const unsigned char b = p[i + static_cast<size_t>(k)];
      whole = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    whole = whole && cp >= minimum && cp <= 0x10FFFF && (kOwnBytes || cp < 0xD800 || cp > 0xDFFF);
    if (!whole) {
      if constexpr (!kOwnBytes) return false;
      *w++ = static_cast<char16_t>(b0);
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *w++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *w++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *w++ = static_cast<char16_t>(cp);
    }
    i += static_cast<size_t>(extra) + 1;
  }
  out.resize(static_cast<size_t>(w - out.data()));
  return true;
}

}  // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  if (!ReadUtf8Of<false>(bytes, out)) return std::nullopt;
  return out;
}

std::u16string ReadUtf8KeepingSurrogates(std::string_view bytes) {
  std::u16string out;
  ReadUtf8Of<true>(bytes, out);
  return out;
}

namespace {

// A surrogate pair, two units, becomes four bytes; every other unit at most three.
template <bool kKeepSurrogates>
char* WriteUtf8Of(char* out, std::u16string_view text) {
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t cp = text[i];
    if (cp < 0x80) {
      *out++ = static_cast<char>(cp);
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    } else if (!kKeepSurrogates && cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x800) {
      *out++ = static_cast<char>(0xC0 | (cp >> 6));
      *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *out++ = static_cast<char>(0xE0 | (cp >> 12));
      *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *out++ = static_cast<char>(0xF0 | (cp >> 18));
      *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace

char* WriteUtf8(char* out, std::u16string_view text) { return WriteUtf8Of<false>(out, text); }

char* WriteUtf8KeepingSurrogates(char* out, std::u16string_view text) {
  return WriteUtf8Of<true>(out, text);
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out(text.size() * kMaxUtf8PerUnit, '\0');
  out.resize(static_cast<size_t>(WriteUtf8(out.data(), text) - out.data()));
  return out;
}

bool AnsiKeepsAscii() {
  static const bool keeps = [] {
    std::string bytes;
    std::u16string text;
    for (char16_t c = 1; c < 0x80; ++c) {
      bytes += static_cast<char>(c);
      text += c;
    }
    return AnsiToUtf16(bytes) == text && Utf16ToAnsi(text) == bytes;
  }();
  return keeps;
}

}  // namespace dimline
