// Finding typed text that the record's code page cannot hold.
#include "app/LostCharacters.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QWidget>

#include "platform/CodePage.h"
#include "render/Render.h"

namespace varnock {
namespace {

struct Field {
  const char* objectName;
  const char* caption;
  bool convertedForCp866 = true;  // the release size is written as typed
  bool rendered = true;           // the naming fields never reach a template
};

// The record's typed fields in the order the project file holds them (the
// date is no typed text). The templates take text from all but the release
// file name, its type and the suffix, which only name files.
constexpr Field kTypedFields[] = {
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
    {"cbReleaseSize", "Release size {Z}", false},
    {"cbSuffix", "Suffix", false, false},
    {"edFileName", "Release filename", false, false},
    {"edFileNameType", "Release filename type", false, false},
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

bool LosesToCp866(const QString& text) {
  for (const QChar c : text) {
    const char byte = UnicodeToByte(CodePage::Cp1251, c.unicode(), '\x7F');
    if (byte != '\x7F' && Cp1251ToCp866[static_cast<unsigned char>(byte)] == 0x7F) return true;
  }
  return false;
}

}  // namespace

QStringList FieldsLosingToCp866(const QWidget& window) {
  QStringList fields;
  for (const Field& field : kTypedFields)
    if (field.rendered && field.convertedForCp866 && LosesToCp866(TextOf(window, field.objectName)))
      fields.append(QString::fromLatin1(field.caption));
  return fields;
}

QStringList FieldsWithLostCharacters(const QWidget& window) {
  QStringList fields;
  for (const Field& field : kTypedFields)
    if (field.rendered && LosesCharacters(TextOf(window, field.objectName)))
      fields.append(QString::fromLatin1(field.caption));
  return fields;
}

std::vector<std::string> ProjectFieldsWithLostCharacters(const QWidget& window) {
  std::vector<std::string> fields;
  for (const Field& field : kTypedFields)
    if (LosesCharacters(TextOf(window, field.objectName))) fields.emplace_back(field.caption);
  return fields;
}

QString LostCharactersNote(const QStringList& fields, const QStringList& cp866Fields) {
  QStringList notes;
  if (!fields.isEmpty())
    notes.append(QStringLiteral("Typed characters that Windows-1251 lacks became \"?\" in: ") +
                 fields.join(QStringLiteral(", ")));
  if (!cp866Fields.isEmpty())
    notes.append(QStringLiteral("Characters that CP866 lacks became \"\u2302\" (byte 0x7F) in: ") +
                 cp866Fields.join(QStringLiteral(", ")));
  return notes.join(QStringLiteral(". "));
}

}  // namespace varnock
