// Packing for the command line: the component answered from the options,
// stopped by signals, and its outcome turned into messages and a status.
#include "cli/PackRun.h"

#include <ostream>

#include "cli/TerminalProgress.h"
#include "platform/File.h"
#include "platform/StopSignals.h"
#include "platform/Text.h"
#include "release/Settings.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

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
  if (outcome.noneWritten) return "; no archive was written";
  switch (outcome.closed) {
    case crKeptPrevious:
      return "; the previous archive \"" + EscapeControlCharacters(archive) + "\" was kept as it was";
    case crPartial: return "; \"" + EscapeControlCharacters(archive) + "\" holds the files packed before";
    default: return {};
  }
}

// The error that ended the packing as one sentence, with what became of
// the archive after it.
std::string ErrorSentence(const std::exception_ptr& error, const std::string& note) {
  std::string text = "error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text = e.what();
  }
  if (!note.empty() && !text.empty() && text.back() == '.') text.pop_back();
  return EndSentence(EscapeControlCharacters(text) + note);
}

}  // namespace

bool IsPackAnswer(const std::string& option) {
  return option == "--level" || option == "--names" || option == "--on-failure";
}

bool TakePackAnswer(const std::string& option, const std::string& value, PackAnswers& answers, std::string& problem) {
  if (option == "--level") {
    if (value.size() != 1 || value[0] < '0' || value[0] > '9')
      problem = "--level takes a number from 0 to 9";
    else
      answers.level = value[0] - '0';
    return true;
  }
  if (option == "--names") {
    if (value == kCp866NamesValue)
      answers.names = neCp866;
    else if (value == kUtf8NamesValue)
      answers.names = neUtf8;
    else
      problem = "--names takes cp866 or utf8";
    return true;
  }
  if (option == "--on-failure") {
    if (value != "abort" && value != "ignore" && value != "retry-once")
      problem = "--on-failure takes abort, ignore or retry-once";
    else
      answers.onFailure = value;
    return true;
  }
  return false;
}

std::string WalkPackArgs(const std::vector<std::string>& args, std::vector<FileArgument>& files,
                         const TakeOption& take) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      files.push_back(FileArgumentOf(arg));
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string problem;
    if (!take(args, i, problem)) return "unknown option " + arg;
    if (!problem.empty()) return problem;
  }
  return {};
}

PackRunResult RunPackJob(const std::string& command, PackJob job, const PackAnswers& answers, std::ostream& err,
                         bool progressLine) {
  const std::string prefix = "varnock-cli " + command + ": ";
  bool failed = false;
  bool aborted = false;
  std::string retriedFor;
  TerminalProgress line(err);
  TZipArchiver archiver;
  archiver.SetCompressionLevel(clMax);
  archiver.SetCompressionMode(answers.level);
  archiver.Options().StorePath = answers.storePath;
  archiver.Options().NameEncoding = answers.names.value_or(neCp866);
  // The archive takes its name only at Close, after one flush to the disk;
  // flushing it after every file as well would buy nothing a crash could use.
  archiver.Options().FlushBuffers = false;
  archiver.OnProcessFileFailure = [&](TBaseArchiver& failing, const std::string& fileName, TProcessOperation, int, int,
                                      const std::string&, TFailureAction& action) {
    failed = true;
    line.Clear();
    err << EndSentence(EscapeControlCharacters(failing.FailureQuestion())) << "\n";
    if (answers.onFailure == "ignore") {
      action = fxaIgnore;
    } else if (answers.onFailure == "retry-once" && retriedFor != fileName) {
      retriedFor = fileName;
      action = fxaRetry;
    } else {
      action = fxaAbort;
      aborted = true;
    }
  };
  const StopSignals signals;
  job.admit = [&](const std::string& path, bool isFile) {
    // A mask that finds nothing adds nothing without a word; a missing
    // file, a folder, a pipe or a device is still a file that was not
    // packed, and stops the packing unless failures are ignored.
    if (isFile) return true;
    line.Clear();
    err << prefix << "\"" << EscapeControlCharacters(path) << "\" is not a file.\n";
    failed = true;
    if (answers.onFailure != "ignore") aborted = true;
    return false;
  };
  job.stop = [&] { return aborted || StopSignals::Received() != 0; };
  SignalProgress progress(progressLine ? &line : nullptr);
  const PackOutcome outcome = PackFiles(archiver, job, &progress);
  const std::string note = StoppedNote(outcome, job.archive);
  const bool written = outcome.closed == crWritten || (outcome.closed == crPartial && !outcome.noneWritten);
  if (const std::exception_ptr error = outcome.error ? outcome.error : outcome.testError) {
    line.Clear();
    err << prefix << ErrorSentence(error, note) << "\n";
    return {2, written};
  }
  if (outcome.closed == crFailed) {
    err << prefix << "cannot give the archive its name \"" << EscapeControlCharacters(job.archive) << "\".\n";
    return {2, false};
  }
  if (const int signal = StopSignals::Received()) {
    line.Clear();
    if (outcome.closed == crWritten) {
      // The last look for a stop came before the archive took its name:
      // the signal came too late to interrupt anything, and the archive
      // is whole.
      err << prefix << StopSignals::Name(signal) << " came once the archive was done: \""
          << EscapeControlCharacters(job.archive) << "\" is written whole and tested.\n";
      return {failed ? 1 : 0, true, true};
    }
    err << prefix << "interrupted by " << StopSignals::Name(signal) << note << ".\n";
    return {128 + signal, written};
  }
  if (archiver.EndedEarly()) err << prefix << "packing stopped" << note << ".\n";
  return {failed ? 1 : 0, written};
}

}  // namespace varnock
