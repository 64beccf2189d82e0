// The pack command: option parsing, then the component driven as the
// window's Pack button drives it.
#include "cli/PackCommand.h"

#include <csignal>
#include <map>
#include <ostream>

#include "cli/TerminalProgress.h"
#include "output/PackFiles.h"
#include "platform/File.h"
#include "platform/FileLayer.h"
#include "platform/Path.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

constexpr const char* kUsage =
    "Usage: varnock-cli pack --archive FILE [--base DIR] [--level 0-9]\n"
    "                        [--on-failure abort|ignore|retry-once] FILE...\n";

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

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

// For the length of one pack: SIGINT, SIGTERM and SIGHUP stop it at the
// next chunk, so that it can end as any stopped packing ends (the previous
// archive kept, no temporary file left); SIGXFSZ is ignored, so that a file
// size limit is an ordinary write error.
class StopSignals {
 public:
  StopSignals() {
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kStops); ++i) sigaction(kStops[i], &action, &previous_[i]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &previousSizeLimit_);
  }
  ~StopSignals() {
    for (size_t i = 0; i < std::size(kStops); ++i) sigaction(kStops[i], &previous_[i], nullptr);
    sigaction(SIGXFSZ, &previousSizeLimit_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  static int Received() { return stopSignal; }

 private:
  static constexpr int kStops[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction previous_[3]{};
  struct sigaction previousSizeLimit_ {};
};

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

// The terminal line, when there is one, and a stop asked for by a signal:
// the next progress report cancels the running pass.
class SignalProgress : public PackProgress {
 public:
  explicit SignalProgress(PackProgress* shown) : shown_(shown) {}
  void Begin() override {
    if (shown_) shown_->Begin();
  }
  bool Report(Step step, const std::string& fileName, int filePercent, int overallPercent) override {
    const bool stop = shown_ && shown_->Report(step, fileName, filePercent, overallPercent);
    return stop || StopSignals::Received() != 0;
  }
  void End() noexcept override {
    if (shown_) shown_->End();
  }

 private:
  PackProgress* shown_;
};

// What became of the archive of a packing that stopped early.
std::string StoppedNote(const PackOutcome& outcome, const std::string& archive) {
  if (outcome.removedEmpty) return "; no archive was written";
  switch (outcome.closed) {
    case crKeptPrevious: return "; the previous archive \"" + archive + "\" was kept as it was";
    case crPartial: return "; \"" + archive + "\" holds the files packed before";
    default: return {};
  }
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
  bool aborted = false;
  std::string retriedFor;
  TerminalProgress line(err);
  TZipArchiver archiver;
  archiver.SetCompressionLevel(clMax);
  archiver.SetCompressionMode(options.level);
  // The archive takes its name only at Close, after one flush to the disk;
  // flushing it after every file as well would buy nothing a crash could use.
  archiver.Options().FlushBuffers = false;
  archiver.OnProcessFileFailure = [&](TBaseArchiver&, const std::string& fileName, TProcessOperation, int, int,
                                      const std::string& message, TFailureAction& action) {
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
      aborted = true;
    }
  };
  const StopSignals signals;
  const std::string self = FullPathOf(options.archive);
  PackJob job;
  job.archive = options.archive;
  job.baseFolder = options.base.empty() ? FolderOf(fullPaths.front()) : options.base;
  job.files = fullPaths;
  // All the files in one update: the component knows every file before it
  // writes the first, compresses across them on every core and writes one
  // central directory. An update that stops early is dropped whole.
  job.oneUpdate = true;
  job.admit = [&](const std::string& path) {
    // The archive among its own inputs is never packed, there or not yet.
    if (SameFile(path, self)) return false;
    // A mask that finds nothing adds nothing without a word; a missing
    // file, a folder, a pipe or a device is still a file that was not
    // packed, and stops the packing unless failures are ignored.
    if (RegularFileExists(path)) return true;
    line.Clear();
    err << "varnock-cli pack: \"" << path << "\" is not a file.\n";
    failed = true;
    if (options.onFailure != "ignore") aborted = true;
    return false;
  };
  job.stop = [&] { return aborted || StopSignals::Received() != 0; };
  SignalProgress progress(progressLine ? &line : nullptr);
  const PackOutcome outcome = PackFiles(archiver, job, &progress);
  const std::string note = StoppedNote(outcome, options.archive);
  if (const std::exception_ptr error = outcome.error ? outcome.error : outcome.testError) {
    line.Clear();
    std::string text = "error";
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      text = e.what();
    }
    if (!note.empty() && !text.empty() && text.back() == '.') text.pop_back();
    err << "varnock-cli pack: " << text << note << "\n";
    return 2;
  }
  if (outcome.closed == crFailed) {
    err << "varnock-cli pack: cannot give the archive its name \"" << options.archive << "\"\n";
    return 2;
  }
  if (const int signal = StopSignals::Received()) {
    line.Clear();
    err << "varnock-cli pack: interrupted by " << SignalName(signal) << note << "\n";
    return 128 + signal;
  }
  if (archiver.EndedEarly()) err << "varnock-cli pack: packing stopped" << note << "\n";
  return failed ? 1 : 0;
}

}  // namespace varnock
