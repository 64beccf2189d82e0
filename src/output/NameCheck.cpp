// Names from the record on their way to the file system.
#include "output/NameCheck.h"

#include "platform/Text.h"
#include "release/ReleaseFileName.h"

namespace varnock {

std::string FileNameRefusal(const std::string& name) {
  if (IsPlainFileName(name)) return {};
  const std::string start = "Can't create file \"" + EscapeControlCharacters(name) + "\": a file name may ";
  // These three names get their own wording and are checked first; every other refused name gets
  // the list of forbidden characters.
  if (name.empty() || name == "." || name == "..") return start + "not be empty, \".\" or \"..\".";
  std::string forbidden;
  for (const char c : kForbiddenFileNameCharacters) (forbidden += c) += ' ';
  return start + "not hold " + forbidden + "or a control character.";
}

bool AcceptFileName(Dialogs& dialogs, const std::string& name) {
  const std::string refusal = FileNameRefusal(name);
  if (refusal.empty()) return true;
  // ShowMessage is modal, so false is returned only after the user has dismissed the box.
  dialogs.ShowMessage(refusal, "Error", MessageButtons::Ok, MessageIcon::Error);
  return false;
}

}  // namespace varnock
