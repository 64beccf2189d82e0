// The release command: the notes rendered and saved, the archive named from
// the record and packed through the one packing sequence.
#include "cli/ReleaseCommand.h"

#include <ostream>

#include "cli/PackRun.h"
#include "cli/RenderNotes.h"
#include "cli/TerminalDialogs.h"
#include "output/ArchiveSfv.h"
#include "output/ReleaseChecks.h"
#include "output/SfvFile.h"
#include "platform/ExeFolder.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/StopSignals.h"
#include "platform/Text.h"

namespace varnock {
namespace {

constexpr const char* kCommand = "release";
constexpr const char* kPrefix = "varnock-cli release: ";

struct ReleaseArgs {
  NotesOptions notes;
  PackAnswers answers;
  bool sfv = false;
  std::vector<FileArgument> files;
};

// Fills `options`; returns an error text for bad usage, empty when fine.
std::string Parse(const std::vector<std::string>& args, ReleaseArgs& options) {
  std::string problem =
      WalkPackArgs(args, options.files, [&](const std::vector<std::string>& words, size_t& i, std::string& bad) {
        if (words[i] == "--sfv") {
          options.sfv = true;
          return true;
        }
        if (TakeNotesOption(words, i, options.notes, bad)) return true;
        if (!IsPackAnswer(words[i])) return false;
        if (i + 1 >= words.size()) {
          bad = "option " + words[i] + " needs a value";
          return true;
        }
        if (!TakePackAnswer(words[i], words[i + 1], options.answers, bad)) return false;
        ++i;
        return true;
      });
  if (!problem.empty()) return problem;
  if (!options.notes.project) return "--project FILE is required";
  if (options.files.empty()) return "no release files to pack";
  return {};
}

// What the release writes: the notes, the archive and, when asked for, its
// SFV.
std::vector<std::string> ReleaseOutputs(const ReleasePlan& plan, const RenderedNotes& notes) {
  std::vector<std::string> outputs;
  for (const NoteFile& file : notes.files) outputs.push_back(file.path);
  outputs.push_back(plan.ArchivePath());
  if (plan.writeSfv) outputs.push_back(plan.SfvPath());
  return outputs;
}

// The archive named from the record in the output folder, its SFV when
// asked for, and the notes and release files it packs; a pattern among the
// files leaves the release's own outputs out.
ReleasePlan PlanRelease(const std::string& archiveName, const RenderedNotes& notes, const ReleaseArgs& options) {
  const std::string& outFolder = options.notes.outFolder;
  ReleasePlan plan = MakeReleasePlan(archiveName, outFolder, options.sfv);
  plan.job.baseFolder = outFolder.empty() ? "." : outFolder;
  plan.notes = PathsOf(notes.files);
  plan.job.files = FullPathsOf(FilesNamed(options.files, ReleaseOutputs(plan, notes)));
  return plan;
}

// Everything that would stop the release, said before anything is written,
// so that a refused release leaves no half of itself behind; --force
// replaces outputs, never an input. 0 when it may go ahead, else its exit
// status.
int CheckBeforeWriting(const ReleasePlan& plan, const RenderedNotes& notes, const ReleaseArgs& options,
                       std::ostream& err) {
  if (const std::string refusal = ReleaseRefusal(plan); !refusal.empty()) {
    err << kPrefix << refusal << (refusal.back() == '.' ? " " : ". ") << "Nothing written.\n";
    return 2;
  }
  // The SFV goes with the archive it describes: --force replaces both, and
  // without it an SFV that is there refuses the release as an archive does.
  const std::vector<std::string> outputs = ReleaseOutputs(plan, notes);
  if (!options.notes.force && !RefuseExisting(outputs, kCommand, err)) return 2;
  // Each output is tried the way it will be written before the notes are:
  // a release goes out whole or leaves nothing behind.
  if (const std::string refusal = UnwritableOutput(plan); !refusal.empty()) {
    err << kPrefix << refusal << " Nothing written.\n";
    return 2;
  }
  // A release file that is not there would stop the packing after the notes
  // were written; said before anything is.
  if (options.answers.onFailure == "ignore") return 0;
  for (const std::string& file : plan.job.files) {
    if (!RegularFileExists(file)) {
      err << kPrefix << "\"" << EscapeControlCharacters(file) << "\" is not a file. Nothing written.\n";
      return 1;
    }
  }
  return 0;
}

// The notes written into the output folder, made when a script names a
// fresh one. 0 when packing may follow, else the exit status.
int WriteNotes(const RenderedNotes& notes, const std::string& outFolder, std::ostream& out, std::ostream& err) {
  if (!outFolder.empty()) {
    try {
      MakeFolders(outFolder);
    } catch (const FileError& error) {
      err << kPrefix << EndSentence(error.what()) << "\n";
      return 2;
    }
  }
  if (!WriteNoteFiles(notes.files, kCommand, out, err)) return 2;
  for (const NoteFile& file : notes.files)
    if (!file.layoutNote.empty()) err << EndSentence(file.layoutNote) << "\n";
  if (const int signal = StopSignals::Received()) {
    err << kPrefix << "interrupted by " << StopSignals::Name(signal) << " before packing.\n";
    return 128 + signal;
  }
  return 0;
}

// What became of the SFV, settled as the archive took its name; after a
// stop that came too late to interrupt anything, whether the SFV asked for
// was written too. The exit status: 2 when an SFV asked for could not be
// written, else the packing's.
int ReportSfv(const ArchiveSfv& sfv, bool wanted, const PackRunResult& packed, std::ostream& out, std::ostream& err) {
  const std::string shown = EscapeControlCharacters(sfv.Path());
  if (sfv.Written()) out << "Wrote " << shown << "\n";
  if (const std::string note = sfv.Note(); !note.empty()) err << kPrefix << note << "\n";
  if (packed.stoppedAfterWriting && wanted)
    err << kPrefix << "its SFV \"" << shown << (sfv.Written() ? "\" was written too.\n" : "\" was not written.\n");
  return sfv.Failed() ? 2 : packed.status;
}

}  // namespace

int RunReleaseCommand(const std::vector<std::string>& args, const CliContext& context, std::ostream& out,
                      std::ostream& err) {
  ReleaseArgs options;
  if (const std::string problem = Parse(args, options); !problem.empty()) {
    err << kPrefix << EscapeControlCharacters(problem) << ". Try 'varnock-cli release --help'.\n";
    return 2;
  }
  // The window's settings file, read by the session's start as the window
  // reads it: InsteadSpace, the lower-case option and the names in the
  // archive name and pack the release as Pack it! would.
  TerminalDialogs dialogs(err, kPrefix);
  ReleaseSession session(CliSessionPlace(context, SettingsPathFor(context.exeFolder + "varnock")), dialogs);
  const RenderedNotes notes = RenderNotes(session, options.notes, kCommand, err);
  if (notes.status != 0) {
    // A release goes out with both notes or not at all.
    if (notes.status == 1) err << kPrefix << "nothing written.\n";
    return 2;
  }

  // The names as the window's Pack it! would store them, unless told.
  if (!options.answers.names) options.answers.names = session.Utf8ArchiveNames() ? neUtf8 : neCp866;
  ReleasePlan plan = PlanRelease(session.ArchiveNameFor(notes.record), notes, options);
  if (const int refused = CheckBeforeWriting(plan, notes, options, err); refused != 0) return refused;

  // From the first write on, a signal ends the command as a stopped pack
  // ends: no temporary file, no archive.
  const StopSignals signals;
  if (const int stopped = WriteNotes(notes, options.notes.outFolder, out, err); stopped != 0) return stopped;
  // Every file under its bare name, the notes and the release files alike,
  // wherever they are: a file whose name is taken by another is a failed
  // file, never a silent replacement.
  options.answers.storePath = spNoPath;
  const std::string archive = plan.ArchivePath();
  // The notes go first into the archive, as they were written.
  const std::vector<std::string> notePaths = FullPathsOf(plan.notes);
  plan.job.files.insert(plan.job.files.begin(), notePaths.begin(), notePaths.end());
  // Looked at with --sfv or without: an archive replaced leaves no SFV that
  // would call it damaged.
  ArchiveSfv sfv(archive, options.sfv, SfvPathFor(archive));
  plan.job.sfv = &sfv;
  const PackRunResult packed =
      RunPackJob(kCommand, std::move(plan.job), options.answers, err, context.stderrIsTerminal);
  if (packed.written) out << "Wrote " << EscapeControlCharacters(archive) << "\n";
  return ReportSfv(sfv, options.sfv, packed, out, err);
}

}  // namespace varnock
