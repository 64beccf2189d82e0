// varnock-cli pack: usage, exit codes, the failure answers and the archive
// it leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "ZipTestSupport.h"
#include "cli/PackCommand.h"
#include "platform/File.h"
#include "platform/FileLayer.h"

namespace varnock {
namespace {

struct Result {
  int code;
  std::string out, err;
};

Result Pack(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = RunPackCommand(args, out, err);
  return {code, out.str(), err.str()};
}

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

TEST(PackCommand, PacksAndTestsWithNamesRelativeToTheFirstFilesFolder) {
  test::TempDir dir, other;
  ::mkdir((dir / "sub").c_str(), 0755);
  test::WriteBytes(dir / "app.nfo", "nfo");
  test::WriteBytes(dir / "sub/file_id.diz", "diz");
  test::WriteBytes(other / "x.exe", test::TextLike(2000000));
  const Result r =
      Pack({"--archive", dir / "rel.zip", dir / "app.nfo", dir / "sub/file_id.diz", other / "x.exe", dir / "rel.zip"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  test::ExpectReadersAccept(
      dir / "rel.zip",
      {{"app.nfo", "nfo"}, {"sub/file_id.diz", "diz"}, {(other / "x.exe").substr(1), test::TextLike(2000000)}});
}

TEST(PackCommand, BaseAndLevelAreTaken) {
  test::TempDir dir;
  ::mkdir((dir / "sub").c_str(), 0755);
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

// A file that cannot be packed (missing, a folder, a pipe, a device) stops
// the packing unless failures are ignored; an archive packed before is then
// kept byte for byte.
TEST(PackCommand, AFileThatIsNotThereOrNotAFileStopsThePacking) {
  const struct {
    const char* notAFile;
    const char* onFailure;
    bool previous;
  } cases[] = {
      {"gone.txt", "abort", false}, {"gone.txt", "abort", true},  {"fifo", "abort", true},
      {"folder", "abort", true},    {"gone.txt", "ignore", true}, {"/dev/zero", "abort", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.notAFile) + " " + c.onFailure);
    test::TempDir dir;
    test::WriteBytes(dir / "a.txt", "a");
    test::WriteBytes(dir / "z.txt", "z");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ::mkdir((dir / "folder").c_str(), 0755);
    const std::string old = "an archive packed before";
    if (c.previous) test::WriteBytes(dir / "r.zip", old);
    const std::string bad = c.notAFile[0] == '/' ? std::string(c.notAFile) : dir / c.notAFile;
    const Result r = Pack({"--on-failure", c.onFailure, "--archive", dir / "r.zip", dir / "a.txt", bad, dir / "z.txt"});
    EXPECT_EQ(r.code, 1);
    std::string expected = "varnock-cli pack: \"" + bad + "\" is not a file.\n";
    const bool ignore = std::string(c.onFailure) == "ignore";
    if (!ignore)
      expected += c.previous ? "varnock-cli pack: packing stopped; the previous archive \"" + (dir / "r.zip") +
                                   "\" was kept as it was\n"
                             : "varnock-cli pack: packing stopped; no archive was written\n";
    EXPECT_EQ(r.err, expected);
    if (ignore)
      test::ExpectReadersAccept(dir / "r.zip", {{"a.txt", "a"}, {"z.txt", "z"}});
    else if (c.previous)
      EXPECT_EQ(test::ReadBytes(dir / "r.zip"), old);
    else
      EXPECT_FALSE(FileExists(dir / "r.zip")) << "all the files go in, or none";
    for (const std::string& name : test::FolderNames(dir.Folder())) EXPECT_NE(name[0], '.') << name;
  }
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
    testing::FailingFileLayer layer;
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
                                "\" - Native error: 00033. File processing error, possibly disk is full\n";
    std::string expected;
    for (size_t i = 0; i < c.messages; ++i) expected += message;
    const bool stops = !c.lockedPacked && std::string(c.answer) != "ignore";
    if (stops) expected += "varnock-cli pack: packing stopped; no archive was written\n";
    EXPECT_EQ(r.err, expected) << c.answer;
    if (c.lockedPacked)
      test::ExpectReadersAccept(dir / "r.zip", {{"a.txt", "a"}, {"locked.txt", "L"}, {"z.txt", "z"}});
    else if (stops)
      EXPECT_FALSE(FileExists(dir / "r.zip"));
    else
      test::ExpectReadersAccept(dir / "r.zip", {{"a.txt", "a"}, {"z.txt", "z"}});
  }
}

TEST(PackCommand, ArchiveThatCannotBeCreatedIsExit2) {
  test::TempDir dir;
  test::WriteBytes(dir / "plain", "x");
  test::WriteBytes(dir / "a.txt", "a");
  const Result r = Pack({"--archive", dir / "plain/r.zip", dir / "a.txt"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "varnock-cli pack: Cannot create file \"" + (dir / "plain/r.zip") + "\". Not a directory.\n");
}

}  // namespace
}  // namespace varnock
