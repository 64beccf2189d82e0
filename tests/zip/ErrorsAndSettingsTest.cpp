// Error texts, the coupled compression settings, opening and closing.
#include <gtest/gtest.h>
#include <unistd.h>

#include "ZipTestSupport.h"
#include "platform/ExeFolder.h"
#include "platform/File.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

using test::ScratchFolder;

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
      {34, {"10", "7"}, "ZipArchiver",
       "ZipArchiver: Invalid compressed size, rfs.size = 10, count = 7 - Native error: 00034"},
      {41, {"/big"}, "Z", "Z: Cannot compress file '/big'. Zip64 mode is not enabled - Native error: 00041"},
      {43, {"/big"}, "Z", "Z: Cannot compress file '/big'. Zip64 mode is not enabled - Native error: 00043"},
      {19, {"/t/FCX"}, "ZipArchiver",
       "ZipArchiver: Cannot create output file. Probably file is locked by another process. FileName = '/t/FCX'. - "
       "Native error: 00019"},
      {12345, {}, "ZipArchiver", "ZipArchiver: Unknown error - Native error: 12345"},
  };
  for (const Case& c : cases) {
    const EArchiverError error(c.code, c.args, c.name);
    EXPECT_EQ(error.what(), c.text);
    EXPECT_EQ(error.NativeError(), c.code);
  }
  EXPECT_EQ(EArchiverError(41).ErrorCode(), EArchiverError(43).ErrorCode());
  EXPECT_EQ(EArchiverError(999).ErrorCode(), 0);
}

TEST(CompressionSettings, LevelAndModeStayInStep) {
  TZipArchiver zip;
  EXPECT_EQ(zip.CompressionMode(), 1);
  EXPECT_EQ(zip.CompressionLevel(), clFastest);
  EXPECT_EQ(zip.CurrentVersion(), "1.00 ");
  zip.SetCurrentVersion("2.00");
  EXPECT_EQ(zip.CurrentVersion(), "1.00 ");

  const std::pair<TCompressionLevel, int> levels[] = {{clNone, 0}, {clFastest, 1}, {clNormal, 6}, {clMax, 9}};
  for (const auto& [level, mode] : levels) {
    zip.SetCompressionLevel(level);
    EXPECT_EQ(zip.CompressionMode(), mode);
  }
  const TCompressionLevel forMode[] = {clNone, clFastest, clFastest, clFastest, clNormal,
                                       clNormal, clNormal, clMax, clMax, clMax};
  for (int mode = 0; mode <= 9; ++mode) {
    zip.SetCompressionMode(mode);
    EXPECT_EQ(zip.CompressionLevel(), forMode[mode]) << mode;
  }

  zip.SetCompressionLevel(clMax);
  zip.SetCompressionMode(9);
  try {
    zip.SetCompressionMode(10);
    FAIL() << "mode 10 accepted";
  } catch (const EArchiverError& e) {
    EXPECT_STREQ(e.what(), "Invalid compression mode. Mode must be in [0-9] range - Native error: 00005");
  }
  EXPECT_EQ(zip.CompressionMode(), 9);
  EXPECT_EQ(zip.CompressionLevel(), clMax);
}

TEST(OpenAndClose, BlankNameIsRefusedBeforeAnythingHappens) {
  for (const std::string name : {"", "/tmp/out/"}) {
    TZipArchiver zip;
    zip.SetFileName(name);
    try {
      zip.Open(kOpenCreate);
      FAIL() << "opened '" << name << "'";
    } catch (const EArchiverError& e) {
      EXPECT_STREQ(e.what(),
                   "ZipArchiver: File name is blank. Specify appropriate file name - Native error: 00010");
    }
    EXPECT_FALSE(zip.Active());
  }
}

TEST(OpenAndClose, CreateFailureIsTheFileLayersErrorWithTheFullPath) {
  ScratchFolder dir;
  test::WriteBytes(dir / "plain", "x");
  TZipArchiver zip;
  zip.SetFileName(dir / "plain/rel.zip");
  try {
    zip.Open(kOpenCreate);
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + (dir / "plain/rel.zip") + "\". Not a directory.");
  }
  EXPECT_FALSE(zip.Active());
}

TEST(OpenAndClose, RelativeNameLandsInCurrentFolderAndCloseLeavesAnEmptyArchive) {
  ScratchFolder dir;
  const std::string before = CurrentFolder();
  ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
  {
    TZipArchiver zip;
    zip.SetFileName("rel.zip");
    zip.Open(kOpenCreate);
    EXPECT_EQ(zip.Entries().size(), 0u);
    zip.Close();
    zip.Close();
    EXPECT_FALSE(zip.Active());
  }
  ASSERT_EQ(::chdir(before.c_str()), 0);
  const std::string bytes = test::ReadBytes(dir / "rel.zip");
  const std::string empty = std::string("PK\x05\x06", 4) + std::string(18, '\0');
  EXPECT_EQ(bytes, empty);
  test::ExpectReadersAccept(dir / "rel.zip", {});
}

TEST(OpenAndClose, OpeningAnExistingArchiveEmptiesItAtOnce) {
  ScratchFolder dir;
  test::WriteBytes(dir / "old.zip", std::string(1000, 'x'));
  TZipArchiver zip;
  zip.SetFileName(dir / "old.zip");
  zip.Open(kOpenCreate);
  EXPECT_EQ(test::ReadBytes(dir / "old.zip").size(), 0u);
  zip.Close();
  EXPECT_EQ(test::ReadBytes(dir / "old.zip").size(), 22u);
}

TEST(OpenAndClose, DestroyingTheComponentClosesTheArchive) {
  ScratchFolder dir;
  {
    TZipArchiver zip;
    zip.SetFileName(dir / "a.zip");
    zip.Open(kOpenCreate);
  }
  EXPECT_EQ(test::ReadBytes(dir / "a.zip").size(), 22u);
}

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
