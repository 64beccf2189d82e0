// varnock-cli release over what only POSIX has at an output's name: a pipe,
// and control characters in names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>

#include "ReleaseCommandFixture.h"
#include "platform/FileLayer.h"
#include "platform/Path.h"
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
      "varnock-cli release: SIGHUP came once the archive was done: \"" + archive + "\" is written whole and tested\n";
  const struct {
    const char* what;
    bool sfv;
    std::string err;
  } cases[] = {
      {"with --sfv", true, done + "varnock-cli release: its SFV \"" + sfv + "\" was written too\n"},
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

}  // namespace
}  // namespace varnock
