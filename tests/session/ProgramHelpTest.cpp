// What the window answers on the command line before it asks for a display.
#include <gtest/gtest.h>

#include "VarnockVersion.h"
#include "session/ProgramHelp.h"

namespace varnock::test {
namespace {

TEST(ProgramHelpTest, TheWindowAnswersHelpAndVersionAndLeavesEverythingElse) {
  ProgramFolders folders;
  folders.shipped = "/opt/v/";
  folders.settingsPath = "/home/u/.config/varnock/varnock.ini";
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> startsWith;
  };
  const Case cases[] = {
      {{"--version"}, std::string("varnock ") + VARNOCK_VERSION + "\n"},
      {{"--help"}, std::string("Usage: varnock [FILE.vkp]\n")},
      {{"-h"}, std::string("Usage: varnock [FILE.vkp]\n")},
      {{"--version", "x.vkp"}, std::string("varnock ") + VARNOCK_VERSION + "\n"},
      // A project, the toolkit's own options, and the words after them.
      {{}, std::nullopt},
      {{"release.vkp"}, std::nullopt},
      {{"./--help"}, std::nullopt},
      {{"-platform", "offscreen"}, std::nullopt},
      {{"release.vkp", "--version"}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> answer = WindowCommandLineAnswer(c.args, folders);
    ASSERT_EQ(answer.has_value(), c.startsWith.has_value()) << ::testing::PrintToString(c.args);
    if (answer) {
      EXPECT_EQ(answer->substr(0, c.startsWith->size()), *c.startsWith);
    }
  }
  EXPECT_EQ(*WindowCommandLineAnswer({"--version"}, folders), std::string("varnock ") + VARNOCK_VERSION + "\n");
  // The help says where this copy's settings are.
  EXPECT_NE(WindowCommandLineAnswer({"--help"}, folders)->find("settings: " + folders.settingsPath), std::string::npos);
}

}  // namespace
}  // namespace varnock::test
