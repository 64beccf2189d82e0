// varnock-cli release over what only POSIX has at an output's name: a pipe,
// control characters in names, and folders that take no new file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "ReleaseCommandFixture.h"
#include "platform/FileLayer.h"
#include "platform/Path.h"
#include "support/AsNobody.h"
#include "support/FailingFileLayer.h"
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

// A stop signal that comes while the finished archive takes its name: the
// last look for a stop was before, so the archive is whole, and a stop that
// came once the work was done interrupted nothing.
class SignalAtTheArchivesName : public test::FailingFileLayer {
 public:
  bool Commit(const std::string& from, const std::string& to, OsError& error) override {
    if (LastElement(to) == "Sample_Editor_2.5_Full-nl.zip") std::raise(SIGHUP);
    return FailingFileLayer::Commit(from, to, error);
  }
};

TEST_F(ReleaseCommand, AStopOnceTheArchiveHasItsNameSaysTheArchiveIsWhole) {
  files_.Write("program.exe", "exe");
  const std::string archive = outDir_.File("Sample_Editor_2.5_Full-nl.zip");
  const std::string sfv = outDir_.File("Sample_Editor_2.5_Full-nl.sfv");
  const std::string done =
      "varnock-cli release: SIGHUP came once the archive was done: \"" + archive + "\" is written whole and tested.\n";
  const struct {
    const char* what;
    bool sfv;
    std::string err;
  } cases[] = {
      {"with --sfv", true, done + "varnock-cli release: its SFV \"" + sfv + "\" was written too.\n"},
      // The SFV the first case wrote described the archive replaced now.
      {"without --sfv", false,
       done + "varnock-cli release: " + sfv + " described the archive replaced and was removed.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--project",    kSample,   "--out",
                                     outDir_.Path(), "--force", files_.File("program.exe")};
    if (c.sfv) args.push_back("--sfv");
    SignalAtTheArchivesName layer;
    int status = 0;
    {
      const ScopedFileLayer scoped(layer);
      status = Run(args);
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err_.str(), c.err);
    EXPECT_NE(out_.str().find("Wrote " + archive + "\n"), std::string::npos) << out_.str();
    test::ExpectReadersAccept(
        archive,
        {{"nl.nfo", outDir_.Read("nl.nfo")}, {"file_id.diz", outDir_.Read("file_id.diz")}, {"program.exe", "exe"}});
    EXPECT_EQ(FileExists(sfv), c.sfv);
    if (c.sfv) {
      const std::string check =
          "cd '" + outDir_.Folder() + "' && cksfv -q -f '" + LastElement(sfv) + "' >/dev/null 2>&1";
      EXPECT_EQ(std::system(check.c_str()), 0);
      EXPECT_NE(out_.str().find("Wrote " + sfv + "\n"), std::string::npos) << out_.str();
    }
  }
}

// An output folder without write permission for the user the release runs
// as, holding the notes and the archive of an earlier release, all the
// user's own: the notes could be rewritten in place, but the archive (or
// its SFV) could not be made there. Such a release is refused before
// anything is written, naming the output; with the archive reached through
// a link into a folder that takes files, the notes are rewritten in place
// and the release goes out. `user` is nobody when root runs the test (root
// writes anywhere); empty for the test's own user.
class ReleaseIntoAReadOnlyFolder : public ReleaseCommand {
 protected:
  void ExpectEachOutputTriedFirst(const std::optional<test::UserIds>& user) {
    const uid_t uid = user ? user->uid : ::geteuid();
    const gid_t gid = user ? user->gid : ::getegid();
    const std::string zipName = "Sample_Editor_2.5_Full-nl.zip";
    const std::string archive = outDir_.File(zipName);
    const std::string sfv = outDir_.File("Sample_Editor_2.5_Full-nl.sfv");
    files_.Write("program.exe", "exe");
    test::TempDir shelf;  // takes files, for the archive behind a link
    for (const std::string& folder : {exe_.Folder(), files_.Folder()})
      ASSERT_EQ(::chmod(folder.c_str(), 0755), 0) << folder;
    ASSERT_EQ(::chown(shelf.Folder().c_str(), uid, gid), 0);
    const struct {
      const char* what;
      bool archiveThroughALink;
      bool sfv;
      int code;
      std::string refused;  // the output named, or empty
    } cases[] = {
        {"the archive in the folder", false, false, 2, archive},
        {"the archive through a link, its SFV in the folder", true, true, 2, sfv},
        {"the archive through a link", true, false, 0, ""},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      ASSERT_EQ(::chmod(outDir_.Folder().c_str(), 0755), 0);
      std::filesystem::remove_all(outDir_.Path());
      std::filesystem::remove_all(shelf.File(zipName));
      std::filesystem::create_directory(outDir_.Path());
      outDir_.Write("nl.nfo", "old nfo");
      outDir_.Write("file_id.diz", "old diz");
      if (c.archiveThroughALink) {
        shelf.Write(zipName, "old");
        ASSERT_EQ(::symlink(shelf.File(zipName).c_str(), archive.c_str()), 0);
        ASSERT_EQ(::chown(shelf.File(zipName).c_str(), uid, gid), 0);
      } else {
        outDir_.Write(zipName, "old");
        ASSERT_EQ(::chown(archive.c_str(), uid, gid), 0);
      }
      for (const char* name : {"nl.nfo", "file_id.diz"}) ASSERT_EQ(::chown(outDir_.File(name).c_str(), uid, gid), 0);
      ASSERT_EQ(::chmod(outDir_.Folder().c_str(), 0555), 0);
      std::vector<std::string> args = {"--force", "--out", outDir_.Path(), "--project", kSample};
      if (c.sfv) args.push_back("--sfv");
      args.push_back(files_.File("program.exe"));
      const int code = RunAsTheUser(user, args);
      ASSERT_EQ(::chmod(outDir_.Folder().c_str(), 0755), 0);

      EXPECT_EQ(code, c.code) << err_.str();
      const std::vector<std::string> left = {zipName, "file_id.diz", "nl.nfo"};  // in byte order
      if (c.refused.empty()) {
        EXPECT_EQ(err_.str(), "");
        EXPECT_EQ(out_.str(), "Wrote " + outDir_.File("nl.nfo") + "\nWrote " + outDir_.File("file_id.diz") +
                                  "\nWrote " + archive + "\n");
        test::ExpectReadersAccept(
            shelf.File(zipName),
            {{"nl.nfo", outDir_.Read("nl.nfo")}, {"file_id.diz", outDir_.Read("file_id.diz")}, {"program.exe", "exe"}});
        EXPECT_NE(outDir_.Read("nl.nfo"), "old nfo");
      } else {
        EXPECT_EQ(err_.str(), "varnock-cli release: Cannot create file \"" + c.refused + "\". " +
                                  SystemReason(Fault::kAccessDenied) + " Nothing written.\n");
        EXPECT_EQ(out_.str(), "");
        EXPECT_EQ(outDir_.Read("nl.nfo"), "old nfo");
        EXPECT_EQ(outDir_.Read("file_id.diz"), "old diz");
        EXPECT_EQ(outDir_.Read(zipName), "old");
      }
      std::vector<std::string> names;
      for (const auto& entry : std::filesystem::directory_iterator(outDir_.Path()))
        names.push_back(entry.path().filename().string());
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names, left) << "no temporary file, no SFV";
    }
  }

  // The release as `user` in a process of its own, its output taken back
  // into out_ and err_; as the test's own user when `user` is empty.
  int RunAsTheUser(const std::optional<test::UserIds>& user, const std::vector<std::string>& args) {
    if (!user) return Run(args);
    const std::optional<std::string> result = test::RunAs(*user, [&] {
      const int code = Run(args);
      return std::to_string(code) + '\0' + out_.str() + '\0' + err_.str();
    });
    if (!result) {
      ADD_FAILURE() << "the release did not run as nobody";
      return -1;
    }
    const size_t first = result->find('\0');
    const size_t second = result->find('\0', first + 1);
    out_.str(result->substr(first + 1, second - first - 1));
    err_.str(result->substr(second + 1));
    return std::stoi(result->substr(0, first));
  }
};

TEST_F(ReleaseIntoAReadOnlyFolder, AsNobody) {
  const std::optional<test::UserIds> nobody = test::NobodyToBecome();
  if (!nobody) GTEST_SKIP() << "becoming nobody needs root; CI runs as root";
  ExpectEachOutputTriedFirst(nobody);
}

TEST_F(ReleaseIntoAReadOnlyFolder, AsThePlainUser) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder; AsNobody runs instead";
  ExpectEachOutputTriedFirst(std::nullopt);
}

}  // namespace
}  // namespace varnock
