// How the archive takes its name: what it refuses to replace, the modes it
// keeps, the locked working file and what a stopped pack leaves at the name.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/File.h"
#include "platform/Path.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/ReplaceArchiveChecks.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

using test::TempDir;

using test::OpenError;
using test::Sorted;

// An archive its owner may not write (no write bit, or the read-only
// attribute) is refused at Open, before a byte is written, and kept whole;
// what else only POSIX has is in ReplaceArchivePosixTest.
TEST(ReplacingTheArchive, RefusesAReadOnlyArchiveAndKeepsItWhole) {
  TempDir dir;
  test::WriteBytes(dir / "read-only.zip", "an archive with no write bit");
  test::MakeReadOnly(dir / "read-only.zip");
  EXPECT_EQ(OpenError(dir / "read-only.zip"),
            "Cannot create file \"" + (dir / "read-only.zip") + "\". " + SystemReason(Fault::kAccessDenied));
  EXPECT_EQ(test::ReadBytes(dir / "read-only.zip"), "an archive with no write bit");
  EXPECT_EQ(test::FolderNames(dir.Folder()), std::vector<std::string>{"read-only.zip"}) << "nothing made beside it";
}

// Two runs pack the same name; the one that stops early (a signal, an
// Abort) leaves the archive the other finished meanwhile exactly as it is.
TEST(ReplacingTheArchive, AStoppedPackLeavesWhatAnotherRunFinished) {
  TempDir dir;
  test::WriteBytes(dir / "big.txt", test::TextLike(50000, 1));
  test::WriteBytes(dir / "small.txt", "from the run that finished");
  TZipArchiver stopped;
  stopped.SetFileName(dir / "out.zip");
  stopped.Open(kOpenCreate);
  stopped.SetBaseDir(dir.Folder());
  stopped.AddByMask(dir / "big.txt", 47, "");

  TZipArchiver finished;
  finished.SetFileName(dir / "out.zip");
  finished.Open(kOpenCreate);
  finished.SetBaseDir(dir.Folder());
  finished.AddByMask(dir / "small.txt", 47, "");
  finished.Close();
  ASSERT_EQ(finished.LastClose(), crWritten);
  const std::string theirs = test::ReadBytes(dir / "out.zip");

  stopped.MarkEndedEarly();
  stopped.Close();
  EXPECT_EQ(stopped.LastClose(), crKeptPrevious);
  EXPECT_EQ(test::ReadBytes(dir / "out.zip"), theirs);
  test::ExpectReadersAccept(dir / "out.zip", {{"small.txt", "from the run that finished"}});
  EXPECT_EQ(Sorted(test::FolderNames(dir.Folder())), (std::vector<std::string>{"big.txt", "out.zip", "small.txt"}));

  // Given up outright, it touches the name neither.
  TZipArchiver abandoned;
  abandoned.SetFileName(dir / "out.zip");
  abandoned.Open(kOpenCreate);
  abandoned.Abandon();
  EXPECT_EQ(abandoned.LastClose(), crKeptPrevious);
  EXPECT_EQ(test::ReadBytes(dir / "out.zip"), theirs);
  EXPECT_EQ(test::FolderNames(dir.Folder()).size(), 3u);
}

// The working file is claimed while the archive is open; what a killed pack
// left under that form goes at the next pack of the name, what a running
// one holds and the user's own files stay.
TEST(ReplacingTheArchive, AKilledPacksWorkingFileGoesAtTheNextPack) {
  TempDir dir;
  test::WriteBytes(dir / ".r.zip.vk-Kil1ed", std::string(100000, 'k'));
  test::WriteBytes(dir / ".r.zip.backup", "the user's");
  TZipArchiver running;
  running.SetFileName(dir / "r.zip");
  running.Open(kOpenCreate);
  const std::string working = running.WorkingPath();
  EXPECT_EQ(LastElement(working).substr(0, 10), ".r.zip.vk-");
  EXPECT_FALSE(test::LockIsFree(working));
  EXPECT_FALSE(FileExists(dir / ".r.zip.vk-Kil1ed"));

  TZipArchiver next;
  next.SetFileName(dir / "r.zip");
  next.Open(kOpenCreate);
  EXPECT_TRUE(FileExists(working)) << "a running pack's file stays";
  next.Close();
  running.Close();
  EXPECT_EQ(Sorted(test::FolderNames(dir.Folder())), (std::vector<std::string>{".r.zip.backup", "r.zip"}));
}

// Archive names up to 255 bytes are written, the longest included.
TEST(ReplacingTheArchive, LongNamesAreWritten) {
  TempDir dir;
  for (const size_t length : {244u, 248u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 4, 'n') + ".zip";
    test::WriteBytes(dir / "a.txt", "a");
    TZipArchiver zip;
    zip.SetFileName(dir / name);
    zip.Open(kOpenCreate);
    zip.SetBaseDir(dir.Folder());
    zip.AddByMask(dir / "a.txt", 47, "");
    zip.Close();
    EXPECT_EQ(zip.LastClose(), crWritten);
    test::ExpectReadersAccept(dir / name, {{"a.txt", "a"}});
  }
  EXPECT_EQ(test::FolderNames(dir.Folder()).size(), 4u);
}

}  // namespace
}  // namespace varnock
