// Conversions between UTF-16 and the byte encodings at the program's edges.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dimline {

// Strict UTF-8 decoding; nullopt on any invalid or truncated sequence.
std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes);
// Unpaired surrogates are written as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// The same bytes written at `out`, which has room for kMaxUtf8PerUnit bytes for every unit of the
// text; returns their end.
constexpr size_t kMaxUtf8PerUnit = 3;
char* WriteUtf8(char* out, std::u16string_view text);

// The system's ANSI code page: GetACP() on Windows, CP932 elsewhere. Decoding fails on bytes the
// code page rejects; encoding replaces characters it cannot hold with '?'. A refusal of memory,
// the converter's included, is thrown as std::bad_alloc and never taken for bytes it rejects.
std::optional<std::u16string> AnsiToUtf16(std::string_view bytes);
std::string Utf16ToAnsi(std::u16string_view text);
// Whether the ANSI code page holds every character of the text as itself: no character would
// become '?' or a look-alike. Unpaired surrogates are never held.
bool AnsiCanHold(std::u16string_view text);
// Whether the ANSI code page reads and writes every character below 0x80 as the byte of the same
// value, so that such text needs neither a check nor a conversion in either direction.
bool AnsiKeepsAscii();

}  // namespace dimline
