// Where the running program lives: every working path is built from here.
#pragma once

#include <string>

namespace varnock {

// Folder of the running executable with a trailing separator ('/' from
// /proc/self/exe on POSIX; '\' from the module's name on Windows, where
// a "Data/..." appended to it is as good a path); never the current folder.
std::string ExecutableFolder();

// The settings file for an executable path: its extension replaced by
// ".ini" (a name without '.' gets ".ini" appended; only the system's
// separators end a folder, so a '.' before them is not an extension).
std::string SettingsPathFor(const std::string& executablePath);

}  // namespace varnock
