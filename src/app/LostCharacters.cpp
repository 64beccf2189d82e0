// Finding typed text that the record's code page cannot hold.
#include "app/LostCharacters.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QWidget>

#include "platform/CodePage.h"

namespace varnock {
namespace {

struct Field {
  const char* objectName;
  const char* caption;
};

// The fields the templates take text from; the release file name, its type
// and the suffix only name files, and the date is no typed text.
constexpr Field kRenderedFields[] = {
    {"edAppName", "Name {A}"},
    {"edCopyright", "Copyright {Y}"},
    {"edURL", "URL {U}"},
    {"cbTeamName", "Team Name {T}"},
    {"cbSupplied", "Supplied by {S}"},
    {"cbCracked", "Cracked by {C}"},
    {"cbPackaged", "Packaged by {P}"},
    {"cbReleaseType", "Release type {R}"},
    {"cbProtection", "Protection {E}"},
    {"cbOS", "Operating system {O}"},
    {"cbReleaseSize", "Release size {Z}"},
    {"memDesc", "Release iNFO {N}"},
    {"memInstall", "Installation {I}"},
    {"memTeamInfo", "TeaM info {M}"},
    {"memGreets", "Greetings {G}"},
};

QString TextOf(const QWidget& window, const char* objectName) {
  const QString name = QString::fromLatin1(objectName);
  if (const auto* edit = window.findChild<QLineEdit*>(name)) return edit->text();
  if (const auto* combo = window.findChild<QComboBox*>(name)) return combo->currentText();
  // The raw text, as the record reads it: no-break spaces stay what they are.
  if (const auto* memo = window.findChild<QPlainTextEdit*>(name)) return memo->document()->toRawText();
  return {};
}

bool LosesCharacters(const QString& text) {
  for (const QChar c : text) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('?')) continue;
    if (UnicodeToByte(CodePage::Cp1251, c.unicode(), '?') == '?') return true;
  }
  return false;
}

}  // namespace

QStringList FieldsWithLostCharacters(const QWidget& window) {
  QStringList fields;
  for (const Field& field : kRenderedFields)
    if (LosesCharacters(TextOf(window, field.objectName))) fields.append(QString::fromLatin1(field.caption));
  return fields;
}

QString LostCharactersNote(const QStringList& fields) {
  if (fields.isEmpty()) return {};
  return QStringLiteral("Typed characters that Windows-1251 lacks became \"?\" in: ") +
         fields.join(QStringLiteral(", "));
}

}  // namespace varnock
