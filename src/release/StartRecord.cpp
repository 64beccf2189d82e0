// Start values, data files and installation notes.
#include "release/StartRecord.h"

#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "platform/TextFileEncoding.h"
#include "release/ReleaseFields.h"

namespace varnock {

// Each Data file and default template goes through OwnOrShipped with a relative path such as
// "Data/OS.dat". The template choosers instead pick a whole folder: the user's own one when it
// exists, else the shipped one.
WorkingPaths BuildWorkingPaths(const ProgramFolders& folders) {
  WorkingPaths p;
  p.exeFolder = folders.shipped;
  const auto data = [&folders](const char* name) { return OwnOrShipped(folders, std::string("Data/") + name); };
  p.teamNames = data("TeamName.dat");
  p.members = data("Members.dat");
  p.releaseTypes = data("ReleaseType.dat");
  p.releaseSizes = data("ReleaseSize.dat");
  p.protections = data("Protection.dat");
  p.operatingSystems = data("OS.dat");
  p.suffixes = data("SuffixRelease.dat");
  p.installation = data("Installation.dat");
  p.teamInfo = data("TeamInfo.dat");
  p.greetings = data("Greetings.dat");
  p.defaultDiz = OwnOrShipped(folders, "Templates/DIZ/file_id.asc");
  p.defaultNfo = OwnOrShipped(folders, "Templates/NFO/default.asc");
  p.lastSaveFolder = folders.output;
  p.outputFolder = folders.output;
  // The chooser opens where the user keeps templates once there are any.
  const auto templates = [&folders](const char* kind) {
    const std::string own = folders.own + "Templates/" + kind;
    // Testing folders.own for emptiness first keeps a bare relative "Templates/NFO" from being
    // checked against whatever the current directory is.
    return !folders.own.empty() && FolderExists(own) ? own : folders.shipped + "Templates/" + kind;
  };
  p.openNfoFolder = templates("NFO");
  p.openDizFolder = templates("DIZ");
  return p;
}

WorkingPaths BuildWorkingPaths(const std::string& exeFolder) {
  return BuildWorkingPaths(PortableFolders(exeFolder, {}));
}

std::string ProjectDialogFolder(const ProgramFolders& folders) {
  if (FolderExists(folders.projects)) return folders.projects;
  // The shipped Projects folder counts only for an installed program; a portable one falls through
  // to the executable folder.
  if (folders.installed && FolderExists(folders.shipped + "Projects")) return folders.shipped + "Projects";
  return FolderOf(folders.shipped);
}

std::string ProjectDialogFolder(const std::string& exeFolder) {
  return ProjectDialogFolder(PortableFolders(exeFolder, {}));
}

TReleaseInfo InitialRecord(const Date& today) {
  TReleaseInfo r;
  // Only fields with a text member get a start value; the release date is a Date, not a string, so
  // it is set after the loop.
  for (const ReleaseField& field : kReleaseFields)
    if (field.text != nullptr) r.*field.text = field.start;
  r.dtReleaseDate = today;
  return r;
}

std::string DataText(const std::string& fileBytes) {
  // DecodeTextFile settles the file's encoding first, then the text is read as Windows-1251 into
  // UTF-8.
  return CodePageToUtf8(CodePage::Cp1251, DecodeTextFile(fileBytes).text);
}

ListFile ReadListFile(const std::string& path) {
  ListFile list;
  // A missing file is no error: exists stays false and entries stays empty, so callers can tell a
  // missing file from an empty one.
  if (!FileExists(path)) return list;
  list.exists = true;
  list.entries = SplitLines(DataText(ReadWholeFile(path)));
  return list;
}

namespace {

// One combo box: a missing file leaves the text as `missingText` says.
void FillOne(const std::string& path, LineList& list, std::string& text, bool keepTextWhenMissing) {
  ListFile file = ReadListFile(path);
  // A missing file leaves the list as it was and keeps or clears the box text as the flag says.
  if (!file.exists) {
    if (!keepTextWhenMissing) text.clear();
    return;
  }
  list = std::move(file.entries);
  // An existing empty file empties both the list and the text; otherwise the box shows the first
  // entry, e.g. a file of "Alpha" then "Beta" leaves "Alpha".
  text = list.empty() ? std::string() : list.front();
}

void FillMemo(const std::string& path, std::string& text) {
  // Unlike a combo box, a memo keeps its text when its file is missing.
  if (!FileExists(path)) return;
  text = NormalizeLineEnds(DataText(ReadWholeFile(path)));
}

}  // namespace

void FillPickLists(const WorkingPaths& paths, TReleaseInfo& r, PickLists& lists) {
  FillOne(paths.teamNames, lists.teamNames, r.cbTeamName, false);
  // The members file feeds three boxes and is read once for each, as the
  // boxes are filled one after another.
  FillOne(paths.members, lists.members, r.cbSupplied, false);
  FillOne(paths.members, lists.members, r.cbCracked, false);
  FillOne(paths.members, lists.members, r.cbPackaged, false);
  FillOne(paths.releaseTypes, lists.releaseTypes, r.cbReleaseType, false);
  // Release size is the only box that keeps its start text when its file is missing.
  FillOne(paths.releaseSizes, lists.releaseSizes, r.cbReleaseSize, true);
  FillOne(paths.protections, lists.protections, r.cbProtection, false);
  FillOne(paths.operatingSystems, lists.operatingSystems, r.cbOS, false);
  FillOne(paths.suffixes, lists.suffixes, r.cbSuffix, false);
  FillMemo(paths.teamInfo, r.memTeamInfo);
  FillMemo(paths.greetings, r.memGreets);
}

std::string InstallationNotesFor(const std::string& installationPath, const std::string& releaseType) {
  // The file is Windows-1251 text, its keys included.
  const std::string value =
      IniFile(installationPath).ReadString("Info", Utf8ToCodePage(CodePage::Cp1251, releaseType, '?'), "");
  // A type with no key, or with an empty value, gives empty notes rather than a lone CR LF.
  if (value.empty()) return {};
  // "{#}" is replaced on the Windows-1251 text before conversion, so "Run setup{#}Enter key"
  // becomes "Run setup\r\nEnter key\r\n".
  return CodePageToUtf8(CodePage::Cp1251, ReplaceAllText(value + "\r\n", "{#}", "\r\n"));
}

void SelectReleaseType(const WorkingPaths& paths, TReleaseInfo& record) {
  // The notes are looked up by the type's current text, so cbReleaseType must be filled before
  // this runs.
  record.memInstall = InstallationNotesFor(paths.installation, record.cbReleaseType);
  record.edFileNameType = record.cbReleaseType;
}

// The order matters: FillPickLists sets cbReleaseType from its list, and only then can
// SelectReleaseType look up that type's notes.
StartData MakeStartData(const WorkingPaths& paths, const Date& today) {
  StartData data{InitialRecord(today), {}};
  FillPickLists(paths, data.record, data.lists);
  SelectReleaseType(paths, data.record);
  return data;
}

}  // namespace varnock
