// QString <-> 8-bit text through the build's exact code page tables.
#include "app/QtText.h"

#include <QTextDocument>

namespace varnock {

// Decodes through MemoTextFromBytes, so CR LF and lone CR are already single line ends. Then each
// other character below 0x80 takes its ScreenGlyph when that is nonzero; a zero keeps the decoded
// character.
QString ScreenTextFromBytes(std::string_view bytes, CodePage page) {
  QString text = MemoTextFromBytes(bytes, page);
  for (QChar& c : text) {
    // Line ends are what separates the document's lines.
    if (c.unicode() == u'\n') continue;
    if (c.unicode() < 0x80) {
      if (const char16_t glyph = ScreenGlyph(page, static_cast<unsigned char>(c.unicode()))) c = QChar(glyph);
    }
  }
  return text;
}

// Each character with a nonzero ScreenGlyphByte goes back to that byte before encoding.
// EncodeDocumentText then turns paragraph and line separators into CR LF.
std::string ScreenBytes(const QTextDocument& document, CodePage page) {
  QString text = document.toRawText();
  // A shown glyph means its control byte, which both pages keep as ASCII.
  for (QChar& c : text)
    if (const unsigned char byte = ScreenGlyphByte(page, c.unicode())) c = QChar(static_cast<char16_t>(byte));
  return EncodeDocumentText(text, page);
}

QString FromBytes(std::string_view bytes, CodePage page) {
  // The decoded UTF-16 is copied by its length, so NUL bytes in the input stay in the QString.
  std::u16string text = DecodeBytes(page, bytes);
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToBytes(const QString& text, CodePage page) {
  // QString's own UTF-16 buffer is read in place as char16_t code units, so a surrogate pair
  // reaches EncodeUtf16 as two units.
  return EncodeUtf16(
      page, std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}

QString MemoTextFromBytes(std::string_view bytes, CodePage page) {
  QString text = FromBytes(bytes, page);
  // CR LF must go first: replacing lone CR first would make "a\r\nb" into "a\n\nb", two line ends
  // instead of one.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar(u'\r'), QChar(u'\n'));
  return text;
}

QString MemoTextFromUtf8(std::string_view text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QChar(u'\r'), QChar(u'\n'));
  return shown;
}

namespace {

// A document's raw text with CR LF for its paragraph and line separators.
QString WithCrLf(const QString& text) {
  QString withBreaks;
  // Each separator grows to two characters, so this reserves room for about one line break per 16
  // characters.
  withBreaks.reserve(text.size() + text.size() / 16);
  for (const QChar c : text) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
      withBreaks += QStringLiteral("\r\n");
    else
      withBreaks += c;
  }
  return withBreaks;
}

}  // namespace

std::string MemoUtf8(const QTextDocument& document) { return WithCrLf(document.toRawText()).toStdString(); }

std::string EncodeDocumentText(const QString& text, CodePage page) { return ToBytes(WithCrLf(text), page); }

// Plain characters gather in `literal` and are wrapped in single quotes before each field.
// "%d.%m.%Y" gives "dd'.'MM'.'yyyy".
QString QtDateFormat(std::string_view pattern) {
  QString result;
  QString literal;
  auto flushLiteral = [&] {
    if (!literal.isEmpty()) {
      result += QLatin1Char('\'') + literal + QLatin1Char('\'');
      literal.clear();
    }
  };
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A '%' as the last character has no code after it, so it is kept as plain text.
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      if (pattern[i] == '\'') {
        flushLiteral();
        // The pending literal is flushed first, so the doubled quote, Qt's escaped quote, stands
        // outside any quoted run.
        result += QStringLiteral("''");
      } else {
        literal += QLatin1Char(pattern[i]);
      }
      continue;
    }
    const char code = pattern[++i];
    QString field;
    switch (code) {
      case 'd': field = QStringLiteral("dd"); break;
      case 'e': field = QStringLiteral("d"); break;
      case 'm': field = QStringLiteral("MM"); break;
      case 'Y': field = QStringLiteral("yyyy"); break;
      case 'y': field = QStringLiteral("yy"); break;
      case 'b':
      case 'h': field = QStringLiteral("MMM"); break;
      case 'B': field = QStringLiteral("MMMM"); break;
      case 'F': field = QStringLiteral("yyyy-MM-dd"); break;
      case 'D': field = QStringLiteral("MM/dd/yy"); break;
      // "%%" gives one literal percent, and an unknown code is kept as "%" plus its letter.
      case '%': literal += QLatin1Char('%'); continue;
      default:
        literal += QLatin1Char('%');
        literal += QLatin1Char(code);
        continue;
    }
    flushLiteral();
    result += field;
  }
  flushLiteral();
  return result;
}

}  // namespace varnock
