// An 8-bit text file (an NFO, a DIZ, notes) made ready for an editor that
// speaks UTF-8 and for a web page: each byte the character a DOS text screen
// shows for it, as the previews and the pictures show it.
#pragma once

#include <string>
#include <string_view>

#include "platform/CodePage.h"

namespace varnock {

enum class TextExport { Utf8, Html };

// The text as UTF-8 without a byte-order mark, one character per byte: the
// character `page` gives the byte, and for the control bytes 0x01..0x1F and
// 0x7F the glyph a DOS screen draws (ScreenGlyph), except TAB, CR and LF,
// which stay as they are (a lone CR or LF too). NUL stays U+0000, and
// nothing ends the text: 0x1A and what follows it are converted like any
// other byte. No two bytes give one character, so the text converts back
// to the same bytes.
std::string ScreenTextUtf8(std::string_view bytes, CodePage page);

// A web page of the text as the picture shows it (TextFileLines: up to the
// first 0x1A, lines split at CR LF, a lone CR or a lone LF), its characters
// those of ScreenTextUtf8 (NUL, which a page cannot hold, a space), in a
// <pre> silver on black whose line height is the font size, so that box and
// block art joins from row to row. Text beginning "http://", "https://" or
// "www." (with "http://" put before it) is a link. Every "<", ">", "&" and
// quote is escaped, in text and links alike. `title` (UTF-8; control
// characters are shown as "\xNN") names the page. The page is whole in
// itself: no font, style sheet, script or picture is loaded from anywhere.
std::string ScreenTextHtml(std::string_view bytes, CodePage page, std::string_view title);

// ScreenTextUtf8 or ScreenTextHtml; `title` serves only the page.
std::string ExportText(TextExport format, std::string_view bytes, CodePage page, std::string_view title);

// The extension of a file of the format, without its dot: "txt" or "html".
const char* ExportSuffix(TextExport format);

}  // namespace varnock
