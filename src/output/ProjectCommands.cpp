// The project dialogs and the project file behind them.
#include "output/ProjectCommands.h"

#include "output/NameCheck.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "release/ProjectFile.h"

namespace varnock {

FileDialogRequest SaveProjectDialog(const std::string& startFolder) {
  return {"SaveDlg", "Save project", startFolder, kProjectFilter, "vkp", ""};
}

FileDialogRequest OpenProjectDialog(const std::string& startFolder) {
  return {"OpenDlg", "Open project", startFolder, kProjectFilter, "", ""};
}

std::string ProjectFileName(const std::string& chosen) {
  const std::string_view extension = kProjectExtension;
  // The length test keeps substr in range: "ab" is shorter than ".vkp" and goes straight to the
  // append. "App 2.0" becomes "App 2.0.vkp", while "a.VKP" is kept as it is because the comparison
  // ignores case.
  if (chosen.size() >= extension.size() &&
      EqualsNoCase(std::string_view(chosen).substr(chosen.size() - extension.size()), extension))
    return chosen;
  return chosen + kProjectExtension;
}

bool SaveProjectThroughDialog(Dialogs& dialogs, FileDialogRequest& saveDlg, const TReleaseInfo& record) {
  // The chooser starts from the record's application name on every save, whatever name the dialog
  // held before.
  saveDlg.fileName = record.edAppName;
  const std::optional<std::string> path = dialogs.ChooseSaveFile(saveDlg);
  if (!path) return false;
  SaveProject(ProjectFileName(*path), record);
  return true;
}

std::optional<TReleaseInfo> OpenProjectThroughDialog(Dialogs& dialogs, FileDialogRequest& openDlg, const Date& today) {
  const std::optional<std::string> path = dialogs.ChooseOpenFile(openDlg);
  if (!path) return std::nullopt;
  // The path is remembered before the checks, so a refused file is still offered the next time.
  openDlg.fileName = *path;
  // Past the size any INI file is read to, a project would read as no
  // project at all: the size is the reason to give.
  std::string tooLarge = ProjectTooLarge(*path);
  if (!tooLarge.empty() || !IsProjectFile(*path)) {
    const std::string shown = EscapeControlCharacters(*path);
    // The reasons take precedence in this order: the size reason first, then "not a project" for a
    // file that exists, and "does not exist" for one that does not.
    const std::string text = !tooLarge.empty() ? std::move(tooLarge)
                             : FileExists(*path)
                                 ? "File \"" + shown + "\" is not a project: it has no [Release Information] section."
                                 : "File \"" + shown + "\" does not exist.";
    dialogs.ShowMessage(text + " Nothing was changed.", "Error", MessageButtons::Ok, MessageIcon::Error);
    return std::nullopt;
  }
  return LoadProject(*path, today);
}

}  // namespace varnock
