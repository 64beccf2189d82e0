// The checks of a release plan.
#include "output/ReleaseChecks.h"

#include <utility>

#include "output/NameCheck.h"
#include "output/SfvFile.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Replacement.h"
#include "platform/Text.h"

namespace varnock {

std::string ReleasePlan::ArchivePath() const { return job.archive; }

std::string ReleasePlan::SfvPath() const { return writeSfv ? SfvPathFor(job.archive) : std::string(); }

ReleasePlan MakeReleasePlan(const std::string& archiveName, const std::string& folder, bool writeSfv) {
  ReleasePlan plan;
  plan.archiveName = archiveName;
  plan.writeSfv = writeSfv;
  plan.job.archive = folder.empty() ? archiveName : JoinPath(folder, archiveName);
  return plan;
}

ReleasePlan MakePackPlan(PackJob job) {
  ReleasePlan plan;
  plan.archiveName = LastElement(job.archive);
  plan.job = std::move(job);
  return plan;
}

std::string ArchiveNameRefusal(const std::string& name) {
  if (std::string refusal = FileNameRefusal(name); !refusal.empty()) return refusal;
  // Written to a device, the archive would reach no disk; Windows packs it
  // all and only then fails to give it its name, or sends it to a port.
  if (IsDeviceName(name)) {
    std::string device = name.substr(0, name.find('.'));
    while (!device.empty() && device.back() == ' ') device.pop_back();
    return "Can't create file \"" + EscapeControlCharacters(name) + "\": \"" + device +
           "\" is the name of a device on Windows, not of a file.";
  }
  return {};
}

std::string ReleaseRefusal(const ReleasePlan& plan) {
  if (std::string refusal = ArchiveNameRefusal(plan.archiveName); !refusal.empty()) return refusal;
  if (std::string refusal = ArchiveAmongFiles(plan.job); !refusal.empty()) return refusal;
  // An SFV written over one of the files it describes would describe
  // another file than the one packed.
  if (plan.writeSfv && IsAmongFiles(plan.job, plan.SfvPath()))
    return "The SFV file \"" + EscapeControlCharacters(plan.SfvPath()) + "\" is also one of the files to pack.";
  // The user's file would be replaced by the notes before it was packed,
  // and lost with it.
  for (const std::string& note : plan.notes)
    if (IsAmongFiles(plan.job, note))
      return "The notes file \"" + EscapeControlCharacters(note) + "\" is also one of the files to pack";
  return {};
}

std::string UnwritableOutput(const ReleasePlan& plan) {
  // The outputs in the order they are written: a release refused here has
  // written none of them.
  std::vector<std::pair<std::string, bool>> outputs;  // path, written whole by WriteFileAtomically
  for (const std::string& note : plan.notes) outputs.emplace_back(note, true);
  outputs.emplace_back(plan.ArchivePath(), false);
  if (plan.writeSfv) outputs.emplace_back(plan.SfvPath(), true);
  try {
    for (const auto& [path, atomically] : outputs) {
      if (!FolderExists(FolderOf(FullPathOf(path))))
        CheckReplaceable(path);
      else if (atomically)
        CheckWritableAtomically(path);
      else
        Replacement::Open(path).Discard();
    }
  } catch (const FileError& error) {
    return EscapeControlCharacters(error.what());
  }
  return {};
}

std::vector<std::string> ExistingOutputs(const ReleasePlan& plan) {
  std::vector<std::string> existing;
  if (FileExists(plan.ArchivePath())) existing.push_back(plan.ArchivePath());
  if (plan.writeSfv && FileExists(plan.SfvPath())) existing.push_back(plan.SfvPath());
  return existing;
}

}  // namespace varnock
