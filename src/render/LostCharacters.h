// Which fields hold characters that the page they are written in lacks:
// what the conversion of each value (PageBytes) turns into "?" or 0x7F.
#pragma once

#include <string>
#include <vector>

#include "release/ReleaseInfo.h"

namespace varnock {

// Captions of the fields, in table order.
struct LostCharacterFields {
  // Characters that Windows-1251 lacks: they became "?" (both pages pass
  // through it).
  std::vector<std::string> cp1251;
  // Characters that Windows-1251 holds but CP866 lacks: they became 0x7F in
  // the DOS page (fields written in it only).
  std::vector<std::string> cp866;
  bool Empty() const { return cp1251.empty() && cp866.empty(); }
};

// The fields of the notes (those a template takes) that lose characters
// when written in `charset`. A "?" typed as such is no loss.
LostCharacterFields FieldsLosingCharacters(const TReleaseInfo& record, Charset charset);

// The fields of a project file (every text field) whose characters
// Windows-1251 lacks.
std::vector<std::string> ProjectFieldsLosingCharacters(const TReleaseInfo& record);

// "Typed characters that Windows-1251 lacks became "?" in: <captions>" and
// "Characters that CP866 lacks became "⌂" (byte 0x7F) in: <captions>",
// joined by ". "; empty when nothing was lost.
std::string LostCharactersNote(const LostCharacterFields& fields);

}  // namespace varnock
