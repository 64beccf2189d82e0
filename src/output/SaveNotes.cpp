// Save: folder choice, the two page files with their questions, and the
// output folder handed on to Pack.
#include "output/SaveNotes.h"

#include <exception>

#include "output/NameCheck.h"
#include "platform/Path.h"
#include "platform/Replacement.h"

namespace varnock {
namespace {

void Tell(Dialogs& dialogs, const char* text, const char* caption, MessageIcon icon) {
  dialogs.ShowMessage(text, caption, MessageButtons::Ok, icon);
}

// One page file: asks before replacing, reports the replacement's outcome,
// and lets the failure of a new file go to the caller.
void SavePage(Dialogs& dialogs, const std::string& path, const std::string& shownName, const std::string& bytes) {
  if (FileExists(path)) {
    const MessageAnswer answer = dialogs.ShowMessage("File " + shownName + " already exist. Overwrite?", "Warning",
                                                     MessageButtons::YesNo, MessageIcon::Warning);
    if (answer != MessageAnswer::Yes) return;
    bool written = false;
    try {
      WriteFileAtomically(path, bytes);
      written = true;
    } catch (const std::exception&) {
      // The old file is still there, whole; the box says the rest.
    }
    if (written)
      Tell(dialogs, "File overwrited successful", "Information", MessageIcon::Information);
    else
      Tell(dialogs, "Can't create file!", "Error", MessageIcon::Error);
    return;
  }
  WriteFileAtomically(path, bytes);
}

}  // namespace

std::string BrowseForFolderPlain(Dialogs& dialogs, const std::string& startFolder) {
  return dialogs.ChooseFolder(FolderChooserStyle::Plain, kSaveFolderTitle, startFolder).value_or(std::string());
}

bool BrowseForFolderNewStyle(Dialogs& dialogs, const std::string& title, std::string& folder) {
  const std::optional<std::string> chosen = dialogs.ChooseFolder(FolderChooserStyle::NewStyle, title, folder);
  if (!chosen) return false;
  folder = *chosen;
  return true;
}

void SaveNotes(Dialogs& dialogs, int osVersionClass, const NotesPages& pages, std::string& outputFolder,
               std::string& lastSaveFolder) {
  const std::string nfoName = pages.suffix + ".nfo";
  if (!AcceptFileName(dialogs, nfoName)) return;
  if (pages.suffix.empty() && !ConfirmWarning(dialogs, std::string(kEmptySuffixNote) + " Continue?")) return;

  std::string saveFolder;
  if (osVersionClass < kNewStyleChooserClass) {
    const std::string chosen = BrowseForFolderPlain(dialogs, lastSaveFolder);
    if (chosen.empty()) return;
    saveFolder = WithoutTrailingSeparator(chosen);
  } else {
    std::string chosen = lastSaveFolder;
    if (!BrowseForFolderNewStyle(dialogs, kSaveFolderTitle, chosen)) return;
    saveFolder = WithoutTrailingSeparator(chosen);
  }
  // Either chooser opens next time where this one was confirmed.
  lastSaveFolder = FolderAsNamed(saveFolder);

  SavePage(dialogs, JoinFolderName(saveFolder, nfoName), nfoName, pages.nfo);
  SavePage(dialogs, JoinFolderName(saveFolder, kDizFileName), kDizFileName, pages.diz);

  outputFolder = JoinFolderName(saveFolder, "");
  dialogs.OpenFolder(FolderAsNamed(saveFolder));
}

}  // namespace varnock
