// What cmd hands varnock-cli.exe: "*" and "?" as typed, which every command
// that takes files expands as the system's search matches them, its own
// outputs left out; the help, which names no Linux path; and the package's
// README, which gives the statuses the program ends with.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "CliFixture.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/StopSignals.h"
#include "support/InFolder.h"
#include "support/Reasons.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"

namespace varnock {
namespace {

constexpr const char* kSample = VARNOCK_ASSETS "/Projects/sample.vkp";
// The notes and archive release names the sample project's.
constexpr const char* kSampleArchive = "Sample_Editor_2.5_Full-nl.zip";

class FilePatterns : public CliTest {
 protected:
  // Mixed-case names, a hidden file, a folder the patterns match by name,
  // and an archive packed before.
  FilePatterns() {
    for (const char* name : {"Rel.NFO", "file_id.diz", ".hidden.txt", "sub.nfo/inner.txt"}) dir_.Write(name, name);
    test::HideIfDotName(dir_ / ".hidden.txt");
    dir_.Write("all.zip", "an archive packed before");
  }

  std::vector<std::string> EntryNames(const std::string& archive) const {
    std::vector<std::string> names;
    for (const test::ParsedEntry& entry : test::ParseArchive(test::ReadBytes(archive)).entries)
      names.push_back(entry.name);
    return names;
  }

  test::TempDir dir_;
};

// The archive's own name among the matches is left out, not refused; the
// folder and the files below it are not packed; names come in name order.
TEST_F(FilePatterns, PackExpandsPatternsAndLeavesItsArchiveOut) {
  const std::string d = dir_.Path();
  const std::vector<std::string> inNameOrder = {".hidden.txt", "file_id.diz", "Rel.NFO"};
  const struct {
    const char* what;
    std::vector<std::string> args;
    bool inFolder;
    std::vector<std::string> stored;
  } cases[] = {
      {"as typed in the folder", {"--archive", "all.zip", "*.*"}, true, inNameOrder},
      {"a drive path", {"--archive", d + "all.zip", d + "*.*"}, false, inNameOrder},
      {"forward slashes",
       {"--archive", test::WithSlashes(d) + "all.zip", test::WithSlashes(d) + "*"},
       false,
       inNameOrder},
      {"several patterns",
       {"--archive", "all.zip", ".\\*.nfo", "*.DIZ", "?hidden*"},
       true,
       {"Rel.NFO", "file_id.diz", ".hidden.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteBytes(dir_ / "all.zip", "an archive packed before");
    {
      std::optional<test::InFolder> here;
      if (c.inFolder) here.emplace(dir_.Folder());
      ASSERT_EQ(RunCommand("pack", c.args), 0) << err_.str();
    }
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(EntryNames(dir_ / "all.zip"), c.stored);
    // Each file holds its own name.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& name : c.stored) entries.emplace_back(name, name);
    test::ExpectReadersAccept(dir_ / "all.zip", entries);
  }
}

// The notes, the archive and its SFV from a release before are outputs:
// replaced with --force, and never packed into the release again.
TEST_F(FilePatterns, ReleaseLeavesItsNotesArchiveAndSfvOutOfAPattern) {
  const std::string d = dir_.Path();
  // The release writes a file_id.diz of its own here.
  for (const char* name : {"all.zip", "file_id.diz"}) std::filesystem::remove(test::Utf8Path(d + name));
  ASSERT_EQ(RunCommand("release", {"--sfv", "--out", dir_.Folder(), "--project", kSample, d + "*.*"}), 0) << err_.str();
  const std::vector<std::string> packed = {"nl.nfo", "file_id.diz", ".hidden.txt", "Rel.NFO"};
  EXPECT_EQ(EntryNames(d + kSampleArchive), packed);
  ASSERT_TRUE(FileExists(d + "Sample_Editor_2.5_Full-nl.sfv"));

  ASSERT_EQ(RunCommand("release", {"--force", "--sfv", "--out", dir_.Folder(), "--project", kSample, d + "*"}), 0)
      << err_.str();
  EXPECT_EQ(EntryNames(d + kSampleArchive), packed);
}

// The user's own example, and pictures drawn before, which a pattern
// matches beside their texts and which are this command's outputs.
TEST_F(FilePatterns, PictureDrawsEveryMatchButItsOwnPictures) {
  dir_.Write("b.nfo", "b");
  {
    const test::InFolder here(dir_.Folder());
    ASSERT_EQ(RunCommand("picture", {"--out", "pics", "*.nfo"}), 0) << err_.str();
  }
  EXPECT_EQ(out_.str(), "Wrote pics\\b.nfo.png\nWrote pics\\Rel.NFO.png\n");

  const std::string d = dir_.Path();
  ASSERT_EQ(RunCommand("picture", {d + "*.nfo", d + "*.txt"}), 0) << err_.str();
  const std::string drawn = "Wrote " + d + "b.nfo.png\nWrote " + d + "Rel.NFO.png\nWrote " + d + ".hidden.txt.png\n";
  EXPECT_EQ(out_.str(), drawn);
  ASSERT_EQ(RunCommand("picture", {"--force", d + "*.nfo*", d + "*.txt*"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), drawn);
}

// convert's outputs, converted before, are its own as picture's are.
TEST_F(FilePatterns, ConvertConvertsEveryMatchButItsOwnOutputs) {
  const std::string d = dir_.Path();
  ASSERT_EQ(RunCommand("convert", {"--to", "utf8", d + "*.nfo", d + "*.txt"}), 0) << err_.str();
  const std::string converted = "Wrote " + d + "Rel.NFO.txt\nWrote " + d + ".hidden.txt.txt\n";
  EXPECT_EQ(out_.str(), converted);
  ASSERT_EQ(RunCommand("convert", {"--to", "utf8", "--force", d + "*.nfo*", d + "*.txt*"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), converted);
  EXPECT_EQ(dir_.Read("Rel.NFO.txt"), "Rel.NFO");
}

// A pattern that matches nothing, or nothing but the command's own output,
// is a file that is not there, said as each command says one.
TEST_F(FilePatterns, APatternWithoutAMatchIsAMissingFile) {
  const std::string d = dir_.Path();
  const struct {
    const char* command;
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {"pack",
       {"--archive", d + "r.zip", d + "*.xyz"},
       1,
       "varnock-cli pack: \"" + d +
           "*.xyz\" is not a file.\n"
           "varnock-cli pack: packing stopped; no archive was written.\n"},
      {"pack",
       {"--archive", d + "all.zip", d + "*.zip"},
       1,
       "varnock-cli pack: \"" + d +
           "*.zip\" is not a file.\n"
           "varnock-cli pack: packing stopped; the previous archive \"" +
           d + "all.zip\" was kept as it was.\n"},
      {"release",
       {"--out", exe_.File("out"), "--project", kSample, d + "*.xyz"},
       1,
       "varnock-cli release: \"" + d + "*.xyz\" is not a file. Nothing written.\n"},
      {"picture",
       {d + "Rel.NFO", d + "?.xyz"},
       2,
       "varnock-cli picture: Cannot open file \"" + d + "?.xyz\". " + SystemReason(Fault::kNotFound) +
           " Nothing written.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const size_t before = test::FolderNames(dir_.Folder()).size();
    EXPECT_EQ(RunCommand(c.command, c.args), c.code);
    EXPECT_EQ(err_.str(), c.message);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(test::FolderNames(dir_.Folder()).size(), before) << "nothing written";
  }
}

// The fonts come only from the Fonts folder beside the program: the help
// says so, and names no Linux folder that Wine happens to reach.
TEST_F(CliTest, HelpNamesNoLinuxPath) {
  for (const std::vector<std::string>& asked : {std::vector<std::string>{"--help"},
                                                {"render", "--help"},
                                                {"picture", "--help"},
                                                {"convert", "--help"},
                                                {"pack", "--help"},
                                                {"release", "--help"}}) {
    SCOPED_TRACE(asked.front() + " " + asked.back());
    std::ostringstream out, err;
    ASSERT_EQ(RunCli(asked, context_, out, err), 0);
    EXPECT_EQ(out.str().find("/usr/"), std::string::npos) << out.str();
    if (asked.front() == "--help" || asked.front() == "render") {
      EXPECT_NE(out.str().find("Fonts folder beside\n                 varnock-cli.exe"), std::string::npos);
    }
  }
}

// The package's README.txt gives the statuses a stopped command ends with
// (128 and the number of the signal each console event stands for), named
// as the program names what stopped it, and as pack's help gives them.
TEST_F(CliTest, PackageReadmeGivesTheStatusesOfAStoppedCommand) {
  const std::string readme = ReadWholeFile(VARNOCK_ASSETS "/windows/README.txt");
  std::ostringstream help, err;
  ASSERT_EQ(RunCli({"pack", "--help"}, context_, help, err), 0);
  std::string statuses, names;
  for (const int signal : {2, 15, 1}) {
    const std::string status = std::to_string(128 + signal);
    SCOPED_TRACE(status);
    EXPECT_NE(readme.find("\n  " + status + "  stopped by " + StopSignals::Name(signal) + "\n"), std::string::npos)
        << readme;
    statuses += (statuses.empty() ? "" : signal == 1 ? " or " : ", ") + status;
    names += (names.empty() ? "" : signal == 1 ? " or " : ", ") + std::string(StopSignals::Name(signal));
  }
  // The help's lines are wrapped: its words are compared one space apart.
  std::string words;
  for (const char c : help.str()) {
    if (c != ' ' && c != '\n')
      words += c;
    else if (!words.empty() && words.back() != ' ')
      words += ' ';
  }
  EXPECT_NE(words.find(statuses + " stopped by"), std::string::npos) << words;
  EXPECT_NE(words.find("(on Windows: " + names + ")"), std::string::npos) << words;
}

}  // namespace
}  // namespace varnock
