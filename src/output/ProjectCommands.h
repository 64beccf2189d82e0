// Save Project and Open Project: the project dialogs around the project file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "output/Dialogs.h"
#include "platform/ShortDate.h"
#include "release/ReleaseInfo.h"

namespace varnock {

inline constexpr const char* kProjectExtension = ".vkp";
inline constexpr const char* kProjectFilter = "Varnock Project (*.vkp);;All files (*)";

// The two dialogs as a session keeps them: the filter, the start folder
// fixed at start, the default suffix "vkp" for saving only.
FileDialogRequest SaveProjectDialog(const std::string& startFolder);
FileDialogRequest OpenProjectDialog(const std::string& startFolder);

// "Save Project": `saveDlg` offers the application name (as a file system
// name); on OK every entry of `record` is written in table order, into the
// chosen name with ".vkp" appended unless it already ends so (a name such as
// "App 2.0" has a dot but no project extension). Cancel
// writes nothing. Throws FileError "Unable to write to <path>" at the first
// entry that cannot be written, the multi-line ones included; the file is
// then complete up to the entry before.
// The chosen name as the project file is written: ".vkp" appended unless the
// name ends in it already (compared without regard to case of A..Z).
std::string ProjectFileName(const std::string& chosen);

// Save Project: the project keeps every character typed (SaveProject
// chooses the file's encoding), so nothing is asked before the chooser.
// False when the chooser was cancelled.
bool SaveProjectThroughDialog(Dialogs& dialogs, FileDialogRequest& saveDlg, const TReleaseInfo& record);

// "Open Project": `openDlg` offers the file chosen last and remembers the
// one chosen now. nullopt on cancel; otherwise the record read from the
// file, every missing entry at its default and a bad date as `today`.
// A file without a [Release Information] section (missing, unreadable or
// not a project) is refused with an "Error" box naming it, and nullopt
// leaves the record as it was. Never throws.
std::optional<TReleaseInfo> OpenProjectThroughDialog(Dialogs& dialogs, FileDialogRequest& openDlg, const Date& today);

}  // namespace varnock
