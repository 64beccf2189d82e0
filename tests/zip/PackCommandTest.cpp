// varnock-cli pack: usage, exit codes, the failure answers and the archive
// it leaves.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/PackCommand.h"
#include "platform/File.h"
#include "platform/FileLayer.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "support/FailingFileLayer.h"
#include "support/NoiseBytes.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/PackCommandChecks.h"

namespace varnock {
namespace {

using Result = test::PackResult;
using test::Pack;

TEST(PackCommand, BadUsageIsExit2WithTheReason) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"file.txt"},
      {"--archive", "x.zip"},
      {"--archive"},
      {"--archive", "x.zip", "--level", "10", "f"},
      {"--archive", "x.zip", "--level", "", "f"},
      {"--archive", "x.zip", "--on-failure", "maybe", "f"},
      {"--archive", "x.zip", "--names", "utf-8", "f"},
      {"--archive", "x.zip", "--names", "f"},
      {"--archive", "x.zip", "--verbose", "1", "f"},
  };
  for (const auto& args : cases) {
    const Result r = Pack(args);
    EXPECT_EQ(r.code, 2) << ::testing::PrintToString(args);
    EXPECT_NE(r.err.find("varnock-cli pack: "), std::string::npos);
    EXPECT_NE(r.err.find("Usage:"), std::string::npos);
  }
}

// A file from another folder names none of its folders.
TEST(PackCommand, PacksAndTestsWithNamesRelativeToTheFirstFilesFolder) {
  test::TempDir dir, other;
  std::filesystem::create_directory(dir / "sub");
  test::WriteBytes(dir / "app.nfo", "nfo");
  test::WriteBytes(dir / "sub/file_id.diz", "diz");
  test::WriteBytes(other / "x.exe", test::TextLike(2000000));
  const Result r = Pack({"--archive", dir / "rel.zip", dir / "app.nfo", dir / "sub/file_id.diz", other / "x.exe"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  test::ExpectReadersAccept(dir / "rel.zip",
                            {{"app.nfo", "nfo"}, {"sub/file_id.diz", "diz"}, {"x.exe", test::TextLike(2000000)}});
}

TEST(PackCommand, BaseAndLevelAreTaken) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  test::WriteBytes(dir / "sub/a.txt", "aaaa");
  const Result r = Pack({"--level", "0", "--base", dir.Folder(), "--archive", dir / "r.zip", dir / "sub/a.txt"});
  EXPECT_EQ(r.code, 0) << r.err;
  const test::ParsedArchive archive = test::ParseArchive(test::ReadBytes(dir / "r.zip"));
  ASSERT_EQ(archive.entries.size(), 1u);
  EXPECT_EQ(archive.entries[0].name, "sub/a.txt");
  EXPECT_EQ(archive.entries[0].method, 0);
}

// --names utf8 stores UTF-8 names under the UTF-8 flag; cp866, and no
// option at all, the DOS code page with the UTF-8 form in an extra field.
TEST(PackCommand, NamesAreStoredInTheEncodingAsked) {
  const struct {
    std::vector<std::string> option;
    const char* stored;
    std::uint16_t flags;
    size_t extra;
  } cases[] = {
      {{}, "\x8F\xE0\xA8\xA2\xA5\xE2.txt", 0, 9 + 16},
      {{"--names", "cp866"}, "\x8F\xE0\xA8\xA2\xA5\xE2.txt", 0, 9 + 16},
      {{"--names", "utf8"}, "Привет.txt", 0x0800, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.option));
    test::TempDir dir;
    test::WriteBytes(dir / "Привет.txt", "hello");
    std::vector<std::string> args = c.option;
    for (const std::string& word : {std::string("--archive"), dir / "rel.zip", dir / "Привет.txt"})
      args.push_back(word);
    const Result r = Pack(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const test::ParsedArchive archive = test::ParseArchive(test::ReadBytes(dir / "rel.zip"));
    ASSERT_EQ(archive.entries.size(), 1u);
    EXPECT_EQ(archive.entries[0].name, c.stored);
    EXPECT_EQ(test::Le16(archive.entries[0].central.data() + 8), c.flags);
    EXPECT_EQ(archive.entries[0].extra.size(), c.extra);
    test::ExpectReadersAccept(dir / "rel.zip", {{c.stored, "hello"}}, c.flags);
  }
}

// A file that cannot be packed (missing, a folder; pipes and devices:
// PackCommandPosixTest) stops the packing unless failures are ignored; an
// archive packed before is then kept byte for byte.
TEST(PackCommand, AFileThatIsNotThereOrNotAFileStopsThePacking) {
  const test::NotAFileCase cases[] = {
      {"gone.txt", "abort", false}, {"gone.txt", "abort", true}, {"folder", "abort", true},
      {"gone.txt", "ignore", true}, {"folder", "ignore", false},
  };
  for (const auto& c : cases)
    test::ExpectNotAFileStopsThePacking(
        c, [](const test::TempDir& dir) { std::filesystem::create_directory(dir / "folder"); });
}

TEST(PackCommand, FailureAnswersComeFromTheOption) {
  struct Case {
    const char* answer;
    int lockedOpens;  // how often opening the locked file fails
    int code;
    size_t messages;
    bool lockedPacked;
  };
  const Case cases[] = {
      {"abort", -1, 1, 1, false},
      {"ignore", -1, 1, 1, false},
      {"retry-once", -1, 1, 2, false},
      {"retry-once", 1, 1, 1, true},
  };
  // Abort stops the packing there, and the files are packed in one update:
  // none of them go in.
  for (const Case& c : cases) {
    test::TempDir dir;
    test::WriteBytes(dir / "a.txt", "a");
    test::WriteBytes(dir / "locked.txt", "L");
    test::WriteBytes(dir / "z.txt", "z");
    test::FailingFileLayer layer;
    layer.openFailPath = dir / "locked.txt";
    layer.openFailures = c.lockedOpens;
    Result r;
    {
      ScopedFileLayer scoped(layer);
      r = Pack(
          {"--on-failure", c.answer, "--archive", dir / "r.zip", dir / "a.txt", dir / "locked.txt", dir / "z.txt"});
    }
    EXPECT_EQ(r.code, c.code) << c.answer;
    const std::string message = "ZipArchiver: Cannot open file \"" + (dir / "locked.txt") +
                                "\" - Native error: 00033. File processing error: permission denied.\n";
    std::string expected;
    for (size_t i = 0; i < c.messages; ++i) expected += message;
    const bool stops = !c.lockedPacked && std::string(c.answer) != "ignore";
    if (stops) expected += "varnock-cli pack: packing stopped; no archive was written.\n";
    EXPECT_EQ(r.err, expected) << c.answer;
    if (c.lockedPacked)
      test::ExpectReadersAccept(dir / "r.zip", {{"a.txt", "a"}, {"locked.txt", "L"}, {"z.txt", "z"}});
    else if (stops)
      EXPECT_FALSE(FileExists(dir / "r.zip"));
    else
      test::ExpectReadersAccept(dir / "r.zip", {{"a.txt", "a"}, {"z.txt", "z"}});
  }
}

// An archive that is also one of its own files would be written over before
// it was read: refused before anything is written, however the two names
// reach the one file (symbolic links: PackCommandPosixTest), and whether or
// not it is there yet.
TEST(PackCommand, AnArchiveThatIsOneOfItsFilesIsRefusedBeforeAnythingIsWritten) {
  const test::SameFileCase cases[] = {
      {"the same name", "data.txt", "data.txt", false},
      {"the same name, relative to the current folder", "data.txt", "data.txt", true},
      {"the same file under another spelling", "data.txt", "sub/../data.txt", false},
      {"a hard link", "hard.zip", "data.txt", false},
      {"an archive packed before", "old.zip", "old.zip", false},
      {"a name that is not there yet", "new.zip", "new.zip", false},
  };
  for (const auto& c : cases) test::ExpectSameFileRefused(c, [](const test::TempDir&) {});
}

// In one update the files are read ahead of the entry being written; a file
// written to meanwhile would go in cut at the size it had when it was opened.
// It is a failed file at its own turn, whatever the answer.
TEST(PackCommand, AFileThatGrowsWhileItIsPackedIsAFailedFile) {
  for (const std::string answer : {"ignore", "abort", "retry-once"}) {
    SCOPED_TRACE(answer);
    test::TempDir dir;
    test::WriteBytes(dir / "a.txt", "a");
    test::WriteBytes(dir / "grows.bin", test::NoiseBytes(4000000));
    test::WriteBytes(dir / "z.txt", "z");
    test::FailingFileLayer layer;
    layer.changePath = dir / "grows.bin";
    layer.changeAppend = "written while it was packed";
    layer.changes = -1;
    Result r;
    {
      ScopedFileLayer scoped(layer);
      r = Pack({"--on-failure", answer, "--archive", dir / "r.zip", dir / "a.txt", dir / "grows.bin", dir / "z.txt"});
    }
    EXPECT_EQ(r.code, 1);
    const std::string message = "ZipArchiver: File \"" + (dir / "grows.bin") +
                                "\" changed while it was packed - Native error: 00061. File processing error: "
                                "the file changed while it was packed.\n";
    if (answer == "ignore") {
      EXPECT_EQ(r.err, message);
      test::ExpectReadersAccept(dir / "r.zip", {{"a.txt", "a"}, {"z.txt", "z"}});
    } else {
      EXPECT_EQ(r.err, (answer == "abort" ? message : message + message) +
                           "varnock-cli pack: packing stopped; no archive was written.\n");
      EXPECT_FALSE(FileExists(dir / "r.zip"));
    }
  }
}

// The archive's own name is refused before the first file is read when
// Windows would not keep a file under it, in the words Save and Pack it!
// use: a character Windows forbids in a file name on every system
// ("rel1.zip:hidden" would be a hidden stream of rel1.zip there), and the
// name of a device on Windows only, where packing would end in a name the
// archive cannot take, or at a port. Elsewhere a device's name is an
// ordinary name, and the archive is packed under it.
TEST(PackCommand, ArchiveNamesWindowsRefusesAreRefusedBeforeAnythingIsPacked) {
  constexpr bool kWindows = test::kWindowsBuild;
  const std::string forbidden = "a file name may not hold \\ / : * ? \" < > | or a control character.";
  const struct {
    const char* name;
    bool forbidden;      // holds a character Windows forbids
    const char* device;  // the device Windows takes it for, or null
  } cases[] = {
      {"rel1.zip:hidden", true, nullptr},
      {"a*b.zip", true, nullptr},
      {"a?.zip", true, nullptr},
      {"say \"a\".zip", true, nullptr},
      {"a<b>.zip", true, nullptr},
      {"a|b.zip", true, nullptr},
      {"a\x01.zip", true, nullptr},
      {"LPT1.zip", false, "LPT1"},
      {"CON", false, "CON"},
      {"con.zip", false, "con"},
      {"Nul .zip", false, "Nul"},
      {"aux.tar.zip", false, "aux"},
      {"PRN", false, "PRN"},
      {"com9.zip", false, "com9"},
      {"lpt\xC2\xB9.zip", false, "lpt\xC2\xB9"},
      {"COM\xC2\xB3", false, "COM\xC2\xB3"},
      {"COM10.zip", false, nullptr},
      {"CONSOLE.zip", false, nullptr},
      {"xnul.zip", false, nullptr},
      {"LPT1_Full-nl.zip", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::WriteBytes(dir / "in.bin", test::TextLike(100000));
    const Result r = Pack({"--archive", dir / c.name, dir / "in.bin"});
    if (c.forbidden || (c.device && kWindows)) {
      EXPECT_EQ(r.code, 2);
      const std::string shown = EscapeControlCharacters(c.name);
      EXPECT_EQ(r.err, "varnock-cli pack: Can't create file \"" + shown + "\": " +
                           (c.forbidden ? forbidden
                                        : "\"" + std::string(c.device) +
                                              "\" is the name of a device on Windows, not of a file.") +
                           "\n");
      EXPECT_EQ(test::FolderNames(dir.Folder()), std::vector<std::string>{"in.bin"}) << "nothing written";
    } else {
      EXPECT_EQ(r.code, 0) << r.err;
      test::ExpectReadersAccept(dir / c.name, {{"in.bin", test::TextLike(100000)}});
    }
  }
}

// Only the archive's own name is held to the rule: its folders are the
// system's business ("C:\\x\\a.zip" on Windows, a folder with ':' or '*'
// in its name on POSIX).
TEST(PackCommand, TheArchivesFoldersMayHoldWhatTheSystemAllows) {
  test::TempDir dir;
  test::WriteBytes(dir / "in.bin", "in");
#ifdef _WIN32
  const std::string folder = dir.File("sub");
  ASSERT_EQ(folder.substr(1, 2), ":\\");
#else
  const std::string folder = dir.File("we:ird*");
#endif
  std::filesystem::create_directory(test::Utf8Path(folder));
  const Result r = Pack({"--archive", folder + test::kSeparator + "a.zip", dir / "in.bin"});
  EXPECT_EQ(r.code, 0) << r.err;
  test::ExpectReadersAccept(folder + test::kSeparator + "a.zip", {{"in.bin", "in"}});
}

TEST(PackCommand, ArchiveThatCannotBeCreatedIsExit2) {
  test::TempDir dir;
  test::WriteBytes(dir / "plain", "x");
  test::WriteBytes(dir / "a.txt", "a");
  const Result r = Pack({"--archive", dir / "plain/r.zip", dir / "a.txt"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "varnock-cli pack: Cannot create file \"" + (dir / "plain/r.zip") + "\". " +
                       test::ReasonForAFileInThePath() + "\n");
}

}  // namespace
}  // namespace varnock
