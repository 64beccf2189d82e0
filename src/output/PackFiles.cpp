// Open, add, test, close, in one place for every caller.
#include "output/PackFiles.h"

#include <functional>
#include <optional>
#include <stdexcept>

#include "output/PackProgressFeed.h"
#include "platform/File.h"
#include "platform/FileLayer.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "zip/SourceFile.h"

namespace varnock {
namespace {

// Closes the archive. Packing that was stopped (a cancel, an Abort, an
// error while adding) is given up whole, whether it stopped before any file
// went in or in the test pass after all of them: only its temporary file is
// removed, and the name, whatever another run has put there meanwhile, is
// not touched. An error that left the test pass stops nothing: the archive
// is complete, and what it holds is for the caller to report.
void CloseArchive(TZipArchiver& archiver, const PackOutcome& outcome) {
  if (archiver.EndedEarly() && !outcome.testError)
    archiver.Abandon();
  else
    archiver.Close();
}

// Where the job's relative files are taken from, as the component takes them.
std::string BaseFolderOf(const PackJob& job) {
  return !job.baseFolder.empty() && FolderExists(job.baseFolder) ? job.baseFolder : CurrentFolder();
}

// ArchiveAmongFiles with each file's identity asked of `identityOf` (its
// index in the job and its full path).
bool AmongFiles(const PackJob& job, const std::string& target, const std::string& base,
                const std::function<std::optional<FileIdentity>(size_t, const std::string&)>& identityOf) {
  const std::string self = FullPathOf(target);
  // Looked at once: with no file there, only its own name can be it, and
  // the files need no look of their own.
  const std::optional<FileIdentity> selfIdentity = IdentityOf(self);
  for (size_t i = 0; i < job.files.size(); ++i) {
    const std::string path = FullPathOf(PathFrom(base, job.files[i]));
    if (path == self || (selfIdentity && identityOf(i, path) == selfIdentity)) return true;
  }
  return false;
}

std::string ArchiveAmongFiles(
    const PackJob& job, const std::string& base,
    const std::function<std::optional<FileIdentity>(size_t, const std::string&)>& identityOf) {
  if (!AmongFiles(job, job.archive, base, identityOf)) return {};
  return "The archive \"" + EscapeControlCharacters(job.archive) + "\" is also one of the files to pack";
}

// One update of the archive with the files `job.admit` lets in, each as
// `found` saw it; a stop takes the whole update back.
void AddFiles(TZipArchiver& archiver, const PackJob& job, const std::vector<std::optional<SourceFacts>>& found,
              PackProgressFeed& feed, const std::function<bool()>& stopped, bool& passedOver) {
  archiver.BeginUpdate();
  for (size_t i = 0; i < job.files.size() && !stopped(); ++i) {
    feed.StartFile(i);
    const bool isFile = found[i] && found[i]->isRegular;
    if (!job.admit || job.admit(job.files[i], isFile))
      archiver.AddByMask(job.files[i], kAddFileAttributes, "", isFile ? &*found[i] : nullptr);
    else
      passedOver = true;
  }
  if (stopped())
    archiver.CancelUpdate();
  else
    archiver.EndUpdate();
}

}  // namespace

std::string ArchiveAmongFiles(const PackJob& job) {
  return ArchiveAmongFiles(job, BaseFolderOf(job), [](size_t, const std::string& path) { return IdentityOf(path); });
}

bool IsAmongFiles(const PackJob& job, const std::string& path) {
  return AmongFiles(job, path, BaseFolderOf(job), [](size_t, const std::string& file) { return IdentityOf(file); });
}

PackOutcome PackFiles(TZipArchiver& archiver, const PackJob& job, PackProgress* progress) {
  PackOutcome outcome;
  // Each file is looked at once before it is opened: whether it is the
  // archive itself, its size for the progress, whether it is there for
  // `admit`, its facts for the entry.
  const std::string base = BaseFolderOf(job);
  std::vector<std::optional<SourceFacts>> found;
  std::vector<std::uint64_t> sizes;
  found.reserve(job.files.size());
  sizes.reserve(job.files.size());
  for (const std::string& file : job.files) {
    found.push_back(InspectSource(PathFrom(base, file)));
    sizes.push_back(found.back() && found.back()->isRegular ? found.back()->size : 0);
  }
  const auto foundIdentity = [&](size_t i, const std::string&) -> std::optional<FileIdentity> {
    if (!found[i]) return std::nullopt;
    return FileIdentity{found[i]->device, found[i]->inode};
  };
  if (const std::string refusal = ArchiveAmongFiles(job, base, foundIdentity); !refusal.empty()) {
    outcome.error = std::make_exception_ptr(std::runtime_error(refusal));
    return outcome;
  }
  try {
    archiver.SetFileName(job.archive);
    archiver.Open(kOpenCreate);
  } catch (...) {
    outcome.error = std::current_exception();
    return outcome;
  }
  archiver.SetBaseDir(job.baseFolder);
  PackProgressFeed feed(archiver, progress, job.files, sizes);
  // An Abort the component was given ends packing as well: its update is
  // gone, and a file added after it would open an update of its own.
  const auto stopped = [&] { return feed.Cancelled() || archiver.EndedEarly() || (job.stop && job.stop()); };
  try {
    AddFiles(archiver, job, found, feed, stopped, outcome.passedOver);
  } catch (...) {
    outcome.error = std::current_exception();
  }
  if (!outcome.error && !stopped()) {
    feed.StartTest();
    try {
      archiver.TestByMask(kAllEntries, kTestAllAttributes, "");
    } catch (...) {
      outcome.testError = std::current_exception();
    }
  }
  // The progress goes before anything else is said: a message under it
  // could not be answered.
  feed.End();
  outcome.cancelled = feed.Cancelled();
  // An error or a stop gives the archive up: an archive that existed stays
  // as it was, and no temporary file waits for a later pack.
  if (outcome.error || (job.stop && job.stop())) archiver.MarkEndedEarly();
  if (job.sfv) {
    // Settled while the archive is whole under its temporary name: no
    // moment sees an SFV beside an archive it does not describe.
    archiver.BeforeNaming = [&](TBaseArchiver& closing) {
      const bool complete =
          !outcome.testError && !outcome.passedOver && !closing.PassedOverFailures() && !closing.EndedEarly();
      job.sfv->BeforeNaming(closing.WorkingPath(), complete);
    };
  }
  CloseArchive(archiver, outcome);
  archiver.BeforeNaming = nullptr;
  outcome.closed = archiver.LastClose();
  if (job.sfv) job.sfv->AfterClose(outcome.closed);
  outcome.noneWritten = outcome.closed == crDiscarded;
  return outcome;
}

}  // namespace varnock
