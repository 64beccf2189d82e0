// What both programs say about themselves on the command line, before any
// window exists: the version, the window's usage and where the files are.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ProgramFolders.h"

namespace varnock {

// "<program> <version>" and a line end.
std::string VersionText(const std::string& program);

// Where the Data files, templates and settings come from in both layouts,
// and where this copy takes them (`folders`, from ProgramFoldersOf).
std::string FilesHelp(const ProgramFolders& folders);

// The window's usage, options and files.
std::string WindowHelp(const ProgramFolders& folders);

// What `varnock ARGS` (the program's name left out) prints to stdout and
// ends with, before a display is asked for: its help for --help or -h, its
// version for --version, each only as the first argument. Nothing for
// anything else, which the window takes (a project to open, the toolkit's
// own options); a project named like an option is opened as ./--help.
std::optional<std::string> WindowCommandLineAnswer(const std::vector<std::string>& args, const ProgramFolders& folders);

}  // namespace varnock
