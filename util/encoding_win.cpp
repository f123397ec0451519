#include <windows.h>

#include <climits>

#include "util/encoding.h"

namespace dimline {

std::optional<std::u16string> AnsiToUtf16(std::string_view bytes) {
  const UINT codePage = GetACP();
  if (codePage == CP_UTF8) return Utf8ToUtf16(bytes);
  if (bytes.empty()) return std::u16string();
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  const int inLen = static_cast<int>(bytes.size());
  const int needed =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), inLen, nullptr, 0);
  if (needed <= 0) return std::nullopt;
  std::u16string out(static_cast<size_t>(needed), u'\0');
  const int written = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), inLen,
                                          reinterpret_cast<wchar_t*>(out.data()), needed);
  if (written != needed) return std::nullopt;
  return out;
}

// No best-fit mapping: a character the code page lacks becomes '?', not a look-alike. No ANSI
// code page holds characters beyond the Basic Multilingual Plane, so a surrogate pair becomes one
// '?' (the system would write one for each half).
std::string Utf16ToAnsi(std::u16string_view text) {
  const UINT codePage = GetACP();
  if (codePage == CP_UTF8) return Utf16ToUtf8(text);
  std::u16string bmp;
  bmp.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        ++i;
      }
      bmp += u'?';
    } else {
      bmp += c;
    }
  }
  if (bmp.empty() || bmp.size() > static_cast<size_t>(INT_MAX)) return std::string();
  const auto* in = reinterpret_cast<const wchar_t*>(bmp.data());
  const int inLen = static_cast<int>(bmp.size());
  const int needed =
      WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, in, inLen, nullptr, 0, "?", nullptr);
  if (needed <= 0) return std::string();
  std::string out(static_cast<size_t>(needed), '\0');
  const int written = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, in, inLen, out.data(),
                                          needed, "?", nullptr);
  out.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return out;
}

// Without best-fit mapping, and asking whether the default character was used: a character the
// code page lacks counts as not held, not as the look-alike the system would otherwise pick.
bool AnsiCanHold(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (!(c >= 0xD800 && c <= 0xDFFF)) continue;
    const bool isPaired =
        c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (!isPaired) return false;
    ++i;
  }
  const UINT codePage = GetACP();
  if (codePage == CP_UTF8 || text.empty()) return true;
  if (text.size() > static_cast<size_t>(INT_MAX)) return false;
  BOOL usedDefault = FALSE;
  const int needed = WideCharToMultiByte(
      codePage, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t*>(text.data()),
      static_cast<int>(text.size()), nullptr, 0, nullptr, &usedDefault);
  return needed > 0 && !usedDefault;
}

}  // namespace dimline
