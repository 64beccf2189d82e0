// The file arguments of the commands that take files: each word as typed and
// the files it names, with the patterns the shell left to the program
// expanded in one place.
#pragma once

#include <string>
#include <vector>

#include "platform/FilePatterns.h"

namespace varnock {

struct FileArgument {
  std::string word;
  PatternFiles named;
};

// The word and the files it names (FilesOfArgument).
FileArgument FileArgumentOf(const std::string& word);

// The files the arguments name, in order. A pattern's matches leave out the
// files among `outputs`, which the command is about to write (its archive,
// notes, SFV or pictures): they are the command's own, not what it was
// given. A file named outright stays, for the command's own checks to
// refuse. A pattern left without a match stays as typed, and the command
// then says it as it says a file that is not there.
std::vector<std::string> FilesNamed(const std::vector<FileArgument>& arguments,
                                    const std::vector<std::string>& outputs);

}  // namespace varnock
