// The file-name check that Save, Pack it! and release share: what it
// refuses, and the message that names the name and the characters.
#include <gtest/gtest.h>

#include "output/NameCheck.h"
#include "support/ScriptedDialogs.h"

namespace varnock::test {
namespace {

constexpr const char* kHolds = "\": a file name may not hold \\ / : * ? \" < > | or a control character.";

TEST(NameCheck, RefusalNamesTheNameAsTheFileSystemWouldSeeIt) {
  const struct {
    std::string name;
    std::string shown;  // the name as the message shows it; empty: accepted
  } cases[] = {
      {"xyz.nfo", ""},
      {"\u041F\u0440\u043E\u0433.zip", ""},
      {"test-?-?-?-full-nl.zip", "test-?-?-?-full-nl.zip"},  // what a lost character leaves
      {"a:b.nfo", "a:b.nfo"},
      {"\"q\".nfo", "\"q\".nfo"},
      {"<>|*.zip", "<>|*.zip"},
      {"../up.nfo", "../up.nfo"},
      {"a\\b.nfo", "a\\b.nfo"},
      {"\u041F?.zip", "\u041F?.zip"},
      {"tab\there.nfo", "tab\\x09here.nfo"},
      {std::string("nul\0.nfo", 8), "nul\\x00.nfo"},
      {"\x1F\x01\r\n.zip", "\\x1F\\x01\\x0D\\x0A.zip"},
      // DEL, and the C1 control U+0098.
      {"\x1B[31m\xC2\x98\x7F:.zip", "\\x1B[31m\\xC2\\x98\\x7F:.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const std::string refusal = FileNameRefusal(c.name);
    EXPECT_EQ(refusal, c.shown.empty() ? "" : "Can't create file \"" + c.shown + kHolds);

    ScriptedDialogs dialogs;
    EXPECT_EQ(AcceptFileName(dialogs, c.name), c.shown.empty());
    if (c.shown.empty()) {
      EXPECT_TRUE(dialogs.Messages().empty());
      continue;
    }
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, refusal);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Error");
    EXPECT_EQ(dialogs.Messages()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(dialogs.Messages()[0].icon, MessageIcon::Error);
  }
  for (const char* name : {"", ".", ".."})
    EXPECT_EQ(FileNameRefusal(name),
              "Can't create file \"" + std::string(name) + "\": a file name may not be empty, \".\" or \"..\".");
}

}  // namespace
}  // namespace varnock::test
