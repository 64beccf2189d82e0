// varnock-cli pack's progress line: shown only when asked (stderr is a
// terminal), rewritten in place, out of the way of messages, erased at the end.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/PackCommand.h"
#include "support/NoiseBytes.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

TEST(PackProgressLine, OnlyOnATerminalAndOutOfTheWayOfMessages) {
  test::TempDir folder;
  folder.Write("notes.nfo", "notes\r\n");
  folder.Write("big.exe", test::NoiseBytes(3u << 20));
  const std::vector<std::string> args = {"--on-failure",
                                         "ignore",
                                         "--archive",
                                         folder.File("r.zip"),
                                         folder.File("notes.nfo"),
                                         folder.File("big.exe"),
                                         folder.File("gone.exe")};
  const std::string erase = "\r\x1B[K";

  std::ostringstream out, err;
  EXPECT_EQ(RunPackCommand(args, out, err, false), 1);  // gone.exe is missing, and left out
  EXPECT_EQ(err.str().find('\r'), std::string::npos) << "no line when stderr is no terminal";

  std::ostringstream terminal;
  EXPECT_EQ(RunPackCommand(args, out, terminal, true), 1);
  const std::string shown = terminal.str();
  EXPECT_NE(shown.find("\r[0%] Packing " + folder.File("notes.nfo") + " 0%\x1B[K"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Packing " + folder.File("big.exe") + " 50%"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\r[100%] Testing big.exe 100%\x1B[K"), std::string::npos) << shown;
  // Every file is looked at before the first is packed: the message about
  // the missing one comes first, on a line of its own, and the progress
  // line is gone when the command ends.
  EXPECT_EQ(shown.find("varnock-cli pack: \"" + folder.File("gone.exe") + "\" is not a file.\n"), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - erase.size()), erase);
}

}  // namespace
}  // namespace varnock
