// Names from the record on their way to the file system.
#include "output/NameCheck.h"

#include "platform/CodePage.h"
#include "release/ReleaseFileName.h"

namespace varnock {

std::string FileSystemName(const std::string& recordBytes) { return CodePageToUtf8(CodePage::Cp1251, recordBytes); }

bool AcceptFileName(Dialogs& dialogs, const std::string& recordBytes) {
  if (IsPlainFileName(recordBytes)) return true;
  dialogs.ShowMessage(
      "Can't create file \"" + FileSystemName(recordBytes) + "\": a file name may not hold \"/\" or \"\\\".", "Error",
      MessageButtons::Ok, MessageIcon::Error);
  return false;
}

}  // namespace varnock
