// Pack: chooser, archive name and its question, the component's passes and
// the report.
#include "output/PackRelease.h"

#include <stdexcept>
#include <vector>

#include "output/ArchiveSfv.h"
#include "output/NameCheck.h"
#include "output/PackFiles.h"
#include "output/ReleaseChecks.h"
#include "output/SfvFile.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Replacement.h"
#include "platform/Text.h"
#include "release/ReleaseFileName.h"
#include "zip/ArchiverError.h"
#include "zip/StoredName.h"

namespace varnock {
namespace {

constexpr const char* kConfirmCaption = "Confirm";

// The plan's refusal, said in an "Error" box; true when there is one.
bool Refused(Dialogs& dialogs, const ReleasePlan& plan) {
  const std::string refusal = ReleaseRefusal(plan);
  if (refusal.empty()) return false;
  dialogs.ShowMessage(refusal, "Error", MessageButtons::Ok, MessageIcon::Error);
  return true;
}

// A chosen file that vanished before it was added would leave the archive
// short without a word; it is asked about as the component asks about a
// file it cannot open. True when the file is there to be added.
bool StillThere(Dialogs& dialogs, TZipArchiver& archiver, const std::string& path, bool isFile) {
  if (isFile) return true;
  while (!FileExists(path)) {
    const EArchiverError error(kErrCannotOpenFile, {path}, archiver.Name(), OsErrorFor(Fault::kNotFound));
    const TFailureAction action = AskAboutFailedFile(dialogs, FailedFileQuestion(error));
    if (action == fxaAbort) archiver.MarkEndedEarly();
    if (action != fxaRetry) return false;
  }
  return true;
}

// Said whenever packing ended early: what became of the archive's name.
std::string StoppedNote(const PackOutcome& outcome, const std::string& shortName) {
  if (outcome.closed == crKeptPrevious) return ". The previous archive " + shortName + " was kept as it was.";
  if (outcome.noneWritten) return ". No archive was written.";
  return {};
}

// What became of the SFV of an archive that took its name: a failure in an
// "Error" box, an SFV asked for and not written in a "Warning" box, each
// before the success box; an old one settled without an SFV asked for is
// said in the success box itself. Returns what the success box adds.
std::string ReportSfv(Dialogs& dialogs, const ArchiveSfv& sfv, bool wanted) {
  const std::string note = sfv.Note();
  if (note.empty()) return {};
  if (sfv.Failed())
    dialogs.ShowMessage(note, "Error", MessageButtons::Ok, MessageIcon::Error);
  else if (wanted)
    dialogs.ShowMessage(note, "Warning", MessageButtons::Ok, MessageIcon::Warning);
  else
    return "\n\n" + note;
  return {};
}

// Outputs that are there are replaced only after a Yes: an SFV describes the
// archive beside it, so replacing the archive replaces it too, and one that
// is there alone is asked about as the archive is. An SFV that could not be
// written is said before packing: an archive without the SFV it was made
// for is half a release. True when packing may go on.
bool MayWriteOutputs(Dialogs& dialogs, const ReleasePlan& plan) {
  if (const std::vector<std::string> existing = ExistingOutputs(plan); !existing.empty()) {
    const MessageAnswer answer =
        dialogs.ShowMessage("File " + ShortName(existing.front()) + " already exist. Overwrite?", "Warning",
                            MessageButtons::YesNo, MessageIcon::Warning);
    if (answer != MessageAnswer::Yes) return false;
  }
  if (!plan.writeSfv) return true;
  try {
    CheckReplaceable(FullPathOf(plan.SfvPath()));
  } catch (const FileError& error) {
    dialogs.ShowMessage(error.what(), "Error", MessageButtons::Ok, MessageIcon::Error);
    return false;
  }
  return true;
}

// What became of the packing, said once it is over.
void ReportOutcome(Dialogs& dialogs, const PackOutcome& outcome, const ArchiveSfv& sfv, const ReleasePlan& plan) {
  const std::string& archiveName = plan.archiveName;
  const std::string stoppedNote = StoppedNote(outcome, ShortName(archiveName));
  if (outcome.closed == crFailed)
    dialogs.ShowMessage(
        "Cannot create file \"" + EscapeControlCharacters(FullPathOf(archiveName)) + "\"." + stoppedNote, "Error",
        MessageButtons::Ok, MessageIcon::Error);
  else if (outcome.cancelled)
    dialogs.ShowMessage("Packing cancelled" + stoppedNote, "Information", MessageButtons::Ok, MessageIcon::Information);
  else if (!stoppedNote.empty())
    dialogs.ShowMessage("Packing did not complete" + stoppedNote, "Warning", MessageButtons::Ok, MessageIcon::Warning);
  else {
    const std::string sfvNote = ReportSfv(dialogs, sfv, plan.writeSfv);
    dialogs.ShowMessage("Archive created successful\n" + FullPathOf(archiveName) + sfvNote, "Information",
                        MessageButtons::Ok, MessageIcon::Information);
  }
}

// An error that left packing: its text, followed by what became of the
// archive's name.
[[noreturn]] void RethrowWithNote(const std::exception_ptr& error, const std::string& stoppedNote) {
  if (stoppedNote.empty()) std::rethrow_exception(error);
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    std::string text = caught.what();
    if (!text.empty() && text.back() == '.') text.pop_back();
    throw std::runtime_error(text + stoppedNote);
  }
}

}  // namespace

TFailureAction AskAboutFailedFile(Dialogs& dialogs, const std::string& question) {
  switch (dialogs.ShowMessage(question, kConfirmCaption, MessageButtons::AbortRetryIgnore, MessageIcon::Question)) {
    case MessageAnswer::Retry: return fxaRetry;
    case MessageAnswer::Ignore: return fxaIgnore;
    default: return fxaAbort;
  }
}

void SetUpWindowArchiver(TZipArchiver& archiver, Dialogs& dialogs) {
  archiver.SetCompressionLevel(clMax);
  archiver.SetCompressionMode(9);
  // Close flushes the archive once before it takes its name; a flush after
  // every update as well would buy nothing a crash could use.
  archiver.Options().FlushBuffers = false;
  archiver.SetFailureConfirmation(
      [&dialogs](const std::string& question) { return AskAboutFailedFile(dialogs, question); });
}

void PackRelease(Dialogs& dialogs, TZipArchiver& archiver, const TReleaseInfo& record, const std::string& insteadSpace,
                 const std::string& outputFolder, PackProgress* progress, bool writeSfv) {
  FileDialogRequest openForZip;
  openForZip.name = "OpenForZIP";
  openForZip.title = kPackTitle;
  openForZip.filter = kReleaseFilesFilter;
  openForZip.folder = outputFolder;

  ReleasePlan plan = MakeReleasePlan(ArchiveName(record, insteadSpace), std::string(), writeSfv);
  // The name is checked before anything is asked, the files once chosen.
  if (Refused(dialogs, plan)) return;
  const std::string& archiveName = plan.archiveName;
  const std::string shortName = ShortName(archiveName);
  // The NFO of an empty suffix is the hidden ".nfo", and the archive name
  // ends in "-.zip": rarely what a release wants.
  if (record.cbSuffix.empty() &&
      !ConfirmWarning(dialogs, "The suffix is empty: the archive will be saved as \"" + shortName + "\". Continue?"))
    return;

  const ChosenFiles chosen = dialogs.ChooseOpenFiles(openForZip);
  if (chosen.files.empty()) return;
  // A file chooser may leave the current folder alone; the archive's
  // relative name must still land in the folder the files were chosen in.
  ChangeFolder(chosen.folder);

  PackJob& job = plan.job;
  job.baseFolder = chosen.folder;
  job.files = chosen.files;
  // Said before the question about replacing it: no answer could make
  // packing an archive into itself keep that file.
  if (Refused(dialogs, plan)) return;
  if (!MayWriteOutputs(dialogs, plan)) return;

  job.admit = [&](const std::string& path, bool isFile) { return StillThere(dialogs, archiver, path, isFile); };
  // Looked at whether or not one is asked for: an archive replaced leaves
  // no SFV that would call it damaged.
  ArchiveSfv sfv(FullPathOf(archiveName), plan.writeSfv, ShortName(SfvPathFor(archiveName)));
  job.sfv = &sfv;
  const PackOutcome outcome = PackFiles(archiver, job, progress);
  if (outcome.error) RethrowWithNote(outcome.error, StoppedNote(outcome, shortName));
  if (outcome.testError)
    dialogs.ShowMessage("Error occured in the archive file", "Error", MessageButtons::Ok, MessageIcon::Error);
  ReportOutcome(dialogs, outcome, sfv, plan);
  // Where the archive is, whatever folder the chooser started in.
  dialogs.OpenFolder(chosen.folder);
}

}  // namespace varnock
