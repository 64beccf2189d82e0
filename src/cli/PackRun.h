// The packing that varnock-cli's pack and release share: the component set
// up and answered from the command line, PackFiles in one update, stop
// signals, the progress line and the report of how it ended.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/FileArguments.h"
#include "output/PackFiles.h"
#include "platform/Path.h"

namespace varnock {

// How a command answers the component.
struct PackAnswers {
  int level = 9;                    // compression level, 0 (stored) to 9
  std::string onFailure = "abort";  // abort, ignore or retry-once
  TStorePath storePath = spRelativePath;
  // --names; without it CP866 names.
  std::optional<TNameEncoding> names;
};

// Whether `option` is one TakePackAnswer takes.
bool IsPackAnswer(const std::string& option);

// True when `option` is --level, --on-failure or --names, and then takes `value`
// into `answers`; `problem` says what is wrong with the value, and is left
// alone when it is fine.
bool TakePackAnswer(const std::string& option, const std::string& value, PackAnswers& answers, std::string& problem);

// Takes args[i] when it is an option the command knows (moving `i` past its
// value) and returns true; `problem` says what is wrong with it, and is left
// alone when nothing is.
using TakeOption = std::function<bool(const std::vector<std::string>& args, size_t& i, std::string& problem)>;

// The words of the commands that take files: one that does not start with
// '-', and every one after "--", is a file argument (a pattern the shell left
// is expanded there); the others go to `take`. Returns the usage problem,
// empty when fine.
std::string WalkPackArgs(const std::vector<std::string>& args, std::vector<FileArgument>& files,
                         const TakeOption& take);

struct PackRunResult {
  // 0 every file packed and tested, 1 a file or an entry failed, 2 an error
  // that stopped packing, 128 + the signal that stopped it.
  int status = 0;
  // The archive took its name with what was packed.
  bool written = false;
  // A stop signal came only once the archive was whole and had its name:
  // it stopped nothing, and the status is what the packing earned.
  bool stoppedAfterWriting = false;
};

// Packs `job.files` (full paths) into `job.archive` as one update, tests
// every entry and closes it; `job.admit` and `job.stop` are its own,
// `job.sfv` is the caller's (kept in step as the archive takes its name). An
// archive that is one of the files is refused (status 2) before anything is
// written; a file that is missing or no regular file is a failed file. Messages go to `err` prefixed "varnock-cli
// <command>: "; with `progressLine` a terminal line on `err` shows the progress.
PackRunResult RunPackJob(const std::string& command, PackJob job, const PackAnswers& answers, std::ostream& err,
                         bool progressLine);

}  // namespace varnock
