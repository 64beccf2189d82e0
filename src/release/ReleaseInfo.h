// The release record as a plain value, and the options that shape output.
#pragma once

#include <string>

#include "platform/CodePage.h"
#include "platform/ShortDate.h"

namespace varnock {

// One member per field, named after the control that edits it (the table of
// fields is release/ReleaseFields.h). Texts are UTF-8, as the user typed
// them, whatever page they are written in later; multi-line fields hold
// their whole text with lines separated by CR LF.
struct TReleaseInfo {
  std::string edAppName;
  std::string edCopyright;
  std::string edURL;
  std::string cbTeamName;
  std::string cbSupplied;
  std::string cbCracked;
  std::string cbPackaged;
  std::string cbReleaseType;
  std::string cbProtection;
  std::string cbOS;
  Date dtReleaseDate;
  std::string cbReleaseSize;
  std::string edFileName;
  std::string edFileNameType;
  std::string cbSuffix;
  std::string memDesc;
  std::string memInstall;
  std::string memTeamInfo;
  std::string memGreets;

  bool operator==(const TReleaseInfo&) const = default;
};

// The page the DOS charset writes in: CP866 unless the user picks CP437.
enum class DosPage { Cp866, Cp437 };

// Item 0 of the charset radio group is Windows-1251; item 1 or no item is
// the DOS charset, in the DOS page chosen.
enum class Charset { Cp1251, Cp866, Cp437 };
inline Charset CharsetFromItem(int item, DosPage dosPage = DosPage::Cp866) {
  if (item == 0) return Charset::Cp1251;
  return dosPage == DosPage::Cp437 ? Charset::Cp437 : Charset::Cp866;
}
// The page whose characters the notes of `charset` show: their bytes mean
// these characters in the previews and the pictures.
inline CodePage NotesCodePage(Charset charset) {
  switch (charset) {
    case Charset::Cp1251: return CodePage::Cp1251;
    case Charset::Cp437: return CodePage::Cp437;
    case Charset::Cp866: break;
  }
  return CodePage::Cp866;
}
// A stored item number clamped to the two items: 0, 1, or -1 for none.
inline int ClampCharsetItem(int item) { return item >= 1 ? 1 : (item == 0 ? 0 : -1); }

}  // namespace varnock
