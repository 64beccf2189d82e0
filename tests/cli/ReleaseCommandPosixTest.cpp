// varnock-cli release over what only POSIX has at an output's name: a pipe,
// and control characters in names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ReleaseCommandFixture.h"
#include "support/ZipReadBack.h"

namespace varnock {
namespace {

// True when `text` holds no control character but line ends: nothing a
// terminal would obey.
bool OnlyPrintable(const std::string& text) {
  for (const char c : text)
    if (c != '\n' && (static_cast<unsigned char>(c) < 0x20 || c == '\x7F')) return false;
  return true;
}

// A name with control characters, from the command line or a folder, is
// shown with them written \xNN in every line that names it, whatever the
// command; the output and its control characters are never obeyed.
TEST_F(ReleaseCommand, NamesAreShownWithTheirControlCharactersEscaped) {
  const std::string folder = outDir_.File("o\x01\x1B[31m");
  const std::string shownFolder = outDir_.File("o\\x01\\x1B[31m");
  const std::string program = files_.File("f\x1B]0;x\x07/prog.exe");
  files_.Write("f\x1B]0;x\x07/prog.exe", "exe");
  const struct {
    const char* what;
    const char* command;
    std::vector<std::string> args;
    int code;
    std::string out;  // exactly
    std::string err;  // found in stderr
  } cases[] = {
      {"render writes into the folder",
       "render",
       {"--project", kSample, "--out", folder},
       0,
       "Wrote " + shownFolder + "/nl.nfo\nWrote " + shownFolder + "/file_id.diz\n",
       ""},
      {"render refuses what exists",
       "render",
       {"--project", kSample, "--out", folder},
       2,
       "",
       "varnock-cli render: " + shownFolder + "/nl.nfo exists; use --force"},
      {"release writes the notes and the archive",
       "release",
       {"--project", kSample, "--out", folder, "--force", program},
       0,
       "Wrote " + shownFolder + "/nl.nfo\nWrote " + shownFolder + "/file_id.diz\nWrote " + shownFolder +
           "/Sample_Editor_2.5_Full-nl.zip\n",
       ""},
      {"a template that is not there",
       "render",
       {"--nfo-template", files_.File("t\x1B[2J.asc"), "--out", folder, "--force"},
       2,
       "",
       "Cannot open file \"" + files_.File("t\\x1B[2J.asc") + "\""},
      {"a release file that is not there",
       "release",
       {"--project", kSample, "--out", folder, "--force", files_.File("gone\x08\x7F.exe")},
       1,
       "",
       "\"" + files_.File("gone\\x08\\x7F.exe") + "\" is not a file. Nothing written."},
      {"pack of a file that is not there",
       "pack",
       {"--archive", folder + "/p.zip", program, files_.File("gone\r.exe")},
       1,
       "",
       "\"" + files_.File("gone\\x0D.exe") + "\" is not a file."},
      {"a folder that cannot be made",
       "render",
       {"--out", program + "/sub\x1B"},
       2,
       "",
       "Cannot create folder \"" + files_.File("f\\x1B]0;x\\x07/prog.exe") + "/sub\\x1B\". Not a directory."},
      {"an archive that is one of its files",
       "pack",
       {"--archive", program, program},
       2,
       "",
       "The archive \"" + files_.File("f\\x1B]0;x\\x07/prog.exe") + "\" is also one of the files to pack"},
      {"an unknown option", "pack", {"--\x1B[2J", "x"}, 2, "", "unknown option --\\x1B[2J"},
      {"an unknown command", "\x1B[2Jrender", {}, 2, "", "unknown command '\\x1B[2Jrender'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunCommand(c.command, c.args), c.code) << err_.str();
    EXPECT_EQ(out_.str(), c.out);
    EXPECT_NE(err_.str().find(c.err), std::string::npos) << err_.str();
    EXPECT_TRUE(OnlyPrintable(out_.str())) << out_.str();
    EXPECT_TRUE(OnlyPrintable(err_.str())) << err_.str();
  }
  // The names themselves are the ones asked for.
  test::ExpectReadersAccept(folder + "/Sample_Editor_2.5_Full-nl.zip",
                            {{"nl.nfo", outDir_.Read("o\x01\x1B[31m/nl.nfo")},
                             {"file_id.diz", outDir_.Read("o\x01\x1B[31m/file_id.diz")},
                             {"prog.exe", "exe"}});
}

// A file named like a drive has nothing left to store once the drive is
// dropped: pack and release both report it as a failed file, and the
// archive is never one that looks complete without it.
TEST_F(ReleaseCommand, AFileNamedLikeADriveIsAFailedFile) {
  files_.Write("C:", "c");
  files_.Write("y:", "y");
  files_.Write("ok.txt", "ok");
  const std::string zip = outDir_.File("c.zip");
  const std::string release = outDir_.File("Sample_Editor_2.5_Full-nl.zip");
  const std::vector<std::string> names = {files_.File("C:"), files_.File("y:"), files_.File("ok.txt")};
  const auto withNames = [&](std::vector<std::string> args) {
    args.insert(args.end(), names.begin(), names.end());
    return args;
  };
  const struct {
    const char* what;
    const char* command;
    std::vector<std::string> args;
    std::string archive;
    size_t failed;                  // files reported
    std::vector<std::string> held;  // the archive's entries; none when it is not written
  } cases[] = {
      {"pack stops at the first", "pack", withNames({"--archive", zip}), zip, 1, {}},
      {"pack passes over both", "pack", withNames({"--archive", zip, "--on-failure", "ignore"}), zip, 2, {"ok.txt"}},
      {"release stops at the first",
       "release",
       withNames({"--project", kSample, "--out", outDir_.Path(), "--force"}),
       release,
       1,
       {}},
      {"release passes over both",
       "release",
       withNames({"--project", kSample, "--out", outDir_.Path(), "--force", "--on-failure", "ignore"}),
       release,
       2,
       {"nl.nfo", "file_id.diz", "ok.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(outDir_.Path());
    std::filesystem::create_directory(outDir_.Path());
    EXPECT_EQ(RunCommand(c.command, c.args), 1) << err_.str();
    size_t reported = 0;
    for (size_t at = 0;
         (at = err_.str().find("cannot be stored: nothing is left of its name", at)) != std::string::npos; ++at)
      ++reported;
    EXPECT_EQ(reported, c.failed) << err_.str();
    EXPECT_NE(err_.str().find("File \"" + names[0] + "\" cannot be stored"), std::string::npos) << err_.str();
    if (c.held.empty()) {
      EXPECT_FALSE(std::filesystem::exists(c.archive));
    } else {
      test::ExpectReadersShow(c.archive, c.held);
    }
  }
}

TEST_F(ReleaseCommand, APipeAtAnOutputsNameIsRefusedBeforeAnythingIsWritten) {
  files_.Write("program.exe", "exe");
  const std::string diz = outDir_.File("file_id.diz");
  ExpectRefused({"a pipe at the DIZ's name",
                 [&] { ASSERT_EQ(::mkfifo(diz.c_str(), 0666), 0); },
                 kSample,
                 "Cannot create file \"" + diz + "\". Not a regular file. Nothing written.",
                 {"file_id.diz"}});
}

}  // namespace
}  // namespace varnock
