// The packing sequence that Pack it! and varnock-cli share: open
// the archive, add each file, test every entry, close. All the files go in
// one update: the component knows every file before it writes the first,
// compresses across them on every core and writes one central directory.
// Stopped early (a cancel or an Abort, in adding or in testing, or an error
// while adding), the update is given up whole, and no archive is left where
// there was none.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "output/ArchiveSfv.h"
#include "output/PackProgress.h"
#include "zip/ZipArchiver.h"

namespace varnock {

// Files to add: everything but folders (read-only, hidden, system, archive).
inline constexpr std::uint16_t kAddFileAttributes = 47;
// Entries to test: all of them, folders included.
inline constexpr std::uint16_t kTestAllAttributes = 63;
inline constexpr const char* kAllEntries = "*.*";

struct PackJob {
  std::string archive;             // the component's FileName
  std::string baseFolder;          // the base of the stored names
  std::vector<std::string> files;  // full paths, added in this order
  // Asked before each file, with whether it was a regular file when packing
  // looked at it; false leaves it out (the caller has said why).
  std::function<bool(const std::string& path, bool isFile)> admit;
  // True once packing is to stop: no further file, no test pass.
  std::function<bool()> stop;
  // The SFV kept in step with the archive as it takes its name (told
  // whether every file went in and every entry passed its test); none
  // looked at when null.
  ArchiveSfv* sfv = nullptr;
};

struct PackOutcome {
  // What Open or adding threw; the archive is closed by then.
  std::exception_ptr error;
  // What left the test pass.
  std::exception_ptr testError;
  // The progress asked to stop.
  bool cancelled = false;
  // `admit` left a file out.
  bool passedOver = false;
  // What Close did; crNone when the archive was never opened.
  TCloseResult closed = crNone;
  // Packing ended early with no archive of that name before: it was given
  // up whole, and no archive was written (closed is crDiscarded).
  bool noneWritten = false;
};

// "The archive "<job.archive>" is also one of the files to pack" when one of
// `job.files` is the archive itself: the same file through any symbolic or
// hard link, or the same name when neither exists yet. Packing would write
// over that input, and it would be lost. A relative file is taken against
// the base folder, as the component takes it, and the archive against the
// current folder. Empty when no file is the archive.
std::string ArchiveAmongFiles(const PackJob& job);
// Whether `path` (another output that goes with the archive) is one of the
// job's files, by the same rule.
bool IsAmongFiles(const PackJob& job, const std::string& path);

// Never throws for what packing meets: the outcome says it. An archive that
// is one of its own files (ArchiveAmongFiles) is refused before anything is
// opened or written: the refusal is the outcome's error. With
// `progress`, adding and testing are reported to it from the moment the
// archive is open, and it ends before this returns.
PackOutcome PackFiles(TZipArchiver& archiver, const PackJob& job, PackProgress* progress);

}  // namespace varnock
