// The one set of checks a release passes before anything of it is written,
// made by both Pack it! and varnock-cli release, in one order.
#pragma once

#include <string>
#include <vector>

#include "output/PackFiles.h"

namespace varnock {

// What a release is about to write: its archive (the bare name from the
// record; job.archive is where it goes), the archive's SFV when one goes
// with it, the notes written before packing, and the files packed into it.
struct ReleasePlan {
  std::string archiveName;
  bool writeSfv = false;
  PackJob job;  // job.archive is the archive's path; job.files and job.baseFolder the files
  // The notes the release writes and then packs first (varnock-cli
  // release); not among job.files. Pack it! packs notes saved before, and
  // has none here.
  std::vector<std::string> notes;

  // The archive's path and, with writeSfv, the SFV's; empty for none.
  std::string ArchivePath() const;
  std::string SfvPath() const;
};

// A plan for `archiveName` in `folder` (the current folder when empty).
ReleasePlan MakeReleasePlan(const std::string& archiveName, const std::string& folder, bool writeSfv);
// A plan for packing `job` as it stands (varnock-cli pack): the archive's
// name is the last element of job.archive; no SFV, no notes. A Windows
// path from a drive's current folder ("C:a.zip") names no folder, and its
// name holds the ':'.
ReleasePlan MakePackPlan(PackJob job);

// Why no archive is made under `name` (a file name, no folder): its
// FileNameRefusal, or, where the system takes it for a device
// (IsDeviceName), "Can't create file "<name>": "<device>" is the name of a
// device on Windows, not of a file." Empty when an archive may have it.
std::string ArchiveNameRefusal(const std::string& name);

// The first reason the plan may not go ahead, checked in this order: the
// archive's name (ArchiveNameRefusal); the archive is one of the files
// (ArchiveAmongFiles); its SFV is one of the files ("The SFV file "<path>"
// is also one of the files to pack."); a note is one of the files ("The
// notes file "<path>" is also one of the files to pack": writing the notes
// would replace that file before it is packed). Empty when none. The name
// alone decides while the files are not yet chosen.
std::string ReleaseRefusal(const ReleasePlan& plan);

// The first of the plan's outputs that could not be written the way it
// will be written, as "Cannot create file "<path>". <reason>"; empty when
// every one can. The notes and the SFV as WriteFileAtomically writes them
// (CheckWritableAtomically: a folder that takes no new file still lets a
// note that is there be rewritten in place), the archive as the archive
// component opens it (Replacement::Open: its temporary file is made and
// removed). Nothing else is written. An output whose folder is not there
// yet is checked by its name alone (CheckReplaceable): the folder is made
// before the first write.
std::string UnwritableOutput(const ReleasePlan& plan);

// The plan's outputs that exist now, the archive before the SFV: what the
// user confirms (Pack it!) or --force allows (release) before they are
// replaced.
std::vector<std::string> ExistingOutputs(const ReleasePlan& plan);

}  // namespace varnock
