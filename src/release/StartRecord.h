// Working paths beside the executable, pick lists, installation notes and
// the record as start-up fills them.
#pragma once

#include <string>

#include "platform/ProgramFolders.h"
#include "platform/ShortDate.h"
#include "platform/Text.h"
#include "release/ReleaseInfo.h"

namespace varnock {

// Every path the program reads its shipped files from and starts its
// choosers in.
struct WorkingPaths {
  std::string exeFolder;
  std::string teamNames, members, releaseTypes, releaseSizes, protections, operatingSystems, suffixes;
  std::string installation, teamInfo, greetings;
  std::string defaultDiz, defaultNfo;
  std::string lastSaveFolder, outputFolder;  // "Output/" with a trailing separator
  std::string openNfoFolder, openDizFolder;  // without a trailing separator
};
// Each Data file and default template from the user's own folder when it
// has that file, else as shipped; the output folders as `folders` says.
WorkingPaths BuildWorkingPaths(const ProgramFolders& folders);
// The portable folder's paths, all beside the executable.
WorkingPaths BuildWorkingPaths(const std::string& exeFolder);

// Start folder of the project dialogs: the projects folder if it exists,
// else the shipped one's (installed: the sample projects), else the
// executable folder without its trailing separator.
std::string ProjectDialogFolder(const ProgramFolders& folders);
std::string ProjectDialogFolder(const std::string& exeFolder);

// The drop-down lists of the combo boxes, in file order, duplicates kept.
struct PickLists {
  LineList teamNames, members, releaseTypes, releaseSizes, protections, operatingSystems, suffixes;
};

// Start values of the record before any data file is read.
TReleaseInfo InitialRecord(const Date& today);

// A Data file's bytes as UTF-8 text: Windows-1251, or what a byte-order mark
// says an editor wrote.
std::string DataText(const std::string& fileBytes);

// A list file's entries, or nullopt-like `exists == false` when no file is
// there. Throws FileError "Cannot open file" for a file that exists but
// cannot be read.
struct ListFile {
  bool exists = false;
  LineList entries;
};
ListFile ReadListFile(const std::string& path);

// Fills the lists and their boxes' texts, then the two data memos, in the
// order the start-up uses. Stops at the first file that exists but cannot
// be read and throws its error: what was filled before stays filled.
void FillPickLists(const WorkingPaths& paths, TReleaseInfo& record, PickLists& lists);

// The notes of a release type from the installation-notes file, with "{#}"
// turned into line breaks and a final CR LF; empty when there are none or
// the file cannot be read. Never throws.
std::string InstallationNotesFor(const std::string& installationPath, const std::string& releaseType);

// What picking a release type does to the record: memInstall gets the
// type's notes, edFileNameType the type's text.
void SelectReleaseType(const WorkingPaths& paths, TReleaseInfo& record);

// The whole start record and lists, as start-up leaves them.
struct StartData {
  TReleaseInfo record;
  PickLists lists;
};
StartData MakeStartData(const WorkingPaths& paths, const Date& today);

}  // namespace varnock
