// The program as the package installs it: shipped files from share/varnock,
// the user's own files before them, and settings, notes, archives and
// projects in the user's folders, never beside the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "session/ReleaseSession.h"
#include "support/ScriptedDialogs.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"

namespace varnock::test {
namespace {

class InstalledModeTest : public ::testing::Test {
 protected:
  InstalledModeTest()
      : environment_({{"HOME", root_.File("home")},
                      {"XDG_CONFIG_HOME", root_.File("config")},
                      {"XDG_DATA_HOME", root_.File("data")}}) {
    std::filesystem::create_directories(Utf8Path(root_.File("usr/bin")));
    root_.Write("usr/share/varnock/Data/TeamName.dat", "Shipped team\r\n");
    root_.Write("usr/share/varnock/Data/Members.dat", "quill\r\n");
    root_.Write("usr/share/varnock/Templates/NFO/default.asc", "shipped nfo\r\n");
    root_.Write("usr/share/varnock/Templates/DIZ/file_id.asc", "shipped diz\r\n");
    root_.Write("usr/share/varnock/Projects/sample.vkp", "[Release Information]\r\n");
    // The user replaces one Data file and one template, and no others.
    root_.Write("data/varnock/Data/TeamName.dat", "Own team\r\n");
    root_.Write("data/varnock/Templates/NFO/default.asc", "own nfo\r\n");
  }

  ReleaseSession& Start() {
    SessionPlace place;
    place.exeFolder = root_.File("usr/bin") + kSeparator;
    place.settingsPath = root_.File("usr/bin/varnock.ini");
    place.today = [] { return Date{2026, 12, 13}; };
    session_ = std::make_unique<ReleaseSession>(std::move(place), dialogs_);
    session_->Start(-1);
    return *session_;
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Utf8Path(root_.File(name))); }

  TempDir root_;
  ScopedEnvironment environment_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<ReleaseSession> session_;
};

TEST_F(InstalledModeTest, OwnFilesComeFirstAndTheUsersFoldersAreMadeWhenFirstNeeded) {
  if (kWindowsBuild) GTEST_SKIP() << "Windows keeps every file beside the program";
  ReleaseSession& session = Start();
  EXPECT_EQ(session.Lists().teamNames, LineList{"Own team"});
  EXPECT_EQ(session.Lists().members, LineList{"quill"});
  EXPECT_EQ(session.NfoTemplate(), LineList{"own nfo"});
  EXPECT_EQ(session.DizTemplate(), LineList{"shipped diz"});
  EXPECT_EQ(session.OpenNfoDialog().folder, root_.File("data/varnock/Templates/NFO"));
  EXPECT_EQ(session.OpenDizDialog().folder, root_.File("usr/share/varnock/Templates/DIZ"));
  // The shipped samples are offered for opening; saving goes to the user's.
  EXPECT_EQ(session.OpenProjectDialog().folder, root_.File("usr/share/varnock/Projects"));
  EXPECT_EQ(session.SaveProjectDialog().folder, root_.File("home/Varnock/Projects"));
  EXPECT_EQ(session.OutputFolder(), root_.File("home/Varnock/Output/"));
  EXPECT_FALSE(Exists("home/Varnock"));

  dialogs_.SetNextFolder(session.OutputFolder());
  session.Save("nl", "nfo bytes", "diz bytes");
  EXPECT_EQ(root_.Read("home/Varnock/Output/nl.nfo"), "nfo bytes");
  EXPECT_FALSE(Exists("home/Varnock/Projects"));

  TReleaseInfo record = session.StartRecord();
  record.edAppName = "Mine";
  dialogs_.SetNextFileName(root_.File("home/Varnock/Projects/mine.vkp"));
  EXPECT_TRUE(session.SaveProject(record));
  EXPECT_TRUE(Exists("home/Varnock/Projects/mine.vkp"));

  session.Close(10, 20);
  EXPECT_TRUE(Exists("config/varnock/varnock.ini"));
  // Nothing beside the program, nothing among the shipped files.
  EXPECT_TRUE(std::filesystem::is_empty(Utf8Path(root_.File("usr/bin"))));
  EXPECT_FALSE(Exists("usr/share/varnock/Output"));
  EXPECT_TRUE(dialogs_.Messages().empty()) << dialogs_.Messages().front().text;
}

TEST_F(InstalledModeTest, PackItMakesTheOutputFolderItsChooserOpensIn) {
  if (kWindowsBuild) GTEST_SKIP() << "Windows keeps every file beside the program";
  ReleaseSession& session = Start();
  root_.Write("files/program.exe", "exe");
  TReleaseInfo record = session.StartRecord();
  record.edFileName = "Mine";
  record.edFileNameType = "Full";
  record.cbSuffix = "nl";
  const std::string before = std::filesystem::current_path().string();
  dialogs_.SetNextFileNames({root_.File("files/program.exe")});
  session.Pack(record, nullptr);
  std::filesystem::current_path(before);
  // The chooser of the files opens in the output folder, made for it; the
  // archive goes beside the files chosen.
  ASSERT_EQ(dialogs_.FileRequests().size(), 1U);
  EXPECT_EQ(dialogs_.FileRequests().front().folder, root_.File("home/Varnock/Output/"));
  EXPECT_TRUE(Exists("home/Varnock/Output"));
  const ParsedArchive archive = ParseArchive(root_.Read("files/Mine_Full-nl.zip"));
  ASSERT_EQ(archive.entries.size(), 1U);
  EXPECT_EQ(archive.entries.front().name, "program.exe");
  ASSERT_EQ(dialogs_.Messages().size(), 1U);
  EXPECT_EQ(dialogs_.Messages().front().text.rfind("Archive created", 0), 0U) << dialogs_.Messages().front().text;
}

// The settings a portable copy keeps beside it stay there; no user's folder
// is made, even with the variables set.
TEST_F(InstalledModeTest, APortableCopyKeepsTodaysFolders) {
  root_.Write("usr/bin/Data/TeamName.dat", "Portable team\r\n");
  ReleaseSession& session = Start();
  EXPECT_EQ(session.Lists().teamNames, LineList{"Portable team"});
  EXPECT_EQ(session.OutputFolder(), root_.File("usr/bin") + kSeparator + "Output/");
  session.Close(10, 20);
  EXPECT_TRUE(Exists("usr/bin/varnock.ini"));
  EXPECT_FALSE(Exists("config"));
  EXPECT_FALSE(Exists("home"));
}

}  // namespace
}  // namespace varnock::test
