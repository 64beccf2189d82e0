// The project dialogs and the project file behind them.
#include "output/ProjectCommands.h"

#include "output/NameCheck.h"
#include "release/ProjectFile.h"

namespace varnock {

FileDialogRequest SaveProjectDialog(const std::string& startFolder) {
  return {"SaveDlg", "Save project", startFolder, kProjectFilter, "vkp", ""};
}

FileDialogRequest OpenProjectDialog(const std::string& startFolder) {
  return {"OpenDlg", "Open project", startFolder, kProjectFilter, "", ""};
}

void SaveProjectThroughDialog(Dialogs& dialogs, FileDialogRequest& saveDlg, const TReleaseInfo& record) {
  saveDlg.fileName = FileSystemName(record.edAppName);
  const std::optional<std::string> path = dialogs.ChooseSaveFile(saveDlg);
  if (!path) return;
  SaveProject(*path, record);
}

std::optional<TReleaseInfo> OpenProjectThroughDialog(Dialogs& dialogs, FileDialogRequest& openDlg, const Date& today) {
  const std::optional<std::string> path = dialogs.ChooseOpenFile(openDlg);
  if (!path) return std::nullopt;
  openDlg.fileName = *path;
  return LoadProject(*path, today);
}

}  // namespace varnock
