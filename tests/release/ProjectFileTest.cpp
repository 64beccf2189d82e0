// Project files: entry order, encodings, defaults and whole long values.
#include <gtest/gtest.h>

#include <utility>

#include "platform/File.h"
#include "release/ProjectFile.h"
#include "release/StartRecord.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

const ShortDateFormat kDates("%m/%d/%Y");
const Date kToday{2026, 12, 13};

TReleaseInfo Sample() {
  TReleaseInfo r;
  r.edAppName = "My App";
  r.edCopyright = "(C) Me";
  r.edURL = "http://x.example";
  r.cbTeamName = "Team";
  r.cbSupplied = "s";
  r.cbCracked = "c";
  r.cbPackaged = "p";
  r.cbReleaseType = "Full";
  r.cbProtection = "None";
  r.cbOS = "Any";
  r.dtReleaseDate = {2007, 3, 5};
  r.cbReleaseSize = "1 x 1Mb";
  r.cbSuffix = "xyz";
  r.edFileName = "My_App";
  r.edFileNameType = "Full";
  r.memDesc = "one\r\ntwo";
  r.memInstall = "";
  r.memTeamInfo = "team\r\n";
  r.memGreets = "hi";
  return r;
}

TEST(ProjectFile, NewFileHoldsTheEntriesInOrder) {
  test::TempDir dir;
  SaveProject(dir.File("p.vkp"), Sample(), kDates);
  EXPECT_EQ(dir.Read("p.vkp"),
            "[Release Information]\r\nApplication=My App\r\nCopyright=(C) Me\r\nURL=http://x.example\r\n"
            "Team Name=Team\r\nSupplied=s\r\nCracked=c\r\nPackaged=p\r\nRelease Type=Full\r\nProtection=None\r\n"
            "OS=Any\r\nRelease Date=03/05/2007\r\nRelease size=1 x 1Mb\r\nSuffix=xyz\r\nRelease filename=My_App\r\n"
            "Release filename type=Full\r\nRelease iNFO=one{#}two\r\nInstallation=\r\n\r\n[Team Info]\r\n"
            "Members=team{#}\r\nGreetings=hi\r\n");
}

TEST(ProjectFile, SaveThenOpen) {
  test::TempDir dir;
  TReleaseInfo r = Sample();
  r.edAppName = "  padded  ";
  r.edURL = "\"quoted\"";
  r.memDesc = "  first\r\n  second  \r\n";
  r.memTeamInfo = "with {#} inside";
  SaveProject(dir.File("p.vkp"), r, kDates);
  const TReleaseInfo back = LoadProject(dir.File("p.vkp"), kToday, kDates);
  EXPECT_EQ(back.edAppName, "padded");  // blanks around a value are lost
  EXPECT_EQ(back.edURL, "quoted");      // and one pair of quotes
  EXPECT_EQ(back.edCopyright, r.edCopyright);
  EXPECT_EQ(back.dtReleaseDate, r.dtReleaseDate);
  EXPECT_EQ(back.cbSuffix, r.cbSuffix);
  EXPECT_EQ(back.edFileNameType, r.edFileNameType);
  EXPECT_EQ(back.memDesc, "first\r\n  second  \r\n");  // the blanks before the value are lost
  EXPECT_EQ(back.memTeamInfo, "with \r\n inside");     // "{#}" typed comes back as a break
  EXPECT_EQ(back.memInstall, "");                      // empty stays empty
  EXPECT_EQ(back.memGreets, "hi");                     // no break where none was typed
}

// A memo comes back with the breaks it had, no more: opened and saved
// unchanged, a project is the same file, however often.
TEST(ProjectFile, AMemoComesBackAsSavedAndTheFileStaysTheSame) {
  const struct {
    const char* typed;
    const char* stored;
    const char* back;
  } cases[] = {
      {"", "", ""},
      {"one", "one", "one"},
      {"one\r\ntwo", "one{#}two", "one\r\ntwo"},
      {"one\r\ntwo\r\n", "one{#}two{#}", "one\r\ntwo\r\n"},
      {"\r\n", "{#}", "\r\n"},
      {"a\r\n\r\n\r\nb\r\n\r\n", "a{#}{#}{#}b{#}{#}", "a\r\n\r\n\r\nb\r\n\r\n"},
      // "{#}" typed is a break: the file holds it as every break.
      {"typed {#} here", "typed {#} here", "typed \r\n here"},
      {"end{#}", "end{#}", "end\r\n"},
      // A lone CR or LF breaks the notes' line as CR LF does.
      {"a\nb\rc\r", "a{#}b{#}c{#}", "a\r\nb\r\nc\r\n"},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    TReleaseInfo r = Sample();
    r.memTeamInfo = c.typed;
    SaveProject(dir.File("p.vkp"), r, kDates);
    const std::string saved = dir.Read("p.vkp");
    EXPECT_NE(saved.find(std::string("\r\nMembers=") + c.stored + "\r\n"), std::string::npos) << saved;
    const TReleaseInfo back = LoadProject(dir.File("p.vkp"), kToday, kDates);
    EXPECT_EQ(back.memTeamInfo, c.back);
    for (int round = 0; round < 2; ++round) {
      SaveProject(dir.File("q.vkp"), LoadProject(dir.File(round == 0 ? "p.vkp" : "q.vkp"), kToday, kDates), kDates);
      EXPECT_EQ(dir.Read("q.vkp"), saved);
    }
  }
}

// The project the program ships is written as the program writes one: open
// it and save it as a new file, open that and save it again, or save it
// over itself, and it is the file it was, byte for byte.
TEST(ProjectFile, TheShippedSampleOpenedAndSavedIsTheSameFile) {
  test::TempDir dir;
  const std::string sample = ReadWholeFile(VARNOCK_ASSETS "/Projects/sample.vkp");
  dir.Write("sample.vkp", sample);
  for (const auto& [from, to] : {std::pair{"sample.vkp", "first.vkp"}, std::pair{"first.vkp", "second.vkp"},
                                 std::pair{"second.vkp", "second.vkp"}}) {
    SaveProject(dir.File(to), LoadProject(dir.File(from), kToday, kDates), kDates);
    EXPECT_EQ(dir.Read(to), sample) << from << " saved as " << to;
  }
}

TEST(ProjectFile, DefaultsForMissingAndUnreadableEntries) {
  test::TempDir dir;
  dir.Write("partial.vkp", "[release information]\r\napplication=Only this\r\nRelease Date=31/31/2007\r\n");
  const TReleaseInfo partial = LoadProject(dir.File("partial.vkp"), kToday, kDates);
  EXPECT_EQ(partial.edAppName, "Only this");
  EXPECT_EQ(partial.edCopyright, "Not available");
  EXPECT_EQ(partial.dtReleaseDate, kToday);
  EXPECT_EQ(partial.memDesc, "Not available");
  EXPECT_EQ(partial.memTeamInfo, "Not available");  // no "Team Info" section
  EXPECT_EQ(partial.memGreets, "Not available");
  for (const std::string& path : {dir.File("missing.vkp"), dir.Path()}) {
    const TReleaseInfo none = LoadProject(path, kToday, kDates);
    EXPECT_EQ(none.edFileName, "Not available");
    EXPECT_EQ(none.dtReleaseDate, kToday);
  }
}

// A project value comes back whole, even where the settings and Data files
// cut the same stored line after 2047 characters.
TEST(ProjectFile, LongValuesComeBackWhole) {
  test::TempDir dir;
  std::string desc;
  while (desc.size() < 2040) desc += "word ";
  desc += "abcde\r\nef";  // the "{#}" of this break spans the 2047th character
  desc += std::string(10'000, 'x');
  TReleaseInfo r = Sample();
  r.memDesc = desc;
  r.edURL = std::string(5000, 'u');
  SaveProject(dir.File("p.vkp"), r, kDates);
  const TReleaseInfo back = LoadProject(dir.File("p.vkp"), kToday, kDates);
  EXPECT_EQ(back.memDesc, desc);
  EXPECT_EQ(back.edURL, r.edURL);

  dir.Write("Installation.dat", "[Info]\r\nFull=" + std::string(3000, 'n') + "\r\n");
  EXPECT_EQ(InstallationNotesFor(dir.File("Installation.dat"), "Full"), std::string(2047, 'n') + "\r\n");
}

TEST(ProjectFile, SavingOverAFileKeepsOtherEntries) {
  test::TempDir dir;
  dir.Write("p.vkp", "[Mine]\r\nKeep=me\r\n[Release Information]\r\nApplication=old\r\nExtra=kept\r\n");
  SaveProject(dir.File("p.vkp"), Sample(), kDates);
  const std::string saved = dir.Read("p.vkp");
  EXPECT_EQ(saved.rfind("[Mine]\r\nKeep=me\r\n[Release Information]\r\nApplication=My App\r\nExtra=kept\r\n", 0), 0u);
  EXPECT_EQ(LoadProject(dir.File("p.vkp"), kToday, kDates).edAppName, "My App");
}

// A project an editor saved in UTF-16 (either byte order) with its mark
// opens, and saving over it keeps the encoding and the bytes of the lines
// it does not own.
TEST(ProjectFile, AMarkedFileKeepsItsEncoding) {
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "UTF-16BE" : "UTF-16LE");
    const std::string mark = big ? "\xFE\xFF" : "\xFF\xFE";
    const auto utf16 = [big](std::u16string_view text) {
      std::string bytes;
      for (char16_t unit : text) {
        const auto low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += big ? std::string{high, low} : std::string{low, high};
      }
      return bytes;
    };
    const std::string mine = utf16(u"[Mine]\r\nWide=\u65E5\u672C\r\n");
    test::TempDir dir;
    dir.Write("p.vkp", mark + mine + utf16(u"[Release Information]\r\nApplication=\u041F\r\n"));
    ASSERT_TRUE(IsProjectFile(dir.File("p.vkp")));
    EXPECT_EQ(LoadProject(dir.File("p.vkp"), kToday, kDates).edAppName, "\u041F");

    SaveProject(dir.File("p.vkp"), Sample(), kDates);
    const std::string saved = dir.Read("p.vkp");
    EXPECT_EQ(saved.substr(0, 2 + mine.size()), mark + mine);
    EXPECT_NE(saved.find(utf16(u"Greetings=hi\r\n")), std::string::npos);
    const TReleaseInfo back = LoadProject(dir.File("p.vkp"), kToday, kDates);
    EXPECT_EQ(back.edAppName, "My App");
    EXPECT_EQ(back.memDesc, "one\r\ntwo");

    // Values Windows-1251 lacks stay whole in it too.
    TReleaseInfo wide = Sample();
    wide.edAppName = "\u65E5\U0001F600";
    SaveProject(dir.File("p.vkp"), wide, kDates);
    EXPECT_EQ(dir.Read("p.vkp").substr(0, 2 + mine.size()), mark + mine);
    EXPECT_NE(dir.Read("p.vkp").find(utf16(u"Application=\u65E5\U0001F600\r\n")), std::string::npos);
    EXPECT_EQ(LoadProject(dir.File("p.vkp"), kToday, kDates).edAppName, wide.edAppName);
  }
}

// The content decides each save: a UTF-8 project that Windows-1251 would
// hold whole becomes a Windows-1251 one (its other lines too), while lines
// of its own that the page lacks keep it UTF-8.
TEST(ProjectFile, AUtf8FileTurnsWindows1251OnlyWhenNothingIsLost) {
  test::TempDir dir;
  const std::string record = "[Release Information]\r\nApplication=Caf\xC3\xA9\r\n";
  dir.Write("p.vkp", "\xEF\xBB\xBF[Mine]\r\nKeep=\xD0\x96\r\n" + record);
  EXPECT_EQ(LoadProject(dir.File("p.vkp"), kToday, kDates).edAppName, "Caf\u00E9");
  SaveProject(dir.File("p.vkp"), Sample(), kDates);
  EXPECT_EQ(dir.Read("p.vkp").rfind("[Mine]\r\nKeep=\xC6\r\n[Release Information]\r\nApplication=My App\r\n", 0), 0u);

  dir.Write("p.vkp", "\xEF\xBB\xBF[Mine]\r\nKeep=\xE6\x97\xA5\r\n" + record);
  SaveProject(dir.File("p.vkp"), Sample(), kDates);
  EXPECT_EQ(dir.Read("p.vkp").rfind("\xEF\xBB\xBF[Mine]\r\nKeep=\xE6\x97\xA5\r\n[Release Information]\r\n", 0), 0u);
  EXPECT_EQ(LoadProject(dir.File("p.vkp"), kToday, kDates).edAppName, "My App");
}

TEST(ProjectFile, WriteFailureIsReported) {
  test::TempDir dir;
  dir.Write("file", "x");
  const std::string path = dir.File("file/p.vkp");
  try {
    SaveProject(path, Sample(), kDates);
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
  }
}

}  // namespace
}  // namespace varnock
