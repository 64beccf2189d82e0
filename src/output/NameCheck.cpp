// Names from the record on their way to the file system.
#include "output/NameCheck.h"

#include "platform/CodePage.h"
#include "platform/Text.h"
#include "release/ReleaseFileName.h"

namespace varnock {

std::string FileSystemName(const std::string& recordBytes) { return CodePageToUtf8(CodePage::Cp1251, recordBytes); }

std::string FileNameRefusal(const std::string& recordBytes) {
  if (IsPlainFileName(recordBytes)) return {};
  const std::string start =
      "Can't create file \"" + EscapeControlCharacters(FileSystemName(recordBytes)) + "\": a file name may ";
  if (recordBytes.empty() || recordBytes == "." || recordBytes == "..") return start + "not be empty, \".\" or \"..\".";
  std::string forbidden;
  for (const char c : kForbiddenFileNameCharacters) (forbidden += c) += ' ';
  return start + "not hold " + forbidden + "or a control character.";
}

bool AcceptFileName(Dialogs& dialogs, const std::string& recordBytes) {
  const std::string refusal = FileNameRefusal(recordBytes);
  if (refusal.empty()) return true;
  dialogs.ShowMessage(refusal, "Error", MessageButtons::Ok, MessageIcon::Error);
  return false;
}

}  // namespace varnock
