// Slicing and classifying UTF-16 text. Lengths and positions count UTF-16 units from 0;
// "not found" is -1.
#pragma once

#include <string>
#include <string_view>

namespace dimline {

// The code point of one unit of a text: a UTF-16 unit, or a byte of a text of bytes below 0x80,
// which reads as the code point of the same value.
inline char16_t UnitOf(char16_t c) { return c; }
inline char16_t UnitOf(char c) { return static_cast<unsigned char>(c); }

int TextLen(std::u16string_view text);
// The one unit at `pos`; the caller keeps 0 <= pos < TextLen(text).
std::u16string CharAt(std::u16string_view text, int pos);
// Position of the first occurrence of `needle` in `haystack`; -1 when either is empty.
int FindStr(std::u16string_view needle, std::u16string_view haystack);
// From `pos` to the end; a negative position counts as 0.
std::u16string TailFrom(std::u16string_view text, int pos);
// Up to `count` units from `pos`; a negative position counts as 0.
std::u16string SubStr(std::u16string_view text, int pos, int count);
// The text without U+3000 and without units at or below U+0020.
std::u16string StripBlanks(std::u16string_view text);
// Whether StripBlanks leaves nothing of the text, found without building what it leaves.
bool IsAllBlanks(std::u16string_view text);

// U+0020..U+007E or U+FF61..U+FF9F, compared as whole text.
bool IsHalfWidthChar(std::u16string_view ch);
bool IsHalfWidthUnit(char16_t unit);
// 1 high surrogate, 2 low surrogate, 0 otherwise (first unit of a non-empty text).
int SurrogateKind(std::u16string_view ch);
int SurrogateKindOf(char16_t unit);

// Whether the unit is a control character (U+0000 to U+001F, U+007F), which could break a line of
// a file or be taken for something else by the line's reader.
inline bool IsControlUnit(char16_t unit) { return unit < 0x20 || unit == 0x7F; }
// Whether the text holds a control character.
bool HasControlCharacter(std::u16string_view text);
// Turns every control character into a blank, so that the text stays one line of a file.
void BlankControlCharacters(std::u16string& line);

// Half-width ASCII and katakana (voiced pairs included) turned into their full-width forms.
std::u16string ToFullWidth(std::u16string_view text);

}  // namespace dimline
