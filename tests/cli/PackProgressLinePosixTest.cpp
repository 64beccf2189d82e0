// The progress line over a name only POSIX takes: control characters in it.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/PackCommand.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

// The line's own carriage return and erase are the only controls on it: a
// name's are shown \xNN, so the name cannot move the cursor or recolour.
TEST(PackProgressLine, ShowsANamesControlCharactersEscaped) {
  test::TempDir folder;
  folder.Write("red\x1B[31m\r.txt", "text\r\n");
  std::ostringstream out, terminal;
  ASSERT_EQ(RunPackCommand({"--archive", folder.File("r.zip"), folder.File("red\x1B[31m\r.txt")}, out, terminal, true),
            0);
  std::string shown = terminal.str();
  EXPECT_NE(shown.find("Packing " + folder.File("red\\x1B[31m\\x0D.txt") + " 0%"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Testing red\\x1B[31m\\x0D.txt 100%"), std::string::npos) << shown;
  for (const std::string& own : {std::string("\r"), std::string("\x1B[K")})
    for (size_t at = shown.find(own); at != std::string::npos; at = shown.find(own)) shown.erase(at, own.size());
  for (const char c : shown) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << shown;
}

}  // namespace
}  // namespace varnock
