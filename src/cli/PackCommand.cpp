// The pack command: option parsing, then the component driven as the
// window's Pack button drives it.
#include "cli/PackCommand.h"

#include <map>
#include <ostream>

#include "cli/TerminalProgress.h"
#include "output/PackProgressFeed.h"
#include "platform/File.h"
#include "zip/StoredName.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

constexpr const char* kUsage =
    "Usage: varnock-cli pack --archive FILE [--base DIR] [--level 0-9]\n"
    "                        [--on-failure abort|ignore|retry-once] FILE...\n";
constexpr std::uint16_t kAddAttributes = 47;
constexpr std::uint16_t kTestAttributes = 63;

struct PackOptions {
  std::string archive;
  std::string base;
  int level = 9;
  std::string onFailure = "abort";
  std::vector<std::string> files;
};

// Fills `options`; returns an error text for bad usage, empty when fine.
std::string Parse(const std::vector<std::string>& args, PackOptions& options) {
  static const std::map<std::string, std::string PackOptions::*> kValued = {
      {"--archive", &PackOptions::archive}, {"--base", &PackOptions::base}, {"--on-failure", &PackOptions::onFailure}};
  bool optionsEnded = false;
  bool baseGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      options.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (i + 1 >= args.size()) return "option " + arg + " needs a value";
    const std::string& value = args[++i];
    if (const auto it = kValued.find(arg); it != kValued.end()) {
      options.*(it->second) = value;
      if (arg == "--base") baseGiven = true;
    } else if (arg == "--level") {
      if (value.size() != 1 || value[0] < '0' || value[0] > '9') return "--level takes a number from 0 to 9";
      options.level = value[0] - '0';
    } else {
      return "unknown option " + arg;
    }
  }
  if (options.archive.empty()) return "--archive FILE is required";
  if (options.files.empty()) return "no files to pack";
  if (options.onFailure != "abort" && options.onFailure != "ignore" && options.onFailure != "retry-once")
    return "--on-failure takes abort, ignore or retry-once";
  if (baseGiven && options.base.empty()) return "--base needs a folder";
  return {};
}

std::string FolderOfPath(const std::string& fullPath) {
  const auto slash = fullPath.rfind('/');
  return slash == 0 ? "/" : fullPath.substr(0, slash);
}

}  // namespace

int RunPackCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err, bool progressLine) {
  PackOptions options;
  if (const std::string problem = Parse(args, options); !problem.empty()) {
    err << "varnock-cli pack: " << problem << ".\n" << kUsage;
    return 2;
  }
  std::vector<std::string> fullPaths;
  for (const std::string& file : options.files) fullPaths.push_back(FullPathOf(file));

  bool failed = false;
  std::string retriedFor;
  TerminalProgress line(err);
  TZipArchiver archiver;
  archiver.SetCompressionLevel(clMax);
  archiver.SetCompressionMode(options.level);
  archiver.OnProcessFileFailure = [&](TBaseArchiver&, const std::string& fileName, TProcessOperation, int,
                                      int, const std::string& message, TFailureAction& action) {
    failed = true;
    line.Clear();
    err << message << ". File processing error, possibly disk is full\n";
    if (options.onFailure == "ignore") {
      action = fxaIgnore;
    } else if (options.onFailure == "retry-once" && retriedFor != fileName) {
      retriedFor = fileName;
      action = fxaRetry;
    } else {
      action = fxaAbort;
    }
  };
  try {
    archiver.SetFileName(options.archive);
    archiver.Open(kOpenCreate);
    archiver.SetBaseDir(options.base.empty() ? FolderOfPath(fullPaths.front()) : options.base);
    PackProgressFeed feed(archiver, progressLine ? &line : nullptr, fullPaths);
    for (size_t i = 0; i < fullPaths.size(); ++i) {
      const std::string& path = fullPaths[i];
      // A mask that finds nothing adds nothing without a word; a missing
      // file is still a file that was not packed.
      if (!FileExists(path)) {
        line.Clear();
        err << "varnock-cli pack: \"" << path << "\" is not a file; skipped.\n";
        failed = true;
        continue;
      }
      retriedFor.clear();
      feed.StartFile(i);
      archiver.AddByMask(path, kAddAttributes, "");
    }
    retriedFor.clear();
    feed.StartTest();
    archiver.TestByMask("*.*", kTestAttributes, "");
    feed.End();
    archiver.Close();
  } catch (const std::exception& error) {
    line.Clear();
    archiver.Close();
    err << "varnock-cli pack: " << error.what() << "\n";
    return 2;
  }
  return failed ? 1 : 0;
}

}  // namespace varnock
