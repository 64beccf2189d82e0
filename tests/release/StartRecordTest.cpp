// Start values, list and memo files, installation notes.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/OsError.h"
#include "release/StartRecord.h"
#include "support/FailingFileLayer.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

// The date is fixed so that the initial record, which depends on today's date, compares equal from
// run to run.
const Date kToday{2026, 12, 13};

// Without a Data folder, the start record is exactly InitialRecord and every pick list is empty.
TEST(StartRecord, WithoutAnyDataFolder) {
  test::TempDir dir;
  const StartData start = MakeStartData(BuildWorkingPaths(dir.Path()), kToday);
  TReleaseInfo expected = InitialRecord(kToday);
  EXPECT_EQ(start.record, expected);
  EXPECT_EQ(start.record.cbReleaseSize, "1 x X,XXMb");
  EXPECT_EQ(start.record.memDesc, "Read description in app site...\r\n");
  EXPECT_EQ(start.record.edFileName, "Application name");
  EXPECT_TRUE(start.record.edFileNameType.empty());
  EXPECT_TRUE(start.record.memInstall.empty());
  EXPECT_TRUE(start.lists.teamNames.empty() && start.lists.members.empty() && start.lists.suffixes.empty());
}

// The first line of each list file selects the field's value. Members fills Supplied, Cracked and
// Packaged. Empty lines are kept as entries. An existing empty file gives an empty value instead
// of the default. Lone CR or LF in a memo become CR LF, and anything after a NUL is dropped.
TEST(StartRecord, FromTheDataFolder) {
  test::TempDir dir;
  dir.Write("Data/TeamName.dat", "Team One\r\nTeam Two\r\n");
  dir.Write("Data/Members.dat", "ann\nbob");
  dir.Write("Data/ReleaseType.dat", "Full\r\n\r\nDemo\r\n");
  dir.Write("Data/ReleaseSize.dat", "");  // exists without entries: empty, not the default
  // A single CR LF gives a list with one empty entry, so the suffix is empty.
  dir.Write("Data/SuffixRelease.dat", "\r\n");
  dir.Write("Data/TeamInfo.dat", "line one\rline two\n");
  // The explicit length of 17 keeps the NUL and the bytes that follow it in the file.
  dir.Write("Data/Greetings.dat", std::string("hi\r\nthere\0ignored", 17));
  dir.Write("Data/Installation.dat", "[Info]\r\nfull=a{#}b\r\nDemo=x{#}\r\n");
  std::filesystem::create_directory(dir.File("Data/OS.dat"));  // a folder does not count as the file
  const StartData start = MakeStartData(BuildWorkingPaths(dir.Path()), kToday);
  const TReleaseInfo& r = start.record;
  EXPECT_EQ(r.cbTeamName, "Team One");
  EXPECT_EQ(start.lists.teamNames, (LineList{"Team One", "Team Two"}));
  EXPECT_EQ(r.cbSupplied, "ann");
  EXPECT_EQ(r.cbCracked, "ann");
  EXPECT_EQ(r.cbPackaged, "ann");
  EXPECT_EQ(start.lists.members, (LineList{"ann", "bob"}));
  EXPECT_EQ(start.lists.releaseTypes, (LineList{"Full", "", "Demo"}));
  EXPECT_EQ(r.cbReleaseType, "Full");
  EXPECT_EQ(r.cbReleaseSize, "");
  EXPECT_TRUE(start.lists.releaseSizes.empty());
  EXPECT_EQ(start.lists.suffixes, LineList{""});
  EXPECT_EQ(r.cbSuffix, "");
  EXPECT_EQ(r.cbOS, "");
  EXPECT_EQ(r.memTeamInfo, "line one\r\nline two\r\n");
  EXPECT_EQ(r.memGreets, "hi\r\nthere");
  // The first release type brings its notes (key matched without case) and the file-name type.
  EXPECT_EQ(r.memInstall, "a\r\nb\r\n");
  EXPECT_EQ(r.edFileNameType, "Full");
}

// "{#}" becomes CR LF, and CR LF is appended to any non-empty value: "x{#}" becomes "x\r\n\r\n".
// An empty value, a missing key, an empty type and a missing file all give "". Blanks around keys
// and values are trimmed.
TEST(InstallationNotes, PerReleaseType) {
  test::TempDir dir;
  dir.Write("i.dat", "[Info]\r\nFull=a{#}b\r\nEnds=x{#}\r\nEmpty=\r\n Spaced = padded \r\n");
  const struct {
    std::string type, notes;
  } cases[] = {
      {"Full", "a\r\nb\r\n"},   {"FULL", "a\r\nb\r\n"}, {"Ends", "x\r\n\r\n"}, {"Empty", ""}, {"Missing", ""}, {"", ""},
      {"Spaced", "padded\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(InstallationNotesFor(dir.File("i.dat"), c.type), c.notes) << c.type;
  EXPECT_EQ(InstallationNotesFor(dir.File("none.dat"), "Full"), "");

  // The paths are only strings, so the Data file can be written after they are built; it is read
  // when SelectReleaseType runs.
  const WorkingPaths paths = BuildWorkingPaths(dir.Path());
  dir.Write("Data/Installation.dat", "[Info]\r\nPatch=run it\r\n");
  TReleaseInfo r;
  r.cbReleaseType = "Patch";
  r.memInstall = "typed by the user";
  // The notes of the chosen type replace whatever the user typed, and the type becomes the
  // file-name type.
  SelectReleaseType(paths, r);
  EXPECT_EQ(r.memInstall, "run it\r\n");
  EXPECT_EQ(r.edFileNameType, "Patch");
  r.cbReleaseType = "Other";
  // A type with no notes clears the memo.
  SelectReleaseType(paths, r);
  EXPECT_EQ(r.memInstall, "");
}

// The lists are filled in file order, and the error is thrown at Members, after the team name was
// already set.
TEST(StartRecord, UnreadableFileStopsButKeepsWhatWasFilled) {
  test::TempDir dir;
  dir.Write("Data/TeamName.dat", "Team\r\n");
  dir.Write("Data/Members.dat", "ann\r\n");
  dir.Write("Data/ReleaseType.dat", "Full\r\n");
  const WorkingPaths paths = BuildWorkingPaths(dir.Path());
  test::FailingFileLayer layer;
  layer.openFailPath = paths.members;
  layer.openFailures = -1;
  // The failing layer stays in effect while the scoped object lives, so the opens inside
  // FillPickLists go through it.
  ScopedFileLayer scoped(layer);
  TReleaseInfo r = InitialRecord(kToday);
  PickLists lists;
  try {
    FillPickLists(paths, r, lists);
    FAIL();
  } catch (const FileError& e) {
    // The message gives the path in quotes, a period, then the system's text for access denied.
    EXPECT_EQ(std::string(e.what()),
              "Cannot open file \"" + paths.members + "\". " + SystemReason(Fault::kAccessDenied));
  }
  EXPECT_EQ(r.cbTeamName, "Team");
  // The release type keeps the empty value InitialRecord gave it.
  EXPECT_EQ(r.cbReleaseType, "");  // not reached
}

TEST(WorkingPaths, BesideTheExecutable) {
  test::TempDir dir;
  const WorkingPaths p = BuildWorkingPaths(dir.Path());
  EXPECT_EQ(p.teamNames, dir.Path() + "Data/TeamName.dat");
  EXPECT_EQ(p.defaultNfo, dir.Path() + "Templates/NFO/default.asc");
  EXPECT_EQ(p.defaultDiz, dir.Path() + "Templates/DIZ/file_id.asc");
  // Output is given with a trailing slash, while the NFO dialog folder has none.
  EXPECT_EQ(p.outputFolder, dir.Path() + "Output/");
  EXPECT_EQ(p.lastSaveFolder, p.outputFolder);
  EXPECT_EQ(p.openNfoFolder, dir.Path() + "Templates/NFO");
  // With no Projects folder, the dialog opens in the base folder with its trailing slash removed.
  std::string bare = dir.Path();
  bare.pop_back();
  EXPECT_EQ(ProjectDialogFolder(dir.Path()), bare);
  std::filesystem::create_directory(dir.File("Projects"));
  EXPECT_EQ(ProjectDialogFolder(dir.Path()), dir.Path() + "Projects");
}

}  // namespace
}  // namespace varnock
