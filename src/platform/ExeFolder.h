// Where the running program lives: every working path is built from here.
#pragma once

#include <string>

namespace varnock {

// Folder of the running executable with a trailing separator ('/' from
// /proc/self/exe on POSIX; '\' from the module's name on Windows, where
// a "Data/..." appended to it is as good a path); never the current folder.
std::string ExecutableFolder();

// True where the system's packages install files that programs share (the
// fonts under /usr/share on POSIX), which the program may read when it
// brings no copy of its own. False on Windows: a program brings its own
// there, and a Linux folder that Wine happens to reach is no place to look.
extern const bool kSystemSharesPackageFiles;

// The settings file for an executable path: its extension replaced by
// ".ini" (a name without '.' gets ".ini" appended; only the system's
// separators end a folder, so a '.' before them is not an extension).
std::string SettingsPathFor(const std::string& executablePath);

}  // namespace varnock
