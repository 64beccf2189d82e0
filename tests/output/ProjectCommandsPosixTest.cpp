// Open Project over names that only POSIX takes: control characters.
#include <gtest/gtest.h>

#include "OutputFixture.h"
#include "output/ProjectCommands.h"

namespace varnock::test {
namespace {

class ProjectCommandsPosixTest : public OutputTest {
 protected:
  const Date kToday{2026, 12, 13};
  FileDialogRequest openDlg_ = OpenProjectDialog("/exe/Projects");
};

// A name is shown, never obeyed: its control characters are written \xNN.
TEST_F(ProjectCommandsPosixTest, OpenShowsANamesControlCharactersEscaped) {
  folder_.Write("t\x1B[31m\x7F.asc", "no project\r\n");
  dialogs_.SetNextFileName(folder_.File("t\x1B[31m\x7F.asc"));
  EXPECT_FALSE(OpenProjectThroughDialog(dialogs_, openDlg_, kToday));
  dialogs_.SetNextFileName(folder_.File("gone\n\x07.vkp"));
  EXPECT_FALSE(OpenProjectThroughDialog(dialogs_, openDlg_, kToday));
  EXPECT_EQ(dialogs_.Boxes(),
            (std::vector<std::string>{
                "Error|File \"" + folder_.File("t\\x1B[31m\\x7F.asc") +
                    "\" is not a project: it has no [Release Information] section. Nothing was changed.",
                "Error|File \"" + folder_.File("gone\\x0A\\x07.vkp") + "\" does not exist. Nothing was changed."}));
}

}  // namespace
}  // namespace varnock::test
