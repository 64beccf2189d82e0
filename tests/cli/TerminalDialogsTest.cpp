// The command line's answers: no question is answered but by its safe
// default, since no one is there to answer.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/TerminalDialogs.h"

namespace varnock::test {
namespace {

TEST(TerminalDialogsTest, EveryQuestionIsSaidAndAnsweredAsABoxClosedWithoutAButton) {
  const struct {
    MessageButtons buttons;
    MessageAnswer answer;
  } cases[] = {
      {MessageButtons::Ok, MessageAnswer::Ok},
      {MessageButtons::YesNo, MessageAnswer::No},
      {MessageButtons::AbortRetryIgnore, MessageAnswer::Abort},
      {MessageButtons::YesNoCancel, MessageAnswer::Cancel},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    TerminalDialogs dialogs(err, "varnock-cli: ");
    EXPECT_EQ(dialogs.ShowMessage("Save?\nNow", "Confirm", c.buttons, MessageIcon::Question), c.answer);
    EXPECT_EQ(err.str(), "varnock-cli: Save?\\x0ANow\n");
  }
}

}  // namespace
}  // namespace varnock::test
