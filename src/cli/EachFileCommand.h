// What varnock-cli's picture and convert share: every FILE read whole and
// made into one output of its own, "<FILE>.<suffix>" beside it or
// "<DIR>/<file name>.<suffix>", every output made before the first is
// written, and none replaced without --force.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/FileArguments.h"
#include "cli/PackRun.h"
#include "platform/CodePage.h"

namespace varnock {

struct EachFileOptions {
  CodePage page = CodePage::Cp437;
  std::optional<std::string> outFolder;
  bool force = false;
  std::vector<FileArgument> files;
};

// The value of the option words[i], `i` moved onto it; nullptr with
// `problem` said when the option is the last word.
const std::string* OptionValue(const std::vector<std::string>& words, size_t& i, std::string& problem);

// Takes --codepage, --out, --force and the file arguments (patterns the
// shell left expanded there); every other option goes to `take` first.
// Returns the usage problem, `noFiles` when no file is named, empty when
// fine.
std::string ParseEachFileArgs(const std::vector<std::string>& args, EachFileOptions& options, const TakeOption& take,
                              const char* noFiles);

// Says a usage problem of `command` on `err` and returns its status, 2.
int UsageProblem(const std::string& command, const std::string& problem, std::ostream& err);

// How a command names what it makes, in its messages.
struct EachFileWords {
  const char* command;  // "picture"
  const char* suffix;   // "png": "<file name>.png"
  const char* output;   // "picture": "The picture of ... would replace ..."
  const char* made;     // "drawn": "... which is drawn too"
  const char* madeAs;   // "drawn as": "... would both be drawn as ..."
};

// One file's output made from its bytes, or nullopt when that output is left
// out (the reason said on `err`; the others are still written).
using MakeOutput = std::function<std::optional<std::string>(const std::string& file, const std::string& output,
                                                            const std::string& bytes, std::ostream& err)>;

// Names the files and their outputs (a pattern's matches leave out this
// command's own outputs) and refuses two outputs of one name or an output
// over a file given; then `prepare` gives the maker, every file is read (the
// read limit of every input) and made, an output that exists refuses all
// without --force, the --out folder is made, and the outputs are written
// with one "Wrote <path>" line each. Exit status: 0 done; 1 an output left
// out; 2 a file that cannot be read or written, a clash or an output that
// exists without --force (nothing written then).
int RunEachFile(const EachFileWords& words, const EachFileOptions& options, const std::function<MakeOutput()>& prepare,
                std::ostream& out, std::ostream& err);

}  // namespace varnock
