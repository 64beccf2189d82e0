// Error texts, the coupled compression settings, opening and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/ExeFolder.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

using test::TempDir;

// The text is the component name and ": " (left out when the name is empty), the table's message
// with its arguments filled in, then " - Native error: " and the code padded to five digits. A
// code no table holds gets "Unknown error", as 12345 does.
TEST(ArchiverErrorText, BuiltFromTablesWithNameArgumentsAndFiveDigitCode) {
  struct Case {
    int code;
    std::vector<std::string> args;
    std::string name;
    std::string text;
  };
  const Case cases[] = {
      {5, {}, "", "Invalid compression mode. Mode must be in [0-9] range - Native error: 00005"},
      {8, {}, "ZipArchiver", "ZipArchiver: Invalid size or check sum of file - Native error: 00008"},
      {33, {"/r/a.exe"}, "ZipArchiver", "ZipArchiver: Cannot open file \"/r/a.exe\" - Native error: 00033"},
      {34,
       {"10", "7"},
       "ZipArchiver",
       "ZipArchiver: Invalid compressed size, rfs.size = 10, count = 7 - Native error: 00034"},
      {41, {"/big"}, "Z", "Z: Cannot compress file '/big'. Zip64 mode is not enabled - Native error: 00041"},
      {43, {"/big"}, "Z", "Z: Cannot compress file '/big'. Zip64 mode is not enabled - Native error: 00043"},
      {19,
       {"/t/FCX"},
       "ZipArchiver",
       "ZipArchiver: Cannot create output file. Probably file is locked by another process. FileName = '/t/FCX'. - "
       "Native error: 00019"},
      {12345, {}, "ZipArchiver", "ZipArchiver: Unknown error - Native error: 12345"},
  };
  // NativeError gives back the code unchanged for every case, the unknown one included.
  for (const Case& c : cases) {
    const EArchiverError error(c.code, c.args, c.name);
    EXPECT_EQ(error.what(), c.text);
    EXPECT_EQ(error.NativeError(), c.code);
  }
  // Codes 41 and 43 share a message and map to the same ErrorCode. A code outside the tables maps
  // to 0.
  EXPECT_EQ(EArchiverError(41).ErrorCode(), EArchiverError(43).ErrorCode());
  EXPECT_EQ(EArchiverError(999).ErrorCode(), 0);
}

// A new archiver starts at mode 1 and the fastest level, and reports the version "1.00 " with its
// trailing space. SetCurrentVersion does not change what CurrentVersion returns.
TEST(CompressionSettings, LevelAndModeStayInStep) {
  TZipArchiver zip;
  EXPECT_EQ(zip.CompressionMode(), 1);
  EXPECT_EQ(zip.CompressionLevel(), clFastest);
  EXPECT_EQ(zip.CurrentVersion(), "1.00 ");
  zip.SetCurrentVersion("2.00");
  EXPECT_EQ(zip.CurrentVersion(), "1.00 ");

  // Each level sets one mode: none gives 0, fastest 1, normal 6 and max 9.
  const std::pair<TCompressionLevel, int> levels[] = {{clNone, 0}, {clFastest, 1}, {clNormal, 6}, {clMax, 9}};
  for (const auto& [level, mode] : levels) {
    zip.SetCompressionLevel(level);
    EXPECT_EQ(zip.CompressionMode(), mode);
  }
  // Going the other way, modes fall into bands: 0 is none, 1-3 fastest, 4-6 normal and 7-9 max.
  // For example, mode 5 reads back as clNormal.
  const TCompressionLevel forMode[] = {clNone,   clFastest, clFastest, clFastest, clNormal,
                                       clNormal, clNormal,  clMax,     clMax,     clMax};
  for (int mode = 0; mode <= 9; ++mode) {
    zip.SetCompressionMode(mode);
    EXPECT_EQ(zip.CompressionLevel(), forMode[mode]) << mode;
  }

  // Both are set to the top first, so that a rejected change can be seen to leave them as they
  // were.
  zip.SetCompressionLevel(clMax);
  zip.SetCompressionMode(9);
  try {
    zip.SetCompressionMode(10);
    FAIL() << "mode 10 accepted";
  } catch (const EArchiverError& e) {
    EXPECT_STREQ(e.what(), "Invalid compression mode. Mode must be in [0-9] range - Native error: 00005");
  }
  // The rejected mode 10 raised error 5 and left mode 9 and level max in place.
  EXPECT_EQ(zip.CompressionMode(), 9);
  EXPECT_EQ(zip.CompressionLevel(), clMax);
}

// A name that ends in a slash counts as blank, just as the empty one does. Open raises error 10
// and the archive stays inactive.
TEST(OpenAndClose, BlankNameIsRefusedBeforeAnythingHappens) {
  for (const std::string name : {"", "/tmp/out/"}) {
    TZipArchiver zip;
    zip.SetFileName(name);
    try {
      zip.Open(kOpenCreate);
      FAIL() << "opened '" << name << "'";
    } catch (const EArchiverError& e) {
      EXPECT_STREQ(e.what(), "ZipArchiver: File name is blank. Specify appropriate file name - Native error: 00010");
    }
    EXPECT_FALSE(zip.Active());
  }
}

// The path runs through a regular file, so creating the archive fails. The FileError text quotes
// the full path and ends with the system's reason.
TEST(OpenAndClose, CreateFailureIsTheFileLayersErrorWithTheFullPath) {
  TempDir dir;
  test::WriteBytes(dir / "plain", "x");
  TZipArchiver zip;
  zip.SetFileName(dir / "plain/rel.zip");
  try {
    zip.Open(kOpenCreate);
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + (dir / "plain/rel.zip") + "\". " + test::ReasonForAFileInThePath());
  }
  EXPECT_FALSE(zip.Active());
}

// The current folder belongs to the whole process, so it is restored once the archiver's scope has
// closed and before the checks run.
TEST(OpenAndClose, RelativeNameLandsInCurrentFolderAndCloseLeavesAnEmptyArchive) {
  TempDir dir;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Folder());
  {
    TZipArchiver zip;
    zip.SetFileName("rel.zip");
    zip.Open(kOpenCreate);
    EXPECT_EQ(zip.Entries().size(), 0u);
    zip.Close();
    // A second Close on an archive that is already closed throws nothing.
    zip.Close();
    EXPECT_FALSE(zip.Active());
  }
  std::filesystem::current_path(before);
  const std::string bytes = test::ReadBytes(dir / "rel.zip");
  // An empty zip is only the end-of-central-directory record: its 4-byte signature followed by 18
  // zero bytes, 22 bytes in all.
  const std::string empty = std::string("PK\x05\x06", 4) + std::string(18, '\0');
  EXPECT_EQ(bytes, empty);
  test::ExpectReadersAccept(dir / "rel.zip", {});
}

// The archive is written beside its name and takes it at Close: until then
// an archive that existed is untouched (its permissions:
// ErrorsAndSettingsPosixTest).
TEST(OpenAndClose, AnExistingArchiveIsReplacedOnlyAtClose) {
  TempDir dir;
  const std::string old(1000, 'x');
  test::WriteBytes(dir / "old.zip", old);
  TZipArchiver zip;
  zip.SetFileName(dir / "old.zip");
  zip.Open(kOpenCreate);
  EXPECT_EQ(test::ReadBytes(dir / "old.zip"), old);
  // The working file sits in the same folder, named with a dot before the archive's name and
  // something after it. The substr compares only that prefix.
  EXPECT_EQ(zip.WorkingPath().substr(0, dir.Path().size() + 8), dir.Path() + ".old.zip");
  zip.Close();
  EXPECT_EQ(zip.LastClose(), crWritten);
  // 22 bytes is the empty archive, so Close replaced the old 1000-byte file.
  EXPECT_EQ(test::ReadBytes(dir / "old.zip").size(), 22u);
  // Only the archive is left, which shows the working file took its name.
  EXPECT_EQ(test::FolderNames(dir.Folder()), std::vector<std::string>{"old.zip"});
}

// Packing that ends early keeps an archive that existed byte for byte; with
// none there, what was complete takes the name.
TEST(OpenAndClose, EndingEarlyKeepsThePreviousArchive) {
  // Both outcomes of ending early are checked. With an old archive, Close reports crKeptPrevious
  // and leaves it untouched; without one, it reports crPartial and the entries added so far take
  // the name.
  for (const bool existed : {true, false}) {
    SCOPED_TRACE(existed);
    TempDir dir;
    const std::string old = "an archive packed before";
    if (existed) test::WriteBytes(dir / "rel.zip", old);
    test::WriteBytes(dir / "a.txt", "a");
    TZipArchiver zip;
    zip.SetFileName(dir / "rel.zip");
    zip.Open(kOpenCreate);
    zip.SetBaseDir(dir.Folder());
    zip.AddByMask(dir / "a.txt", 47, "");
    zip.MarkEndedEarly();
    zip.Close();
    EXPECT_EQ(zip.LastClose(), existed ? crKeptPrevious : crPartial);
    if (existed) {
      EXPECT_EQ(test::ReadBytes(dir / "rel.zip"), old);
    } else {
      test::ExpectReadersAccept(dir / "rel.zip", {{"a.txt", "a"}});
    }
    std::vector<std::string> names = test::FolderNames(dir.Folder());
    std::sort(names.begin(), names.end());
    // Sorting makes the comparison independent of the order in which the folder is listed.
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "rel.zip"})) << "no temporary file left";
  }
}

// The archiver leaves scope without Close and the empty 22-byte archive is still written, so
// destruction closes it.
TEST(OpenAndClose, DestroyingTheComponentClosesTheArchive) {
  TempDir dir;
  {
    TZipArchiver zip;
    zip.SetFileName(dir / "a.zip");
    zip.Open(kOpenCreate);
  }
  EXPECT_EQ(test::ReadBytes(dir / "a.zip").size(), 22u);
}

// This archiver was never opened: adding and testing both raise code 13 before any path or mask is
// used.
TEST(OpenAndClose, OperationsOnAClosedArchiveRaise13) {
  TZipArchiver zip;
  const std::string text = "ZipArchiver: Archive is not open - Native error: 00013";
  try {
    zip.AddByMask("/tmp/x", 47, "");
    FAIL();
  } catch (const EArchiverError& e) {
    EXPECT_EQ(e.what(), text);
  }
  try {
    zip.TestByMask("*.*", 63, "");
    FAIL();
  } catch (const EArchiverError& e) {
    EXPECT_EQ(e.what(), text);
  }
}

}  // namespace
}  // namespace varnock
