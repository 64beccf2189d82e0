// `varnock-cli pack`: creates an archive of the given files, tests it and
// closes it, with the failure protocol answered from the command line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace varnock {

// varnock-cli pack --archive FILE [--base DIR] [--level 0-9]
//                  [--on-failure abort|ignore|retry-once]
//                  [--names cp866|utf8] FILE...
// `args` exclude the word "pack". Exit 0 when every file was added and
// every entry passed, 1 when a file or an entry failed, 2 for bad usage or
// an error that ended the operation (its text on `err`). With
// `progressLine` (for an `err` that is a terminal) a line on `err` shows the
// file being packed or tested and the percentages, and is erased at the end.
int RunPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   bool progressLine = false);

}  // namespace varnock
