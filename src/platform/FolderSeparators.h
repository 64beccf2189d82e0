// The characters that end a folder in a path, as this system reads paths:
// "/" on POSIX, where '\' is an ordinary character of a name; "\\/" on
// Windows, which takes both. Defined by the system's own Path source.
#pragma once

#include <cstddef>
#include <string>

namespace varnock {

extern const char* const kFolderSeparators;
// The separator this system writes when it joins a name to a folder.
extern const char kPreferredSeparator;

// How many leading characters of `path` name its root, separator included:
// "/" on POSIX; a drive ("C:\"), a share ("\\server\share\") or a
// lone separator on Windows. 0 for a path that starts at a current folder.
size_t RootLength(const std::string& path);

}  // namespace varnock
