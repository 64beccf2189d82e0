// The one set of checks a release passes before anything of it is written,
// made by both Pack it! and varnock-cli release, in one order.
#pragma once

#include <string>
#include <vector>

#include "output/PackFiles.h"

namespace varnock {

// What a release is about to write: its archive (the bare name from the
// record; job.archive is where it goes), the archive's SFV when one goes
// with it, and the files packed into it.
struct ReleasePlan {
  std::string archiveName;
  bool writeSfv = false;
  PackJob job;  // job.archive is the archive's path; job.files and job.baseFolder the files

  // The archive's path and, with writeSfv, the SFV's; empty for none.
  std::string ArchivePath() const;
  std::string SfvPath() const;
};

// A plan for `archiveName` in `folder` (the current folder when empty).
ReleasePlan MakeReleasePlan(const std::string& archiveName, const std::string& folder, bool writeSfv);

// The first reason the plan may not go ahead, checked in this order: the
// archive's name is no plain file name (FileNameRefusal); the archive is
// one of the files (ArchiveAmongFiles); its SFV is one of the files ("The
// SFV file "<path>" is also one of the files to pack."). Empty when none.
// The name alone decides while the files are not yet chosen.
std::string ReleaseRefusal(const ReleasePlan& plan);

// The plan's outputs that exist now, the archive before the SFV: what the
// user confirms (Pack it!) or --force allows (release) before they are
// replaced.
std::vector<std::string> ExistingOutputs(const ReleasePlan& plan);

}  // namespace varnock
