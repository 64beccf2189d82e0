// The generic error report around every handler, and the version classes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "output/ErrorReport.h"
#include "session/OsVersion.h"
#include "support/ScriptedDialogs.h"

namespace varnock {
namespace {

// Each pair is a message and the text shown for it. In the last case the final byte is a newline
// (0x0A), which sorts before '.' (0x2E), so no dot is added, and the newline is shown as the four
// characters \x0A.
TEST(ErrorReportTest, ADotIsAddedOnlyAfterCharactersThatSortAfterIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"Cannot open file", "Cannot open file."},
      {"Done.", "Done."},
      {"What!", "What!"},         // '!' sorts before '.'
      {"(none)", "(none)"},       // so does ')'
      {"Path /a/", "Path /a/."},  // '/' sorts after '.'
      {"", ""},
      {"\xD0\xAF", "\xD0\xAF."},  // any byte above 0x7F
      // A name's control characters are shown, never obeyed; the dot goes
      // by the text as it was.
      {"Cannot open file a\x1B[31m\x07"
       "b",
       "Cannot open file a\\x1B[31m\\x07b."},
      {"Cannot open file a\n", "Cannot open file a\\x0A"},
  };
  for (const auto& [message, shown] : cases) {
    EXPECT_EQ(ErrorReportText(message), shown) << message;
  }
}

// A handler that returns normally makes RunHandler return true and shows nothing. An
// std::exception shows its what() text under the same dot rule, and anything else thrown (here an
// int) shows a fixed text.
TEST(ErrorReportTest, RunHandlerShowsWhatEscapesAndNothingElse) {
  ScriptedDialogs dialogs;
  int ran = 0;
  EXPECT_TRUE(RunHandler(dialogs, [&] { ++ran; }));
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_FALSE(RunHandler(dialogs, [&] {
    ++ran;
    throw std::runtime_error("Unable to write to x");
    // This line is never reached, which is why ran ends at 2.
    ++ran;
  }));
  EXPECT_FALSE(RunHandler(dialogs, [] { throw 42; }));
  EXPECT_EQ(ran, 2);
  // ASSERT stops the test here, so the indexing below never reads past the recorded messages.
  ASSERT_EQ(dialogs.Messages().size(), 2u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Unable to write to x.");
  EXPECT_EQ(dialogs.Messages()[0].caption, "Varnock");
  EXPECT_EQ(dialogs.Messages()[0].icon, MessageIcon::Error);
  EXPECT_EQ(dialogs.Messages()[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(dialogs.Messages()[1].text, "Unknown error.");
}

TEST(OsVersionTest, ClassesFollowTheVersionTable) {
  struct Case {
    OsPlatform platform;
    unsigned major, minor;
    const char* servicePack;
    int expected;
  };
  // Every unlisted platform or version here maps to -1, a failed query included. On 4.10 only the
  // padded " A " changes the class; "A" and "" give the same one.
  const Case cases[] = {
      {OsPlatform::Windows9x, 4, 0, "", 0},  {OsPlatform::Windows9x, 4, 10, " A ", 2},
      {OsPlatform::Windows9x, 4, 10, "", 1}, {OsPlatform::Windows9x, 4, 10, "A", 1},
      {OsPlatform::Windows9x, 4, 90, "", 3}, {OsPlatform::Windows9x, 5, 0, "", -1},
      {OsPlatform::WindowsNt, 3, 51, "", 4}, {OsPlatform::WindowsNt, 4, 0, "", 4},
      {OsPlatform::WindowsNt, 5, 0, "", 5},  {OsPlatform::WindowsNt, 5, 1, "", 6},
      {OsPlatform::WindowsNt, 5, 2, "", -1}, {OsPlatform::WindowsNt, 6, 0, "", -1},
      {OsPlatform::Other, 5, 1, "", -1},     {OsPlatform::QueryFailed, 0, 0, "", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OsVersionClassFor({c.platform, c.major, c.minor, c.servicePack}), c.expected)
        << static_cast<int>(c.platform) << " " << c.major << "." << c.minor << " '" << c.servicePack << "'";
  }
  // Whatever the machine running the test reports must map to -1.
  EXPECT_EQ(OsVersionClassFor(QueryOsVersion()), -1);
}

}  // namespace
}  // namespace varnock
