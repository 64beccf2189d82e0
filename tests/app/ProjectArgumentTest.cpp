// "varnock FILE.vkp": a project named on the command line opens as Open
// Project opens a chosen one, and anything else leaves the record alone.
#include <filesystem>

#include "WindowFixture.h"
#include "platform/File.h"
#include "platform/ShortDate.h"
#include "release/ProjectFile.h"

namespace varnock::test {
namespace {

class ProjectArgumentTest : public WindowTest {
 protected:
  void SetUp() override {
    CopyShippedData();
    CopyShippedTemplates();
    Open();
    dialogs_.ClearRecords();
  }
};

TEST_F(ProjectArgumentTest, TheProjectFillsTheRecord) {
  // A folder with a space and a Cyrillic name, as a file manager passes it.
  const std::string path = folder_.File("My \xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82\xD1\x8B/sample.vkp");
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::copy_file(VARNOCK_ASSETS "/Projects/sample.vkp", path);
  const TReleaseInfo before = window_->Record();
  ASSERT_NE(before.edAppName, "Sample Editor 2.5");

  window_->OpenProjectFile(path);
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_TRUE(dialogs_.FileRequests().empty()) << "no dialog is shown for a named file";
  const TReleaseInfo expected = LoadProject(path, Today());
  EXPECT_EQ(expected.edAppName, "Sample Editor 2.5");
  EXPECT_EQ(window_->Record(), expected);

  // Open Project offers the file opened last, as after choosing it there.
  dialogs_.SetNextFileName(std::nullopt);
  Click("btOpenProject");
  ASSERT_EQ(dialogs_.FileRequests().size(), 1u);
  EXPECT_EQ(dialogs_.FileRequests()[0].fileName, path);
}

TEST_F(ProjectArgumentTest, AnythingElseIsRefusedWithTheOpenProjectBox) {
  const std::string notProject = folder_.File("Templates/NFO/default.asc");
  const std::string missing = folder_.File("Projects/gone.vkp");
  const struct {
    std::string path, text;
  } cases[] = {
      {notProject,
       "File \"" + notProject + "\" is not a project: it has no [Release Information] section. Nothing was changed."},
      {missing, "File \"" + missing + "\" does not exist. Nothing was changed."},
      // Open Project's own wording for a folder: no project file is there.
      {folder_.Path(), "File \"" + folder_.Path() + "\" does not exist. Nothing was changed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string templateBefore = ReadWholeFile(notProject);
    const TReleaseInfo before = window_->Record();
    dialogs_.ClearRecords();
    window_->OpenProjectFile(c.path);
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0].text, c.text);
    EXPECT_EQ(dialogs_.Messages()[0].caption, "Error");
    EXPECT_EQ(window_->Record(), before);
    EXPECT_EQ(ReadWholeFile(notProject), templateBefore) << "the file given is only read";
  }
}

}  // namespace
}  // namespace varnock::test
