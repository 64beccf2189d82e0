// varnock-cli release names the archive as the window's Pack it! names it:
// the same record and options through both, the names compared.
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <sstream>

#include "app/ArchiveNamesGroup.h"
#include "app/QtText.h"
#include "app/WindowFixture.h"
#include "cli/Cli.h"
#include "platform/CodePage.h"
#include "release/ProjectFile.h"
#include "release/ReleaseFileName.h"
#include "release/StartRecord.h"
#include "support/ZipReadBack.h"

namespace varnock::test {
namespace {

// The one file each packs, in a folder of its own.
std::string ZipIn(const std::string& folder) {
  std::vector<std::string> zips;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".zip") zips.push_back(entry.path().filename().string());
  EXPECT_EQ(zips.size(), 1u) << folder;
  return zips.empty() ? std::string() : zips.front();
}

class ReleaseArchiveName : public WindowTest {
 protected:
  ~ReleaseArchiveName() override {
    // The window's Pack leaves the current folder where the files were chosen.
    std::error_code ignored;
    std::filesystem::current_path(startFolder_, ignored);
  }
  const std::string startFolder_ = std::filesystem::current_path().string();
};

TEST_F(ReleaseArchiveName, IsTheWindowsNameForTheSameRecordAndOptions) {
  CopyShippedData();
  CopyShippedTemplates();
  const struct {
    const char* fileName;  // Windows-1251, as the project holds it
    const char* fileNameType;
    const char* settings;  // the [Options] lines of varnock.ini
    const char* expected;  // UTF-8, as the file system shows it
  } cases[] = {
      {"My Release", "Full", "InsteadSpace=_\r\n", "My Release_Full-nl.zip"},
      {"My Release", "Full", "InsteadSpace=_\r\nReleaseLowerCase=1\r\n", "my release_full-nl.zip"},
      {"My Release", "Full", "InsteadSpace=\r\nReleaseLowerCase=0\r\n", "My ReleaseFull-nl.zip"},
      {"My Release", "KeyGen", "InsteadSpace=\r\nReleaseLowerCase=1\r\n", "my releasekeygen-nl.zip"},
      {"A.B", "Full", "InsteadSpace=-.\r\n", "A.B-Full-nl.zip"},  // only the first character counts
      {"", "", "InsteadSpace=_\r\n", "_-nl.zip"},
      {"", "", "InsteadSpace=\r\nReleaseLowerCase=1\r\n", "-nl.zip"},
      {"", "Full", "", "_Full-nl.zip"},  // no settings file at all: the window's defaults
      {"\xCC\xEE\xE9 \xD1\xEE\xF4\xF2 \xA8", "\xCF\xEE\xEB\xED\xFB\xE9", "ReleaseLowerCase=1\r\n",
       "\xD0\xBC\xD0\xBE\xD0\xB9 \xD1\x81\xD0\xBE\xD1\x84\xD1\x82 "
       "\xD1\x91_\xD0\xBF\xD0\xBE\xD0\xBB\xD0\xBD\xD1\x8B\xD0\xB9-nl.zip"},
      {"\xCC\xEE\xE9", "\xCF\xEE\xEB\xED\xFB\xE9", "ReleaseLowerCase=0\r\n",
       "\xD0\x9C\xD0\xBE\xD0\xB9_\xD0\x9F\xD0\xBE\xD0\xBB\xD0\xBD\xD1\x8B\xD0\xB9-nl.zip"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const std::string run = "case" + std::to_string(n++) + "/";
    folder_.Write(run + "files/program.exe", "exe");
    std::filesystem::create_directory(folder_.File(run + "cli"));
    std::filesystem::remove(SettingsPath());
    if (*c.settings) WriteSettingsFile(std::string("[Options]\r\n") + c.settings);
    TReleaseInfo record = InitialRecord(Today());
    record.edFileName = CodePageToUtf8(CodePage::Cp1251, c.fileName);
    record.edFileNameType = CodePageToUtf8(CodePage::Cp1251, c.fileNameType);
    record.cbSuffix = "nl";
    const std::string project = folder_.File(run + "p.vkp");
    SaveProject(project, record);

    // The window: its options read at start, the name fields put into their
    // case mode by a key in the application name, the project opened and
    // packed with the one file.
    Open();
    QTest::keyClick(Find<QLineEdit>("edAppName"), Qt::Key_End);
    // The file name that key rebuilt goes for the project's, unsaved.
    if (window_->Session().RecordChanged(window_->Record())) dialogs_.SetNextAnswer(MessageAnswer::No);
    dialogs_.SetNextFileName(project);
    Click("btOpenProject");
    dialogs_.SetNextFileNames({folder_.File(run + "files/program.exe")});
    Click("btPack");
    window_.reset();
    const std::string windowName = ZipIn(folder_.File(run + "files"));

    CliContext context;
    context.exeFolder = folder_.Path();
    context.today = Today();
    std::ostringstream out, err;
    EXPECT_EQ(RunCli({"release", "--project", project, "--out", folder_.File(run + "cli"),
                      folder_.File(run + "files/program.exe")},
                     context, out, err),
              0)
        << err.str();
    EXPECT_EQ(ZipIn(folder_.File(run + "cli")), windowName);
    EXPECT_EQ(windowName, c.expected);
  }
}

// The names inside the archive: the window's choice "Names in archive", kept
// in its settings file, is what release follows too, unless --names says
// otherwise.
TEST_F(ReleaseArchiveName, NamesInsideFollowTheWindowsChoiceUnlessTold) {
  CopyShippedData();
  CopyShippedTemplates();
  const std::string cyrillic = "Программа.exe";
  const std::string cp866 = "\x8F\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xA0.exe";
  const struct {
    const char* settings;  // the [Options] lines of varnock.ini
    bool windowUtf8;       // the radio item chosen at start
    std::vector<std::string> option;
    const char* stored;  // by release
  } cases[] = {
      {"", false, {}, cp866.c_str()},
      {"ArchiveNames=utf8\r\n", true, {}, cyrillic.c_str()},
      {"ArchiveNames=utf8\r\n", true, {"--names", "cp866"}, cp866.c_str()},
      {"ArchiveNames=cp866\r\n", false, {"--names", "utf8"}, cyrillic.c_str()},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + ::testing::PrintToString(c.option));
    const std::string run = "names" + std::to_string(n++) + "/";
    folder_.Write(run + "files/" + cyrillic, "exe");
    std::filesystem::create_directory(folder_.File(run + "cli"));
    std::filesystem::remove(SettingsPath());
    if (*c.settings) WriteSettingsFile(std::string("[Options]\r\n") + c.settings);
    TReleaseInfo record = InitialRecord(Today());
    record.cbSuffix = "nl";
    const std::string project = folder_.File(run + "p.vkp");
    SaveProject(project, record);

    Open();
    EXPECT_EQ(Find<ArchiveNamesGroup>("rgrArchiveNames")->Utf8Chosen(), c.windowUtf8);
    dialogs_.SetNextFileName(project);
    Click("btOpenProject");
    dialogs_.SetNextFileNames({folder_.File(run + "files/" + cyrillic)});
    Click("btPack");
    window_.reset();
    const test::ParsedArchive byWindow =
        test::ParseArchive(test::ReadBytes(folder_.File(run + "files/" + ZipIn(folder_.File(run + "files")))));
    ASSERT_EQ(byWindow.entries.size(), 1u);
    EXPECT_EQ(byWindow.entries[0].name, c.windowUtf8 ? cyrillic : cp866);
    EXPECT_EQ(test::Le16(byWindow.entries[0].central.data() + 8), c.windowUtf8 ? 0x0800 : 0);

    CliContext context;
    context.exeFolder = folder_.Path();
    context.today = Today();
    std::ostringstream out, err;
    std::vector<std::string> args = {"release", "--project", project, "--out", folder_.File(run + "cli")};
    args.insert(args.end(), c.option.begin(), c.option.end());
    args.push_back(folder_.File(run + "files/" + cyrillic));
    ASSERT_EQ(RunCli(args, context, out, err), 0) << err.str();
    const test::ParsedArchive byRelease =
        test::ParseArchive(test::ReadBytes(folder_.File(run + "cli/" + ZipIn(folder_.File(run + "cli")))));
    ASSERT_EQ(byRelease.entries.size(), 3u) << "the two notes and the program";
    EXPECT_EQ(byRelease.entries[2].name, c.stored);
    const bool utf8 = std::string(c.stored) == cyrillic;
    for (const test::ParsedEntry& e : byRelease.entries)
      EXPECT_EQ(test::Le16(e.central.data() + 8), utf8 ? 0x0800 : 0) << e.name;
  }
}

// The one lower-casing of release file names knows every capital letter of
// Windows-1251 as Unicode's case rules lower it.
TEST(ReleaseFileNameCase, LowersEveryLetterOfTheCodePage) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const QString shown = FromBytes(byte);
    // A byte the code page leaves undefined cannot be typed into a box.
    if (ToBytes(shown) != byte) continue;
    EXPECT_EQ(FoldLetterCase(shown.toStdString()), shown.toLower().toStdString()) << "byte " << b;
  }
}

}  // namespace
}  // namespace varnock::test
