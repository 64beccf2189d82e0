// Where the outside readers of the archive tests run, one source per
// system: on POSIX they read each case at once; Windows has none of them,
// so each case is left in $VARNOCK_READBACK_DIR for a Linux machine to read
// later (scripts/readback-check.sh), and nothing happens without it.
// Only ZipReadBack.cpp includes this.
#pragma once

#include <memory>
#include <string>

#include "support/TempDir.h"

namespace varnock::test {

// A fresh folder for one case (manifest.json and the files it names), or
// "" when no reader will ever see it. `scratch` keeps a folder that lives
// only as long as the check.
std::string ReaderCaseFolder(std::unique_ptr<TempDir>& scratch);
// The archive as the manifest names it: its own path where the readers run
// at once, else a copy named `name` in `folder`.
std::string ArchiveForReaders(const std::string& archive, const std::string& folder, const std::string& name);
// Reads the case now and reports a failure as the test's, or leaves it.
void ReadCase(const std::string& folder);

}  // namespace varnock::test
