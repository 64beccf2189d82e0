// Which of the record's rendered fields hold typed characters that
// Windows-1251 cannot store: they reach the templates as "?".
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace varnock {

// Captions (as the pages show them, without the colon) of the fields under
// `window` whose text loses characters when encoded, in the order of the
// pages. Line breaks of the memos are not counted: they become CR LF.
QStringList FieldsWithLostCharacters(const QWidget& window);

// The note for those fields, empty when there are none:
// "Typed characters that Windows-1251 lacks became "?" in: Name {A}, Greetings {G}"
QString LostCharactersNote(const QStringList& fields);

}  // namespace varnock
