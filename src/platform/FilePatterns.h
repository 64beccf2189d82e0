// The files a command-line argument names when the shell left its "*" and
// "?" for the program to expand.
#pragma once

#include <string>
#include <vector>

namespace varnock {

struct PatternFiles {
  // The argument holds a pattern the system expands for the program.
  bool isPattern = false;
  // What it names: the argument itself when it is no pattern; a pattern's
  // matches, none when nothing matches.
  std::vector<std::string> files;
};

// On Windows, whose shell hands "*" and "?" over as typed, an argument whose
// last element holds either is a pattern: matched as FindFirstFileW matches
// it (letters without regard to case, hidden files too, folders never), each
// match written with the argument's folder part as it was typed ("sub\",
// "C:\x\", "a/b/", "C:"), in name order, letters without regard to case.
// On POSIX the shell has expanded the patterns before the program starts:
// every argument is the file it names, "*" and "?" included.
PatternFiles FilesOfArgument(const std::string& argument);

}  // namespace varnock
