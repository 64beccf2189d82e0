// The portable and the installed layout, and the user's folders of the
// installed one.
#include "platform/ProgramFolders.h"

#include <optional>

#include "platform/Environment.h"
#include "platform/ExeFolder.h"
#include "platform/File.h"
#include "platform/Path.h"

namespace varnock {
namespace {

// An XDG base folder: the variable when it names an absolute path (the
// rules say a relative one is to be ignored), else the fallback below home.
std::string BaseFolder(const char* variable, const std::string& home, const char* fallback) {
  const std::optional<std::string> value = EnvironmentValue(variable);
  if (value && IsAbsolutePath(*value)) return *value;
  return JoinPath(home, fallback);
}

std::string WithSeparator(const std::string& folder) { return JoinPath(folder, ""); }

}  // namespace

ProgramFolders PortableFolders(const std::string& exeFolder, const std::string& settingsPath) {
  ProgramFolders folders;
  folders.shipped = exeFolder;
  folders.settingsPath = settingsPath;
  folders.output = exeFolder + "Output/";
  folders.projects = exeFolder + "Projects";
  return folders;
}

ProgramFolders ProgramFoldersOf(const std::string& exeFolder, const std::string& portableSettingsPath) {
  const std::string shared = WithSeparator(JoinPath(FolderOf(WithoutTrailingSeparator(exeFolder)), "share/varnock"));
  // A folder found from the current one would make the layout depend on
  // where the program was started from.
  if (!kSystemSharesPackageFiles || !IsAbsolutePath(shared) || FolderExists(exeFolder + "Data") ||
      !FolderExists(shared + "Data"))
    return PortableFolders(exeFolder, portableSettingsPath);
  const std::string home = HomeFolder();
  ProgramFolders folders;
  folders.installed = true;
  folders.shipped = shared;
  folders.own = WithSeparator(JoinPath(BaseFolder("XDG_DATA_HOME", home, ".local/share"), "varnock"));
  // A command that reads no settings in the portable folder reads none here.
  if (!portableSettingsPath.empty())
    folders.settingsPath = JoinPath(JoinPath(BaseFolder("XDG_CONFIG_HOME", home, ".config"), "varnock"), "varnock.ini");
  const std::string own = JoinPath(home, "Varnock");
  folders.output = WithSeparator(JoinPath(own, "Output"));
  folders.projects = JoinPath(own, "Projects");
  return folders;
}

std::string OwnOrShipped(const ProgramFolders& folders, const std::string& relative) {
  if (!folders.own.empty() && FileExists(folders.own + relative)) return folders.own + relative;
  return folders.shipped + relative;
}

}  // namespace varnock
