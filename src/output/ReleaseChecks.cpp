// The checks of a release plan.
#include "output/ReleaseChecks.h"

#include "output/NameCheck.h"
#include "output/SfvFile.h"
#include "platform/File.h"
#include "platform/Path.h"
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

std::string ReleaseRefusal(const ReleasePlan& plan) {
  if (std::string refusal = FileNameRefusal(plan.archiveName); !refusal.empty()) return refusal;
  if (std::string refusal = ArchiveAmongFiles(plan.job); !refusal.empty()) return refusal;
  // An SFV written over one of the files it describes would describe
  // another file than the one packed.
  if (plan.writeSfv && IsAmongFiles(plan.job, plan.SfvPath()))
    return "The SFV file \"" + EscapeControlCharacters(plan.SfvPath()) + "\" is also one of the files to pack.";
  return {};
}

std::vector<std::string> ExistingOutputs(const ReleasePlan& plan) {
  std::vector<std::string> existing;
  if (FileExists(plan.ArchivePath())) existing.push_back(plan.ArchivePath());
  if (plan.writeSfv && FileExists(plan.SfvPath())) existing.push_back(plan.SfvPath());
  return existing;
}

}  // namespace varnock
