// The window's "4. Save", "5. Pack it!", "Save Project" and "Open Project"
// buttons: the whole road of one release, and projects through the controls.
#include <fcntl.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <filesystem>

#include "WindowFixture.h"
#include "app/PreviewMemo.h"
#include "platform/File.h"
#include "platform/FileLayer.h"
#include "release/ProjectFile.h"
#include "release/StartRecord.h"
#include "support/FailingFileLayer.h"
#include "support/ZipReadBack.h"
#include "zip/ZipArchiver.h"

using namespace std::string_literals;

namespace varnock {
// Readable failures: the record's fields, not its bytes.
void PrintTo(const TReleaseInfo& r, std::ostream* out) {
  *out << "{" << r.edAppName << "|" << r.edCopyright << "|" << r.edURL << "|" << r.cbTeamName << "|" << r.cbSupplied
       << "|" << r.cbCracked << "|" << r.cbPackaged << "|" << r.cbReleaseType << "|" << r.cbProtection << "|" << r.cbOS
       << "|" << r.dtReleaseDate.year << "-" << r.dtReleaseDate.month << "-" << r.dtReleaseDate.day << "|"
       << r.cbReleaseSize << "|" << r.edFileName << "|" << r.edFileNameType << "|" << r.cbSuffix << "|"
       << ::testing::PrintToString(r.memDesc) << "|" << ::testing::PrintToString(r.memInstall) << "|"
       << ::testing::PrintToString(r.memTeamInfo) << "|" << r.memGreets.size() << " bytes of greetings}";
}
}  // namespace varnock

namespace varnock::test {
namespace {

class OutputButtonsTest : public WindowTest {
 protected:
  ~OutputButtonsTest() override {
    // Pack leaves the current folder where the files were chosen.
    [[maybe_unused]] const int ignored = ::chdir(startFolder_.c_str());
  }

  const std::string startFolder_ = std::filesystem::current_path().string();
};

// A source file that cannot be opened for reading.
struct UnreadableFile : FailingFileLayer {
  std::string path;
  FileHandle OpenRead(const std::string& name, OsError& error) override {
    if (name == path) {
      error = OsErrorFor(Fault::kIo);
      return FileHandle{};
    }
    return FailingFileLayer::OpenRead(name, error);
  }
};

TEST_F(OutputButtonsTest, WholeRoadOfOneRelease) {
  CopyShippedData();
  CopyShippedTemplates();
  Open();
  auto* appName = Find<QLineEdit>("edAppName");
  appName->selectAll();
  QTest::keyClicks(appName, "My App");
  Find<QComboBox>("cbSuffix")->setEditText("xyz");
  Click("btPreviewNFO");
  const std::string nfo = window_->NfoPreview()->Bytes();
  const std::string diz = window_->DizPreview()->Bytes();
  ASSERT_NE(nfo.find("My App"), std::string::npos) << "rendered, not the bare template";
  ASSERT_TRUE(dialogs_.Messages().empty());

  // Save into the release folder: new files without a word.
  const std::string release = folder_.File("release");
  const std::string exe = "MZ\x90\x00\x03\x00\x00\x00\x04\x00"s + std::string(30000, '\x5A');
  folder_.Write("release/release.exe", exe);
  dialogs_.SetNextFolder(release);
  Click("btSave");
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_EQ(folder_.Read("release/xyz.nfo"), nfo);
  EXPECT_EQ(folder_.Read("release/file_id.diz"), diz);
  EXPECT_EQ(window_->Session().OutputFolder(), release + "/");
  EXPECT_EQ(dialogs_.FolderRequests().back().style, FolderChooserStyle::Plain) << "no Windows version here";
  EXPECT_EQ(dialogs_.OpenedFolders().back(), release);

  // Again, with hand edits: two questions; No keeps, Yes replaces.
  window_->NfoPreview()->setPlainText("edited by hand");
  dialogs_.ClearRecords();
  dialogs_.SetNextFolder(release);
  dialogs_.SetNextAnswer(MessageAnswer::No);
  dialogs_.SetNextAnswer(MessageAnswer::No);
  Click("btSave");
  EXPECT_EQ(dialogs_.Boxes(), (std::vector<std::string>{"Warning|File xyz.nfo already exist. Overwrite?",
                                                        "Warning|File file_id.diz already exist. Overwrite?"}));
  EXPECT_EQ(folder_.Read("release/xyz.nfo"), nfo);
  dialogs_.ClearRecords();
  dialogs_.SetNextFolder(release);
  Click("btSave");  // the script answers Yes
  EXPECT_EQ(dialogs_.Boxes().size(), 4u);
  EXPECT_EQ(dialogs_.Boxes()[1], "Information|File overwrited successful");
  EXPECT_EQ(folder_.Read("release/xyz.nfo"), "edited by hand");
  EXPECT_EQ(folder_.Read("release/file_id.diz"), diz);

  // Pack the two notes and the executable, starting where Save left off,
  // and a file typed from outside the release's folder: stored under its
  // bare name, no folder of the packer's in the archive.
  const TReleaseInfo record = window_->Record();
  EXPECT_EQ(record.edFileName, "My_App");
  const std::string archive = release + "/My_App_" + record.edFileNameType + "-xyz.zip";
  folder_.Write("elsewhere/readme.txt", "readme");
  const std::vector<std::string> files = {release + "/xyz.nfo", release + "/file_id.diz", release + "/release.exe",
                                          folder_.File("elsewhere/readme.txt")};
  dialogs_.ClearRecords();
  dialogs_.SetNextFileNames(files);
  Click("btPack");
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Information|Archive created successful\n" + archive});
  EXPECT_EQ(dialogs_.FileRequests().back().folder, release + "/");
  EXPECT_EQ(dialogs_.OpenedFolders(), std::vector<std::string>{release});
  ExpectArchiveHolds(
      archive, {{"xyz.nfo", "edited by hand"}, {"file_id.diz", diz}, {"release.exe", exe}, {"readme.txt", "readme"}});

  // The window's component asks about a failed file in the window's boxes.
  UnreadableFile unreadable;
  unreadable.path = release + "/release.exe";
  {
    ScopedFileLayer seam(unreadable);
    dialogs_.ClearRecords();
    dialogs_.SetNextFileNames(files);
    dialogs_.SetNextAnswer(MessageAnswer::Yes);
    dialogs_.SetNextAnswer(MessageAnswer::Ignore);
    Click("btPack");
  }
  ASSERT_EQ(dialogs_.Messages().size(), 3u);
  EXPECT_EQ(dialogs_.Boxes()[1], "Confirm|ZipArchiver: Cannot open file \"" + unreadable.path +
                                     "\" - Native error: 00033. File processing error: the device reported an "
                                     "input/output error");
  EXPECT_EQ(dialogs_.Messages()[1].buttons, MessageButtons::AbortRetryIgnore);
  EXPECT_EQ(dialogs_.Boxes()[2], "Information|Archive created successful\n" + archive);
  ExpectArchiveHolds(archive, {{"xyz.nfo", "edited by hand"}, {"file_id.diz", diz}, {"readme.txt", "readme"}});

  // What Save does not catch reaches the generic report; Output stays.
  dialogs_.ClearRecords();
  dialogs_.SetNextFolder(release + "/release.exe");
  Click("btSave");
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Varnock|Cannot create file \"" + release +
                                                       "/release.exe/xyz.nfo\". " + SystemReason(Fault::kNotAFolder)});
  EXPECT_EQ(window_->Session().OutputFolder(), release + "/");
  EXPECT_FALSE(window_->Session().ZipArchiver().Active());
}

TEST_F(OutputButtonsTest, ProjectSavedAndOpenedThroughTheControls) {
  CopyShippedData();
  std::filesystem::create_directory(folder_.File("Projects"));
  WriteSettingsFile("[Options]\r\nReleaseLowerCase=1\r\n");
  Open();
  TReleaseInfo saved = window_->Record();
  saved.edAppName = "My \u041F\u0440\u043E\u0433";
  saved.edCopyright = "\"(C) 2007 Me\"";
  saved.cbSuffix = "xyz";
  saved.edFileName = "Custom_Name";
  saved.edFileNameType = "Keygen";
  saved.dtReleaseDate = {2007, 3, 5};
  saved.memDesc = "one\r\ntwo";
  saved.memInstall = "";
  saved.memTeamInfo = "typed {#} here";
  saved.memGreets = std::string(3000, 'g');
  window_->ApplyRecord(saved);

  dialogs_.SetNextFileName(std::nullopt);
  Click("btSaveProject");
  ASSERT_EQ(dialogs_.FileRequests().size(), 1u);
  const FileDialogRequest& request = dialogs_.FileRequests()[0];
  EXPECT_EQ(request.name, "SaveDlg");
  EXPECT_EQ(request.fileName, "My \u041F\u0440\u043E\u0433");
  EXPECT_EQ(request.folder, ProjectDialogFolder(folder_.Path()));
  EXPECT_EQ(request.defaultSuffix, "vkp");
  EXPECT_EQ(request.filter, "Varnock Project (*.vkp);;All files (*)");
  EXPECT_TRUE(std::filesystem::is_empty(folder_.File("Projects")));

  const std::string path = folder_.File("Projects/p.vkp");
  dialogs_.SetNextFileName(path);
  Click("btSaveProject");
  ASSERT_TRUE(FileExists(path));

  // Change everything, and put the file name fields into lower mode.
  auto* appName = Find<QLineEdit>("edAppName");
  appName->setText("Other App");
  QTest::keyClick(appName, Qt::Key_End);
  window_->ApplyRecord(InitialRecord(Today()));

  // The changes are dropped on purpose.
  dialogs_.SetNextAnswer(MessageAnswer::No);
  dialogs_.SetNextFileName(path);
  Click("btOpenProject");
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Confirm|Save the changes to the project?"});
  TReleaseInfo expected = saved;
  expected.edCopyright = "(C) 2007 Me";  // one pair of quotes is lost
  expected.edFileName = "custom_name";   // from the file, stored in lower mode
  expected.edFileNameType = "keygen";
  expected.memTeamInfo = "typed \r\n here";  // "{#}" typed comes back as a break
  EXPECT_EQ(window_->Record(), expected);    // the memos with the breaks they had, no more

  dialogs_.SetNextFileName(std::nullopt);
  Click("btOpenProject");
  EXPECT_EQ(dialogs_.FileRequests().back().name, "OpenDlg");
  EXPECT_EQ(dialogs_.FileRequests().back().fileName, path) << "the file chosen last";
  EXPECT_EQ(dialogs_.FileRequests().back().defaultSuffix, "");
  EXPECT_EQ(window_->Record(), expected) << "cancel changes nothing";
}

// What the memos show after Open Project is what they saved: a project
// opened and saved again through the window is the same file, the shipped
// sample and every shape of memo alike.
TEST_F(OutputButtonsTest, AProjectOpenedAndSavedThroughTheWindowIsTheSameFile) {
  Open();
  std::string sample = ReadWholeFile(VARNOCK_ASSETS "/Projects/sample.vkp");
  const auto setEntry = [](std::string& project, const std::string& key, const std::string& value) {
    const size_t at = project.find("\r\n" + key + "=");
    ASSERT_NE(at, std::string::npos) << key;
    const size_t from = at + 3 + key.size();
    project.replace(from, project.find("\r\n", from) - from, value);
  };
  // The sample's date as this window's short date format writes it.
  setEntry(sample, "Release Date", window_->Session().DateFormat().Format({2026, 12, 1}));
  const char* const shapes[][4] = {
      {"", "one", "one{#}two", "one{#}two{#}"},
      {"{#}", "a{#}{#}b", "a{#}{#}{#}b{#}{#}", "blanks end it  {#}x"},
  };
  std::vector<std::string> projects = {sample};
  for (const auto& memos : shapes) {
    std::string project = sample;
    setEntry(project, "Release iNFO", memos[0]);
    setEntry(project, "Installation", memos[1]);
    setEntry(project, "Members", memos[2]);
    setEntry(project, "Greetings", memos[3]);
    projects.push_back(project);
  }
  for (const std::string& project : projects) {
    SCOPED_TRACE(project);
    folder_.Write("opened.vkp", project);
    dialogs_.SetNextFileName(folder_.File("opened.vkp"));
    Click("btOpenProject");
    dialogs_.SetNextFileName(folder_.File("saved.vkp"));
    Click("btSaveProject");
    EXPECT_TRUE(dialogs_.Messages().empty());
    EXPECT_EQ(folder_.Read("saved.vkp"), project);
  }
}

// The record holds what was typed, and so does its project: Save Project
// asks nothing and Open Project gives every character back; the file
// names keep every character.
TEST_F(OutputButtonsTest, TypedCharactersWindows1251LacksAreSavedAndOpenedWhole) {
  Open();
  Find<QLineEdit>("edAppName")->setText(QString::fromUtf8("Test \u03A9 \u4E2D \u0151"));
  Find<QLineEdit>("edURL")->setText(QString::fromUtf8("http://x/?q=\u0418\u043C\u044F"));  // "?" and Cyrillic
  Find<QPlainTextEdit>("memGreets")->setPlainText(QString::fromUtf8("hi\nall \u65E5"));
  Find<QPlainTextEdit>("memDesc")->setPlainText(QString::fromUtf8("\u041E\u043F\u0438\u0441\n\u00AB\u2014\u00BB"));
  Find<QComboBox>("cbSuffix")->setEditText(QString::fromUtf8("n\u2603"));
  Find<QLineEdit>("edFileName")->setText(QString::fromUtf8("test-\u03A9-\u4E2D-\u0151"));
  Find<QLineEdit>("edFileNameType")->setText(QStringLiteral("full"));
  const TReleaseInfo typed = window_->Record();
  const std::string path = folder_.File("p.vkp");

  dialogs_.SetNextFileName(path);
  Click("btSaveProject");
  EXPECT_TRUE(dialogs_.Boxes().empty());
  ASSERT_EQ(dialogs_.FileRequests().size(), 1u);
  EXPECT_EQ(folder_.Read("p.vkp").substr(0, 3), "\xEF\xBB\xBF");
  Find<QLineEdit>("edAppName")->setText(QStringLiteral("changed"));
  dialogs_.SetNextAnswer(MessageAnswer::No);
  dialogs_.SetNextFileName(path);
  Click("btOpenProject");
  EXPECT_EQ(window_->Record(), typed);

  // The archive is named with the characters as typed: Pack it! goes on to
  // the chooser without a word.
  Find<QComboBox>("cbSuffix")->setEditText(QStringLiteral("nl"));
  dialogs_.ClearRecords();
  dialogs_.SetNextFileNames({});
  Click("btPack");
  EXPECT_TRUE(dialogs_.Boxes().empty());
  ASSERT_EQ(dialogs_.FileRequests().size(), 1u);
  EXPECT_EQ(dialogs_.FileRequests()[0].name, "OpenForZIP");

  // Text Windows-1251 holds (a typed "?" included) is saved without a word.
  for (const char* name : {"edAppName", "edFileName"})
    Find<QLineEdit>(name)->setText(QString::fromUtf8("\u041F\u0440\u043E\u0433\u0430?"));
  Find<QPlainTextEdit>("memGreets")->setPlainText(QStringLiteral("hi?"));
  dialogs_.ClearRecords();
  dialogs_.SetNextFileName(path);
  Click("btSaveProject");
  EXPECT_TRUE(dialogs_.Boxes().empty());
  EXPECT_EQ(LoadProject(path, Today()).edAppName, "\u041F\u0440\u043E\u0433\u0430?");
  EXPECT_EQ(folder_.Read("p.vkp").substr(0, 1), "[") << "Windows-1251 again, without a mark";
}

}  // namespace
}  // namespace varnock::test
