// What Team Info & Options holds besides the character in place of spaces
// (which the session takes when its box is left): a window hands the
// session all of it as one value.
#pragma once

#include "release/ReleaseInfo.h"

namespace varnock {

struct ReleaseOptions {
  // 0 Windows-1251, 1 the DOS charset (a window with none chosen says -1).
  int charsetItem = 1;
  varnock::DosPage dosPage = varnock::DosPage::Cp866;
  bool lowerCase = false;
  bool utf8ArchiveNames = false;
  bool writeSfv = false;
  bool operator==(const ReleaseOptions&) const = default;
};

// The page the previews show their bytes in: the page the notes are written
// in for the charset and DOS page chosen. A window follows every change of
// either at once, so that the previews never show bytes through a page the
// options no longer name.
inline CodePage PreviewCodePageOf(const ReleaseOptions& options) {
  return NotesCodePage(CharsetFromItem(options.charsetItem, options.dosPage));
}

}  // namespace varnock
