// Where the program finds its shipped files and keeps the user's: beside
// the executable in the portable folder and the Windows zip, or in the
// system's and the user's folders once the package has installed it.
#pragma once

#include <string>

namespace varnock {

struct ProgramFolders {
  // Installed: the executable has no Data/ beside it and its shipped files
  // are in ../share/varnock/ (from /usr/bin, /usr/share/varnock/).
  bool installed = false;
  // Data/, Templates/ and Projects/ as shipped; ends in a separator.
  std::string shipped;
  // The user's own Data/ and Templates/, each file taken from here before
  // the shipped one of the same name; ends in a separator, empty when
  // portable.
  std::string own;
  // The settings file read at start and written at close; empty for none.
  std::string settingsPath;
  // Where notes, archives and pictures go by default (ends in a separator)
  // and where projects are saved (without one).
  std::string output;
  std::string projects;
};

// Everything beside the executable, as the portable folder ships it; the
// program makes no folder there.
ProgramFolders PortableFolders(const std::string& exeFolder, const std::string& settingsPath);

// The folders of a program in `exeFolder` (ending in a separator) whose
// portable settings file would be `portableSettingsPath` (empty for none).
// Decided by where the program is, never by whether it may write there, so
// that root running the installed program writes nothing under /usr.
// Installed: settings in $XDG_CONFIG_HOME/varnock/varnock.ini (~/.config
// when unset, empty or relative), the own files in $XDG_DATA_HOME/varnock/
// (~/.local/share likewise), output and projects in ~/Varnock/Output and
// ~/Varnock/Projects. Always portable on Windows.
ProgramFolders ProgramFoldersOf(const std::string& exeFolder, const std::string& portableSettingsPath);

// `relative` (a path below a program folder, like "Data/OS.dat") from the
// own folder when it is there, else from the shipped one.
std::string OwnOrShipped(const ProgramFolders& folders, const std::string& relative);

}  // namespace varnock
