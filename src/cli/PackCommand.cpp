// The pack command: option parsing, then the component driven as the
// window's Pack button drives it.
#include "cli/PackCommand.h"

#include <map>
#include <ostream>

#include "cli/PackRun.h"
#include "output/ReleaseChecks.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace varnock {
namespace {

constexpr const char* kUsage =
    "Usage: varnock-cli pack --archive FILE [--base DIR] [--level 0-9]\n"
    "                        [--on-failure abort|ignore|retry-once]\n"
    "                        [--names cp866|utf8] FILE...\n";

struct PackOptions {
  std::string archive;
  std::string base;
  PackAnswers answers;
  std::vector<FileArgument> files;
};

// Fills `options`; returns an error text for bad usage, empty when fine.
std::string Parse(const std::vector<std::string>& args, PackOptions& options) {
  static const std::map<std::string, std::string PackOptions::*> kValued = {{"--archive", &PackOptions::archive},
                                                                            {"--base", &PackOptions::base}};
  bool baseGiven = false;
  std::string problem =
      WalkPackArgs(args, options.files, [&](const std::vector<std::string>& words, size_t& i, std::string& bad) {
        const std::string& arg = words[i];
        const auto it = kValued.find(arg);
        if (it == kValued.end() && !IsPackAnswer(arg)) return false;
        if (i + 1 >= words.size()) {
          bad = "option " + arg + " needs a value";
          return true;
        }
        const std::string& value = words[++i];
        if (it == kValued.end()) return TakePackAnswer(arg, value, options.answers, bad);
        options.*(it->second) = value;
        if (arg == "--base") baseGiven = true;
        return true;
      });
  if (!problem.empty()) return problem;
  if (options.archive.empty()) return "--archive FILE is required";
  // The component would call the name blank; what was given is a folder.
  if (const std::string last = LastElement(options.archive);
      last.empty() || last == "." || last == ".." || FolderExists(options.archive))
    return "--archive \"" + options.archive + "\" names a folder, not the archive's file";
  if (options.files.empty()) return "no files to pack";
  if (baseGiven && options.base.empty()) return "--base needs a folder";
  return {};
}

}  // namespace

int RunPackCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err, bool progressLine) {
  PackOptions options;
  if (const std::string problem = Parse(args, options); !problem.empty()) {
    err << "varnock-cli pack: " << EscapeControlCharacters(problem) << ".\n" << kUsage;
    return 2;
  }
  PackJob job;
  job.archive = options.archive;
  job.files = FullPathsOf(FilesNamed(options.files, {options.archive}));
  job.baseFolder = options.base.empty() ? FolderOf(job.files.front()) : options.base;
  // Refused before the first file is read, as a release is: a name Windows
  // takes for a device or a stream would be found out only after packing.
  ReleasePlan plan = MakePackPlan(std::move(job));
  if (const std::string refusal = ReleaseRefusal(plan); !refusal.empty()) {
    err << "varnock-cli pack: " << EndSentence(refusal) << "\n";
    return 2;
  }
  return RunPackJob("pack", std::move(plan.job), options.answers, err, progressLine).status;
}

}  // namespace varnock
