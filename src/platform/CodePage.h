// The 8-bit code pages of this build (Windows-1251 as the ANSI page, CP866
// as the OEM page, CP437 as the other DOS page notes may be drawn in) and
// conversions to and from Unicode.
#pragma once

#include <string>
#include <string_view>

namespace varnock {

enum class CodePage { Cp1251, Cp866, Cp437 };

// Unicode of one byte; exact for all 256 bytes (1251's unassigned 0x98 is U+0098).
char16_t ByteToUnicode(CodePage page, unsigned char byte);

// The byte for a UTF-16 code unit, or `fallback` when the page lacks it.
char UnicodeToByte(CodePage page, char16_t unit, char fallback = '?');

// What a DOS text screen shows for the control bytes 0x01..0x1F and for 0x7F
// ("\u263A" for 0x01, "\u2302" for 0x7F): previews and pictures show them so,
// while the bytes stay as they are. Where `page` holds that glyph itself
// (Windows-1251's bullet, section and pilcrow signs), the control picture
// U+2400 + byte stands in, so that every shown character means one byte.
// 0 for every other byte.
char16_t ScreenGlyph(CodePage page, unsigned char byte);
// The control byte or 0x7F that shows as `unit` in `page`, or 0 when none does.
unsigned char ScreenGlyphByte(CodePage page, char16_t unit);
// The character a DOS text screen shows for `byte`: its ScreenGlyph where it
// has one, else the page's own character (U+0000 for NUL).
char16_t ScreenCharacter(CodePage page, unsigned char byte);
// Text as a DOS screen shows it back to its bytes: each ScreenGlyph its
// control byte, every other character the page's byte for it, or `fallback`
// where the page lacks it.
std::string EncodeScreenText(CodePage page, std::u16string_view text, char fallback = '?');

// Whole strings: bytes <-> UTF-16.
std::u16string DecodeBytes(CodePage page, std::string_view bytes);
std::string EncodeUtf16(CodePage page, std::u16string_view text, char fallback = '?');

// UTF-8 (as file names arrive on POSIX) to a code page, character by
// character; a character the page lacks or a byte that is not valid UTF-8
// becomes `fallback`.
std::string Utf8ToCodePage(CodePage page, std::string_view utf8, char fallback);

// True when every byte belongs to a well-formed UTF-8 sequence (no overlong
// forms, no surrogates); file names on POSIX need not be.
bool IsUtf8(std::string_view text);

// `text` with every byte that belongs to no well-formed UTF-8 sequence
// replaced by `fallback`; well-formed sequences stay byte for byte.
std::string WellFormedUtf8(std::string_view text, char fallback);

// The first character of UTF-8 text, whole (empty for empty text; a byte
// that begins no well-formed sequence is a character of its own).
std::string FirstUtf8Character(std::string_view utf8);

// UTF-16 to UTF-8 and back, for files that announce either: a lone
// surrogate (or a malformed UTF-8 sequence) becomes `fallback`.
std::string Utf16ToUtf8(std::u16string_view text, char fallback);
std::u16string Utf8ToUtf16(std::string_view utf8, char16_t fallback);

// Code page bytes to UTF-8, for messages and file names shown to the user.
std::string CodePageToUtf8(CodePage page, std::string_view bytes);

// UTF-8 text with the letters that Windows folds in file names turned to
// small ones, as far as the pages here and Latin-1 hold them: A..Z, the
// letters of Latin-1 (not the sign ×), and the Cyrillic letters of both
// pages (Ё, Є, Ї, Ў, І, Ґ and the others). Two names that would be one
// file to Windows fold to the same text. Every other character, and every
// byte that belongs to no well-formed UTF-8 sequence, stays as it is.
std::string FoldLetterCase(std::string_view utf8);

}  // namespace varnock
