// Which of the record's rendered fields hold typed characters that the
// output code page cannot hold: Windows-1251 stores them as "?", and on the
// CP866 path the converted fields turn what CP866 lacks into byte 0x7F.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QWidget;

namespace varnock {

// Captions (as the pages show them, without the colon) of the fields under
// `window` whose text loses characters when encoded, in the order of the
// pages. Line breaks of the memos are not counted: they become CR LF.
QStringList FieldsWithLostCharacters(const QWidget& window);

// The same for every typed field a project file keeps, in the order it keeps
// them: the rendered ones and "Suffix", "Release filename" and "Release
// filename type" after "Release size {Z}".
std::vector<std::string> ProjectFieldsWithLostCharacters(const QWidget& window);

// Captions of the fields whose text the CP866 path converts and whose
// Windows-1251 characters CP866 lacks ("\u00AB", "\u2014", the euro sign...).
QStringList FieldsLosingToCp866(const QWidget& window);

// The note for those fields, empty when there are none:
// "Typed characters that Windows-1251 lacks became "?" in: Name {A}, Greetings {G}",
// followed on the CP866 path by "Characters that CP866 lacks became "\u2302"
// (byte 0x7F) in: Release iNFO {N}".
QString LostCharactersNote(const QStringList& fields, const QStringList& cp866Fields = {});

}  // namespace varnock
