// Where the running program lives: every working path is built from here.
#pragma once

#include <string>

namespace varnock {

// Folder of the running executable with a trailing '/', read from
// /proc/self/exe; never the current folder.
std::string ExecutableFolder();

// The settings file for an executable path: its extension replaced by
// ".ini" (a name without '.' gets ".ini" appended).
std::string SettingsPathFor(const std::string& executablePath);

}  // namespace varnock
