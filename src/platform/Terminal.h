// Whether a person watches the program's output, and the program's words
// to and from its terminal in UTF-8.
#pragma once

#include <string>
#include <vector>

namespace varnock {

// True when the standard error stream is a terminal (a console on Windows),
// where a progress line can be rewritten in place.
bool ErrorStreamIsTerminal();

// The program's arguments after its own name, in UTF-8: argv as it stands on
// POSIX; on Windows the UTF-16 command line, which keeps every character
// that the ANSI argv would have turned into "?".
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Makes the console show the UTF-8 the program writes (Windows); nothing
// to do where terminals take UTF-8 already.
void UseUtf8Console();

}  // namespace varnock
