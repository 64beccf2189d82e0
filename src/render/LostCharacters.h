// Which fields hold characters that the page they are written in lacks:
// what the conversion of each value (PageBytes) turns into "?" or 0x7F.
#pragma once

#include <string>
#include <vector>

#include "release/ReleaseInfo.h"

namespace varnock {

// Captions of the fields, in table order.
struct LostCharacterFields {
  // Characters that Windows-1251 lacks: they became "?" (Windows-1251 and
  // CP866 pass through it).
  std::vector<std::string> cp1251;
  // Characters that the DOS page lacks (for CP866, those Windows-1251
  // holds): they became 0x7F (fields written in the DOS page only).
  std::vector<std::string> dos;
  // "CP866" or "CP437", as the note names it.
  std::string dosPageName = "CP866";
  bool Empty() const { return cp1251.empty() && dos.empty(); }
};

// The fields of the notes (those a template takes) that lose characters
// when written in `charset`. A "?" typed as such is no loss.
LostCharacterFields FieldsLosingCharacters(const TReleaseInfo& record, Charset charset);

// "Typed characters that Windows-1251 lacks became "?" in: <captions>" and
// "Characters that CP866 lacks became "⌂" (byte 0x7F) in: <captions>" (or
// CP437),
// joined by ". "; empty when nothing was lost.
std::string LostCharactersNote(const LostCharacterFields& fields);

}  // namespace varnock
