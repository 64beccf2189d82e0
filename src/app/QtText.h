// Conversions between the window's QStrings and the core's 8-bit text.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/CodePage.h"

class QTextDocument;

namespace varnock {

// Bytes shown in a code page, and typed text stored in one ("?" for a
// character the page lacks).
QString FromBytes(std::string_view bytes, CodePage page = CodePage::Cp1251);
std::string ToBytes(const QString& text, CodePage page = CodePage::Cp1251);

// Bytes of a page shown as a DOS screen shows them: control bytes and 0x7F
// as their screen glyphs (ScreenGlyph), every other byte as the page has it;
// and back, each glyph to its byte. A round trip keeps every byte but the
// line ends, which stay line ends.
QString ScreenTextFromBytes(std::string_view bytes, CodePage page);
std::string ScreenBytes(const QTextDocument& document, CodePage page);

// Multi-line text: CR LF in the core, one paragraph per line in a document.
QString MemoTextFromBytes(std::string_view bytes, CodePage page = CodePage::Cp1251);
// A document's raw text (paragraph and line separators for line ends) as
// bytes with CR LF between lines.
std::string EncodeDocumentText(const QString& text, CodePage page);

// Multi-line text of the record: UTF-8 with CR LF between lines in the
// core, one paragraph per line in a document (raw text, so no-break spaces
// stay what they are).
QString MemoTextFromUtf8(std::string_view text);
std::string MemoUtf8(const QTextDocument& document);

// UTF-8 paths and messages.
inline QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }
inline std::string ToUtf8(const QString& text) { return text.toStdString(); }

// A Qt date display format for a strftime-style short date pattern
// ("%m/%d/%Y" gives "MM/dd/yyyy"); literals are quoted.
QString QtDateFormat(std::string_view strftimePattern);

}  // namespace varnock
