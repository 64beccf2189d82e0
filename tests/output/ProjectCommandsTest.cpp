// Save Project and Open Project without a window: what the dialogs offer,
// cancelling, and a failed write that must not go unnoticed.
#include <cerrno>
#include <filesystem>
#include <functional>

#include "OutputFixture.h"
#include "output/ErrorReport.h"
#include "output/ProjectCommands.h"
#include "platform/File.h"
#include "platform/FileLayer.h"
#include "platform/IniFile.h"
#include "release/ProjectFile.h"
#include "support/FailingFileLayer.h"

namespace varnock::test {
namespace {

const Date kToday{2026, 12, 13};

TReleaseInfo Sample() {
  TReleaseInfo r;
  r.edAppName = "My \u041F\u0440\u043E\u0433";
  r.cbSuffix = "xyz";
  r.edFileName = "My_Prog";
  r.dtReleaseDate = {2007, 3, 5};
  r.memDesc = "one\r\ntwo";
  r.memInstall = "run it";
  r.memTeamInfo = "team";
  r.memGreets = "hi";
  return r;
}

TEST(ProjectDialogs, FilterSuffixAndStartFolder) {
  const FileDialogRequest save = SaveProjectDialog("/exe/Projects");
  const FileDialogRequest open = OpenProjectDialog("/exe/Projects");
  EXPECT_EQ(save.name, "SaveDlg");
  EXPECT_EQ(open.name, "OpenDlg");
  for (const FileDialogRequest* r : {&save, &open}) {
    EXPECT_EQ(r->filter, "Varnock Project (*.vkp);;All files (*)");
    EXPECT_EQ(r->folder, "/exe/Projects");
    EXPECT_EQ(r->fileName, "");
  }
  EXPECT_EQ(save.defaultSuffix, "vkp");
  EXPECT_EQ(open.defaultSuffix, "") << "opening appends nothing";
}

class ProjectCommandsTest : public OutputTest {
 protected:
  FileDialogRequest saveDlg_ = SaveProjectDialog("/exe/Projects");
  FileDialogRequest openDlg_ = OpenProjectDialog("/exe/Projects");
};

TEST_F(ProjectCommandsTest, SaveOffersTheApplicationNameAndCancelWritesNothing) {
  dialogs_.SetNextFileName(std::nullopt);
  EXPECT_FALSE(SaveProjectThroughDialog(dialogs_, saveDlg_, Sample()));
  ASSERT_EQ(dialogs_.FileRequests().size(), 1u);
  EXPECT_EQ(dialogs_.FileRequests()[0].fileName, "My \u041F\u0440\u043E\u0433");
  EXPECT_EQ(folder_.EntryCount(), 0u);

  TReleaseInfo record = Sample();
  dialogs_.SetNextFileName(folder_.File("p.vkp"));
  EXPECT_TRUE(SaveProjectThroughDialog(dialogs_, saveDlg_, record));
  EXPECT_EQ(LoadProject(folder_.File("p.vkp"), kToday).edFileName, "My_Prog");

  // The name is offered afresh each time, from the record as it is now.
  record.edAppName = "Other";
  dialogs_.SetNextFileName(std::nullopt);
  SaveProjectThroughDialog(dialogs_, saveDlg_, record);
  EXPECT_EQ(dialogs_.FileRequests().back().fileName, "Other");
  EXPECT_TRUE(dialogs_.Messages().empty());
}

// A project is written in one go: one rename, and a failure leaves the old
// file as it was, whole, and is reported.
TEST_F(ProjectCommandsTest, ASaveThatFailsLeavesTheOldProjectWhole) {
  const std::string path = folder_.File("p.vkp");
  dialogs_.SetNextFileName(path);
  SaveProjectThroughDialog(dialogs_, saveDlg_, Sample());
  const std::string old = folder_.Read("p.vkp");

  TReleaseInfo changed = Sample();
  changed.edAppName = "Changed";
  changed.memInstall = "new notes";
  // Every INI write ends in one rename.
  test::FailingFileLayer counting;
  counting.renameBudget = 1000;
  {
    ScopedFileLayer seam(counting);
    dialogs_.SetNextFileName(path);
    SaveProjectThroughDialog(dialogs_, saveDlg_, changed);
  }
  EXPECT_EQ(counting.renameBudget, 999) << "one write for the whole project";
  const std::string saved = folder_.Read("p.vkp");

  test::FailingFileLayer none;
  none.renameBudget = 0;
  {
    ScopedFileLayer seam(none);
    dialogs_.SetNextFileName(path);
    EXPECT_FALSE(RunHandler(dialogs_, [&] { SaveProjectThroughDialog(dialogs_, saveDlg_, Sample()); }));
  }
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Varnock|Unable to write to " + path + "."});
  EXPECT_EQ(folder_.Read("p.vkp"), saved);
  EXPECT_NE(saved, old);
  EXPECT_EQ(folder_.EntryCount(), 1u) << "no temporary file left";
}

TEST_F(ProjectCommandsTest, OpenOffersTheFileChosenLast) {
  dialogs_.SetNextFileName(std::nullopt);
  EXPECT_FALSE(OpenProjectThroughDialog(dialogs_, openDlg_, kToday));
  EXPECT_EQ(openDlg_.fileName, "");

  dialogs_.SetNextFileName(folder_.File("p.vkp"));
  SaveProjectThroughDialog(dialogs_, saveDlg_, Sample());
  dialogs_.SetNextFileName(folder_.File("p.vkp"));
  const std::optional<TReleaseInfo> opened = OpenProjectThroughDialog(dialogs_, openDlg_, kToday);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->edAppName, Sample().edAppName);

  // A file that is not there is refused, and says so.
  dialogs_.SetNextFileName(folder_.File("missing.vkp"));
  EXPECT_FALSE(OpenProjectThroughDialog(dialogs_, openDlg_, kToday));

  const auto& requests = dialogs_.FileRequests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].fileName, "") << "nothing at the first use";
  EXPECT_EQ(requests[2].fileName, "") << "a cancelled choice is no choice";
  EXPECT_EQ(requests[3].fileName, folder_.File("p.vkp"));
  EXPECT_EQ(openDlg_.fileName, folder_.File("missing.vkp"));
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Error|File \"" + folder_.File("missing.vkp") +
                                                       "\" does not exist. Nothing was changed."});
}

// Files that are not projects never replace the typed record; a project
// with keys missing still reads their defaults.
TEST_F(ProjectCommandsTest, OpenRefusesWhatIsNotAProject) {
  const struct {
    const char* name;
    std::string content;
    bool accepted;
  } cases[] = {
      {"default.asc", "\xC9\xCD\xCD {A} \xCD\xCD\xBB\r\n", false},
      {"empty.vkp", "", false},
      {"other.ini", "[Team Info]\r\nMembers=x\r\n", false},
      {"partial.vkp", "[release information]\r\nApplication=Only\r\n", true},
      // Saved by an editor that puts a byte-order mark first.
      {"utf8.vkp", "\xEF\xBB\xBF[Release Information]\r\nApplication=Only\r\n", true},
      {"utf16.vkp",
       std::string("\xFF\xFE[\0R\0e\0l\0e\0a\0s\0e\0 \0I\0n\0f\0o\0r\0m\0a\0t\0i\0o\0n\0]\0\r\0\n\0"
                   "A\0p\0p\0l\0i\0c\0a\0t\0i\0o\0n\0=\0O\0n\0l\0y\0",
                   80),
       true},
  };
  for (const auto& c : cases) {
    dialogs_.ClearRecords();
    folder_.Write(c.name, c.content);
    dialogs_.SetNextFileName(folder_.File(c.name));
    const std::optional<TReleaseInfo> opened = OpenProjectThroughDialog(dialogs_, openDlg_, kToday);
    EXPECT_EQ(opened.has_value(), c.accepted) << c.name;
    if (c.accepted) {
      EXPECT_EQ(opened->edAppName, "Only");
      EXPECT_EQ(opened->edCopyright, kNotAvailable);
      EXPECT_TRUE(dialogs_.Messages().empty());
    } else {
      EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Error|File \"" + folder_.File(c.name) +
                                                           "\" is not a project: it has no [Release Information] "
                                                           "section. Nothing was changed."})
          << c.name;
    }
  }
}

// A project past the size INI files are read to would read as no project:
// the box says the size is why, as varnock-cli does; one at the limit opens.
TEST_F(ProjectCommandsTest, OpenSaysAProjectIsTooLarge) {
  const std::string start = "[Release Information]\r\nApplication=Big\r\n";
  for (const std::uintmax_t size :
       {std::uintmax_t{16} * 1024 * 1024, std::uintmax_t{16} * 1024 * 1024 + 1, std::uintmax_t{65} * 1024 * 1024}) {
    SCOPED_TRACE(size);
    dialogs_.ClearRecords();
    folder_.Write("big.vkp", start);
    std::filesystem::resize_file(Utf8Path(folder_.File("big.vkp")), size);
    dialogs_.SetNextFileName(folder_.File("big.vkp"));
    const std::optional<TReleaseInfo> opened = OpenProjectThroughDialog(dialogs_, openDlg_, kToday);
    if (size <= kIniFileLimit) {
      ASSERT_TRUE(opened.has_value());
      EXPECT_EQ(opened->edAppName, "Big");
      EXPECT_TRUE(dialogs_.Messages().empty());
    } else {
      EXPECT_FALSE(opened.has_value());
      EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Error|File \"" + folder_.File("big.vkp") +
                                                           "\" is too large for a project (" + std::to_string(size) +
                                                           " bytes; at most 16777216, 16 MiB, are read). Nothing was "
                                                           "changed."});
    }
  }
}

// A description of 100,000 characters, with line breaks (stored as "{#}")
// at and around the 2047th character of the value, comes back whole.
TEST_F(ProjectCommandsTest, ALongDescriptionComesBackWhole) {
  // The stored value holds "{#}" at 2045 (across the 2047th character) and
  // at 2049, 2053, 2057.
  std::string desc = std::string(2045, 'a');
  for (const char* line : {"\r\n", "b\r\n", "c\r\n", "d\r\n", "typed {#} braces\r\n"}) desc += line;
  for (int line = 0; desc.size() < 99'000; ++line) desc += "line " + std::to_string(line) + " of the description\r\n";
  desc += std::string(100'000 - desc.size(), 'z');  // no break at the end
  TReleaseInfo record = Sample();
  record.memDesc = desc;
  record.memTeamInfo = std::string(2044, 't') + "\r\n" + std::string(3000, 'u');  // "{#}" ends at 2046
  record.memGreets = std::string(2046, 'g') + "\r\n" + std::string(5000, 'h');    // "{#}" from 2046

  const std::string path = folder_.File("long.vkp");
  dialogs_.SetNextFileName(path);
  SaveProjectThroughDialog(dialogs_, saveDlg_, record);
  dialogs_.SetNextFileName(path);
  const std::optional<TReleaseInfo> opened = OpenProjectThroughDialog(dialogs_, openDlg_, kToday);
  ASSERT_TRUE(opened);
  std::string expected = desc;  // no break more than saved, as for any value
  const size_t typed = expected.find("typed {#}");
  expected.replace(typed + 6, 3, "\r\n");
  EXPECT_EQ(opened->memDesc.size(), expected.size());
  EXPECT_EQ(opened->memDesc.substr(0, 2100), expected.substr(0, 2100));
  EXPECT_TRUE(opened->memDesc == expected);
  EXPECT_EQ(opened->memTeamInfo, record.memTeamInfo);
  EXPECT_EQ(opened->memGreets, record.memGreets);
  EXPECT_EQ(opened->memInstall, record.memInstall) << "the entries after the long one";
  EXPECT_TRUE(dialogs_.Messages().empty());
}

// Save Project asks nothing, whatever was typed: the project keeps every
// character, in Windows-1251 where that page holds them all (a "?" typed
// as such included), else in UTF-8 with a mark.
TEST_F(ProjectCommandsTest, SaveAsksNothingAndKeepsEveryCharacterTyped) {
  const std::string wide = "Test \u03A9 \u4E2D \u0151";
  const struct {
    std::function<void(TReleaseInfo&)> type;
    bool utf8;
  } cases[] = {
      {[](TReleaseInfo& r) { r.edAppName = "Test ? \u0416"; }, false},
      {[&](TReleaseInfo& r) { r.edAppName = wide; }, true},
      {[&](TReleaseInfo& r) {
         r.memGreets = "hi " + wide;
         r.cbSuffix = "\u00E9";
       },
       true},
  };
  for (const auto& c : cases) {
    TReleaseInfo record = Sample();
    c.type(record);
    SCOPED_TRACE(record.edAppName + " " + record.cbSuffix);
    const std::string path = folder_.File("p.vkp");
    std::filesystem::remove(path);
    ScriptedDialogs dialogs;
    dialogs.SetNextFileName(path);
    SaveProjectThroughDialog(dialogs, saveDlg_, record);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.FileRequests().size(), 1u);
    EXPECT_EQ(folder_.Read("p.vkp").rfind("\xEF\xBB\xBF", 0) == 0, c.utf8);
    const TReleaseInfo back = LoadProject(path, kToday);
    EXPECT_EQ(back.edAppName, record.edAppName);
    EXPECT_EQ(back.cbSuffix, record.cbSuffix);
    EXPECT_EQ(back.memGreets, record.memGreets);
  }
}

TEST_F(ProjectCommandsTest, SavedProjectsAlwaysEndInTheProjectExtension) {
  const struct {
    const char* chosen;
    const char* written;
  } cases[] = {
      {"My Cool App 2.0", "My Cool App 2.0.vkp"},
      {"p.vkp", "p.vkp"},
      {"P.VKP", "P.VKP"},
      {"notes.txt", "notes.txt.vkp"},
      {"plain", "plain.vkp"},
  };
  for (const auto& c : cases) {
    dialogs_.SetNextFileName(folder_.File(c.chosen));
    SaveProjectThroughDialog(dialogs_, saveDlg_, Sample());
    EXPECT_TRUE(IsProjectFile(folder_.File(c.written))) << c.chosen;
  }
  // p.vkp and P.VKP are one file where names compare without case (Windows).
  const bool oneFile = std::filesystem::equivalent(Utf8Path(folder_.File("p.vkp")), Utf8Path(folder_.File("P.VKP")));
  EXPECT_EQ(folder_.EntryCount(), oneFile ? 4u : 5u) << "nothing written under any other name";
}

}  // namespace
}  // namespace varnock::test
