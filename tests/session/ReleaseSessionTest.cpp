// The session as both front ends use it: start-up from a program folder,
// Preview in each page, projects, naming and Pack it!, with scripted answers
// and no toolkit.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/File.h"
#include "release/ProjectFile.h"
#include "release/Settings.h"
#include "session/ReleaseSession.h"
#include "support/FailingFileLayer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"

namespace varnock::test {
namespace {

const Date kToday{2026, 12, 13};

class ReleaseSessionTest : public ::testing::Test {
 protected:
  // A session of a program in `folder_`, reading its settings file there.
  ReleaseSession& Make() {
    SessionPlace place;
    place.exeFolder = folder_.Path();
    place.settingsPath = folder_.File("varnock.ini");
    place.today = [] { return kToday; };
    place.dateFormat = ShortDateFormat("%m/%d/%Y");
    session_ = std::make_unique<ReleaseSession>(std::move(place), dialogs_);
    return *session_;
  }
  // Pack it! of "files/program.exe" into "files/".
  void PackTheProgram(ReleaseSession& session, const TReleaseInfo& record) {
    folder_.Write("files/program.exe", "exe");
    const std::string before = std::filesystem::current_path().string();
    session.SetOutputFolder(folder_.File("files"));
    dialogs_.SetNextFileNames({folder_.File("files/program.exe")});
    session.Pack(record, nullptr);
    std::filesystem::current_path(before);  // Pack it! goes where the files were chosen
  }
  // The record a started session packs as "<fileName>Full-nl.zip".
  static TReleaseInfo PackRecord(ReleaseSession& session, const std::string& fileName) {
    session.Start(-1);
    TReleaseInfo record = session.StartRecord();
    record.edFileName = fileName;
    record.edFileNameType = "Full";
    record.cbSuffix = "nl";
    return record;
  }
  void Templates(const std::string& nfo, const std::string& diz) {
    folder_.Write("Templates/NFO/default.asc", nfo);
    folder_.Write("Templates/DIZ/file_id.asc", diz);
  }

  TempDir folder_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<ReleaseSession> session_;
};

// Data files and the settings are Windows-1251 text (or what an editor's
// mark says); the session holds what they mean.
TEST_F(ReleaseSessionTest, StartReadsSettingsDataAndTemplatesAsText) {
  folder_.Write("varnock.ini",
                "[Options]\r\nInsteadSpace=\xB8\r\nReleaseLowerCase=1\r\nArchiveNames=utf8\r\n"
                "[Additional]\r\nCharset=0\r\n");
  folder_.Write("Data/TeamName.dat", "\xCA\xEE\xEC\xE0\xED\xE4\xE0\r\nTeam2\r\n");
  folder_.Write("Data/ReleaseType.dat", "Full\r\n");
  folder_.Write("Data/Installation.dat", "[Info]\r\nFull=Run it{#}\xC7\xE0\xEF\xF3\xF1\xF2\xE8\r\n");
  folder_.Write("Data/Greetings.dat", "\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");  // UTF-8, marked
  Templates("{A}\r\n", "{Y}\r\n");
  ReleaseSession& session = Make();
  session.Start(-1);

  const TReleaseInfo& record = session.StartRecord();
  EXPECT_EQ(record.cbTeamName, "\u041A\u043E\u043C\u0430\u043D\u0434\u0430");
  EXPECT_EQ(session.Lists().teamNames, (LineList{"\u041A\u043E\u043C\u0430\u043D\u0434\u0430", "Team2"}));
  EXPECT_EQ(record.memInstall, "Run it\r\n\u0417\u0430\u043F\u0443\u0441\u0442\u0438\r\n");
  EXPECT_EQ(record.edFileNameType, "Full");
  EXPECT_EQ(record.memGreets, "\u041F\u0440\u0438\u0432\u0435\u0442");
  EXPECT_EQ(record.dtReleaseDate, kToday);
  EXPECT_EQ(session.InsteadSpace(), "\u0451");
  EXPECT_TRUE(session.LowerCase());
  EXPECT_TRUE(session.Utf8ArchiveNames());
  EXPECT_EQ(session.CurrentCharset(), Charset::Cp1251);
  EXPECT_EQ(session.NfoTemplate(), LineList{"{A}"});
  EXPECT_EQ(session.DizTemplate(), LineList{"{Y}"});
  EXPECT_EQ(session.OutputFolder(), folder_.Path() + "Output/");

  // The Name field gives the release file name by the same options.
  EXPECT_EQ(session.ReleaseFileNameFor("\u041C\u043E\u0439 Soft"), "\u043C\u043E\u0439\u0451soft");

  // Close writes the options back in the settings file's own page.
  session.SetLowerCase(false);
  session.Close(10, 20);
  const std::string written = folder_.Read("varnock.ini");
  EXPECT_NE(written.find("InsteadSpace=\xB8\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("ReleaseLowerCase=0\r\n"), std::string::npos) << written;
  const StoredSettings back = ReadSettings(folder_.File("varnock.ini"));
  EXPECT_EQ(back.top, 10);
  EXPECT_EQ(back.left, 20);
  EXPECT_EQ(back.insteadSpace, "\u0451");
  EXPECT_EQ(back.charsetItem, 0);
  EXPECT_EQ(back.dosPage, DosPage::Cp866);
}

// The DOS page is read at start, kept while the session runs and written
// at close with the other options.
TEST_F(ReleaseSessionTest, TheDosPageIsReadKeptAndWrittenBack) {
  folder_.Write("varnock.ini", "[Options]\r\nDosPage=437\r\n");
  ReleaseSession& session = Make();
  session.Start(-1);
  EXPECT_EQ(session.DosPage(), DosPage::Cp437);
  EXPECT_EQ(session.CurrentCharset(), Charset::Cp437);
  session.SetCharsetItem(0);
  EXPECT_EQ(session.CurrentCharset(), Charset::Cp1251);
  session.SetCharsetItem(-1);
  EXPECT_EQ(session.CurrentCharset(), Charset::Cp437) << "no item is the DOS charset";
  session.Close(0, 0);
  EXPECT_NE(folder_.Read("varnock.ini").find("DosPage=437\r\n"), std::string::npos);

  session.Start(-1);
  session.SetDosPage(DosPage::Cp866);
  session.Close(0, 0);
  EXPECT_EQ(ReadSettings(folder_.File("varnock.ini")).dosPage, DosPage::Cp866);
  EXPECT_NE(folder_.Read("varnock.ini").find("DosPage=866\r\n"), std::string::npos);
}

// Each value goes into the notes in the page they are written in, one byte a
// character; what a page lacks is said once, on the NFO page, by field.
TEST_F(ReleaseSessionTest, PreviewWritesEachValueInThePageOfTheNotesAndSaysWhatWasLost) {
  Templates("{T}\r\n{E}\r\n{Z}\r\n", "{A}\r\n");
  ReleaseSession& session = Make();
  session.Start(-1);
  TReleaseInfo record = session.StartRecord();
  record.edAppName = "Caf\u00E9 \u03A9";  // neither page holds these
  record.cbTeamName = "\u041F\u0440\u0438\u0432\u0435\u0442";
  record.cbProtection = "\u20AC5";             // Windows-1251 has the euro sign, CP866 has not
  record.cbReleaseSize = "1 x 5\u041C\u0431";  // written as typed, in Windows-1251, on either page
  const struct {
    int charsetItem;
    DosPage dosPage;
    LineList nfo;
    std::string note;
    std::string diz;
  } cases[] = {
      {1,
       DosPage::Cp866,
       {"\x8F\xE0\xA8\xA2\xA5\xE2",
        "\x7F"
        "5",
        "1 x 5\xCC\xE1"},
       "Typed characters that Windows-1251 lacks became \"?\" in: Name {A}. Characters that CP866 lacks became "
       "\"\u2302\" (byte 0x7F) in: Protection {E}",
       "Caf? ?"},
      {0,
       DosPage::Cp437,  // applies to the DOS charset only
       {"\xCF\xF0\xE8\xE2\xE5\xF2",
        "\x88"
        "5",
        "1 x 5\xCC\xE1"},
       "Typed characters that Windows-1251 lacks became \"?\" in: Name {A}",
       "Caf? ?"},
      // CP437 takes the letters typed straight, without Windows-1251 between.
      {1,
       DosPage::Cp437,
       {"\x7F\x7F\x7F\x7F\x7F\x7F",
        "\x7F"
        "5",
        "1 x 5\xCC\xE1"},
       "Characters that CP437 lacks became \"\u2302\" (byte 0x7F) in: Team Name {T}, Protection {E}",
       "Caf\x82 \xEA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    session.SetCharsetItem(c.charsetItem);
    session.SetDosPage(c.dosPage);
    const PreviewResult result = session.Preview(record);
    ASSERT_TRUE(result.nfo.rendered);
    ASSERT_TRUE(result.diz.rendered);
    EXPECT_EQ(result.nfo.lines, c.nfo);
    EXPECT_EQ(result.nfo.note, c.note);
    EXPECT_EQ(result.diz.lines, LineList{c.diz});
    EXPECT_EQ(result.diz.note, "");
  }
  EXPECT_TRUE(dialogs_.Boxes().empty());
}

TEST_F(ReleaseSessionTest, APassThatCannotCompleteIsSaidAndTheOtherStillRenders) {
  Templates("x\r\n{N}\r\n", "{A}\r\n");
  ReleaseSession& session = Make();
  session.Start(-1);
  TReleaseInfo record = session.StartRecord();
  record.memDesc = "text\r\n";
  const PreviewResult result = session.Preview(record);
  EXPECT_FALSE(result.nfo.rendered);
  EXPECT_EQ(result.nfo.failure, "Can't create NFO preview!");
  EXPECT_EQ(result.nfo.reason, "block placeholder {N} on the last line");
  EXPECT_TRUE(result.diz.rendered);
  EXPECT_EQ(dialogs_.Boxes(),
            std::vector<std::string>{"Error|Can't create NFO preview!\nblock placeholder {N} on the last line"});
  // Without a word to the user, as varnock-cli renders.
  dialogs_.ClearRecords();
  EXPECT_FALSE(session.RenderPreview(record).nfo.rendered);
  EXPECT_TRUE(dialogs_.Boxes().empty());
}

// A project is Windows-1251 text: the record comes back as it was typed,
// byte for byte as projects were always written.
TEST_F(ReleaseSessionTest, ProjectsKeepTheRecordAsTyped) {
  ReleaseSession& session = Make();
  session.Start(-1);
  TReleaseInfo record = session.StartRecord();
  record.edAppName = "\u041C\u043E\u0439 \u0421\u043E\u0444\u0442 \u0401";
  record.memGreets = "\u0412\u0441\u0435\u043C\r\nall";
  const std::string path = folder_.File("p.vkp");
  dialogs_.SetNextFileName(path);
  session.SaveProject(record);
  EXPECT_TRUE(dialogs_.Boxes().empty());
  const std::string bytes = folder_.Read("p.vkp");
  EXPECT_NE(bytes.find("Application=\xCC\xEE\xE9 \xD1\xEE\xF4\xF2 \xA8\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("Greetings=\xC2\xF1\xE5\xEC{#}all\r\n"), std::string::npos) << bytes;

  const std::optional<TReleaseInfo> opened = session.OpenProjectFile(path);
  ASSERT_TRUE(opened);
  EXPECT_EQ(*opened, record);  // the memos too: no line break more than typed

  folder_.Write("plain.txt", "no project");
  EXPECT_FALSE(session.OpenProjectFile(folder_.File("plain.txt")));
  EXPECT_EQ(dialogs_.Boxes(),
            std::vector<std::string>{"Error|File \"" + folder_.File("plain.txt") +
                                     "\" is not a project: it has no [Release Information] section. Nothing was "
                                     "changed."});
}

// A project whose values hold characters Windows-1251 lacks is UTF-8 with
// a mark, and comes back whole, with no question asked first; a project
// that page holds is Windows-1251 again, byte for byte as a new one, also
// when it replaces a UTF-8 one.
TEST_F(ReleaseSessionTest, ProjectsKeepEveryCharacterAndStayWindows1251WhenThatHoldsThem) {
  ReleaseSession& session = Make();
  session.Start(-1);
  TReleaseInfo wide = session.StartRecord();
  const std::string text = "Caf\u00E9 \u03A9 \u65E5\u672C";
  for (std::string* field : {&wide.edAppName, &wide.edCopyright, &wide.edURL, &wide.cbTeamName, &wide.cbSupplied,
                             &wide.cbCracked, &wide.cbPackaged, &wide.cbReleaseType, &wide.cbProtection, &wide.cbOS,
                             &wide.cbReleaseSize, &wide.cbSuffix, &wide.edFileName, &wide.edFileNameType})
    *field = text;
  for (std::string* memo : {&wide.memDesc, &wide.memInstall, &wide.memTeamInfo, &wide.memGreets})
    *memo = text + "\r\n\U0001F600 " + text;
  const std::string path = folder_.File("p.vkp");
  dialogs_.SetNextFileName(path);
  session.SaveProject(wide);
  EXPECT_TRUE(dialogs_.Boxes().empty()) << "nothing to ask: no character is lost";
  const std::string bytes = folder_.Read("p.vkp");
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(bytes.find("\r\nApplication=" + text + "\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\r\nGreetings=" + text + "{#}\U0001F600 " + text + "\r\n"), std::string::npos) << bytes;
  const std::optional<TReleaseInfo> opened = session.OpenProjectFile(path);
  ASSERT_TRUE(opened);
  EXPECT_EQ(*opened, wide);

  TReleaseInfo cyrillic = session.StartRecord();
  cyrillic.edAppName = "\u041C\u043E\u0439 \u0421\u043E\u0444\u0442 \u0401 ?";
  cyrillic.memGreets = "\u0412\u0441\u0435\u043C\r\n\u20AC";
  dialogs_.SetNextFileName(folder_.File("new.vkp"));
  session.SaveProject(cyrillic);
  dialogs_.SetNextFileName(path);
  session.SaveProject(cyrillic);
  const std::string replaced = folder_.Read("p.vkp");
  EXPECT_EQ(replaced, folder_.Read("new.vkp"));
  EXPECT_NE(replaced.find("[Release Information]\r\nApplication=\xCC\xEE\xE9 \xD1\xEE\xF4\xF2 \xA8 ?\r\n"),
            std::string::npos)
      << replaced;
  EXPECT_NE(replaced.find("Greetings=\xC2\xF1\xE5\xEC{#}\x88\r\n"), std::string::npos) << replaced;
  EXPECT_EQ(session.OpenProjectFile(path)->edAppName, cyrillic.edAppName);
  EXPECT_TRUE(dialogs_.Boxes().empty());
}

// A window hands over what Team Info & Options shows as one value, and it
// is what close writes back; a window shows what start-up read the same
// way, also when a step of it failed.
TEST_F(ReleaseSessionTest, OptionsGoInAsOneValueAndStartUpShowsWhatItReadEvenWhenAStepFails) {
  folder_.Write("varnock.ini", "[Options]\r\nDosPage=437\r\nWriteSfv=1\r\n[Additional]\r\nCharset=0\r\n");
  // A Data file that cannot be read stops start-up there.
  folder_.Write("Data/OS.dat", "Windows\r\n");
  FailingFileLayer layer;
  layer.openFailPath = folder_.File("Data/OS.dat");
  layer.openFailures = -1;
  ReleaseSession& session = Make();
  int shown = 0;
  ReleaseOptions options;
  {
    ScopedFileLayer scoped(layer);
    EXPECT_THROW(session.StartAndShow([&] {
      ++shown;
      options = session.Options();
    }),
                 std::exception);
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(options, (ReleaseOptions{0, DosPage::Cp437, false, false, true}));

  const ReleaseOptions changed{1, DosPage::Cp866, true, true, false};
  session.SetOptions(changed);
  EXPECT_EQ(session.Options(), changed);
  EXPECT_EQ(session.CurrentCharset(), Charset::Cp866);
  session.Close(0, 0);
  const StoredSettings back = ReadSettings(folder_.File("varnock.ini"));
  EXPECT_EQ(back.charsetItem, 1);
  EXPECT_EQ(back.dosPage, DosPage::Cp866);
  EXPECT_TRUE(back.releaseLowerCase);
  EXPECT_TRUE(back.utf8ArchiveNames);
  EXPECT_FALSE(back.writeSfv);
}

// Pack it! names the archive by the session's options, as the window shows
// the name and varnock-cli release makes it.
TEST_F(ReleaseSessionTest, PackNamesTheArchiveByTheSessionsOptions) {
  folder_.Write("varnock.ini", "[Options]\r\nInsteadSpace=\xB8\r\nReleaseLowerCase=1\r\n");
  ReleaseSession& session = Make();
  const TReleaseInfo record = PackRecord(session, "\u041C\u043E\u0439");
  const std::string name = "\u043C\u043E\u0439\u0451full-nl.zip";
  EXPECT_EQ(session.ArchiveNameFor(record), name);

  PackTheProgram(session, record);
  EXPECT_TRUE(FileExists(folder_.File("files/" + name)));
  EXPECT_EQ(dialogs_.Boxes(),
            std::vector<std::string>{"Information|Archive created successful\n" + folder_.File("files/" + name)});
}

// A release packed from a folder other than Output names none of the
// packer's folders: the folder the files were chosen in is the base, the
// archive is written there, said with its full path, and that folder (not
// Output) is opened. Two files that would get one name are a failed file.
TEST_F(ReleaseSessionTest, PackNamesOnlyTheChosenFoldersOwnTree) {
  const std::string big = folder_.File("tmp/r1/big");
  const auto in = [&](const std::string& name) { return folder_.File("tmp/r1/big/" + name); };
  folder_.Write("tmp/r1/big/nl.nfo", "nfo");
  folder_.Write("tmp/r1/big/sub/a.txt", "a");
  folder_.Write("tmp/r1/big/sub/deeper/b.txt", "b");
  folder_.Write("tmp/r1/outside.txt", "outside");
  folder_.Write("tmp/r1/other/nl.nfo", "another nfo");
  const struct {
    const char* what;
    std::vector<std::string> chosen;
    std::vector<std::pair<std::string, std::string>> stored;
    std::vector<std::string> asked;  // failed-file boxes before the report
  } cases[] = {
      {"in the folder", {in("nl.nfo")}, {{"nl.nfo", "nfo"}}, {}},
      {"typed with folders",
       {in("sub/a.txt"), in("sub/deeper/b.txt"), in("nl.nfo")},
       {{"sub/a.txt", "a"}, {"sub/deeper/b.txt", "b"}, {"nl.nfo", "nfo"}},
       {}},
      {"outside and climbing",
       {in("nl.nfo"), in("../outside.txt"), folder_.File("tmp/r1/outside.txt")},
       {{"nl.nfo", "nfo"}, {"outside.txt", "outside"}},
       {}},
      {"one bare name twice",
       {in("nl.nfo"), folder_.File("tmp/r1/other/nl.nfo")},
       {{"nl.nfo", "nfo"}},
       {"Confirm|ZipArchiver: File \"" + folder_.File("tmp/r1/other/nl.nfo") + "\" would replace \"" + in("nl.nfo") +
        "\", packed before under the same name \"nl.nfo\" - Native error: 00060. File processing error: two "
        "files would get the same name"}},
  };
  ReleaseSession& session = Make();
  const TReleaseInfo record = PackRecord(session, "Rel");
  const std::string before = std::filesystem::current_path().string();
  session.SetOutputFolder(folder_.File("Output"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs_.ClearRecords();
    std::filesystem::remove(in(session.ArchiveNameFor(record)));
    dialogs_.SetNextFileNames(c.chosen, big);
    for (size_t i = 0; i < c.asked.size(); ++i) dialogs_.SetNextAnswer(MessageAnswer::Ignore);
    session.Pack(record, nullptr);
    std::filesystem::current_path(before);
    const std::string archive = in(session.ArchiveNameFor(record));
    std::vector<std::string> boxes = c.asked;
    boxes.push_back("Information|Archive created successful\n" + archive);
    EXPECT_EQ(dialogs_.Boxes(), boxes);
    EXPECT_EQ(dialogs_.OpenedFolders(), std::vector<std::string>{big});
    ExpectArchiveHolds(archive, c.stored);
  }
}

// A line break pasted into a one-line box is one space wherever the value
// goes: the notes keep their frame, the project its line, the names no
// break; whichever of CR LF, CR or LF it was.
TEST_F(ReleaseSessionTest, AOneLineValueHoldsNoLineBreakOnAnyRoute) {
  Templates("+--------------------+\r\n|{A}                 |\r\n|{T}                 |\r\n+--------------------+\r\n",
            "[{A}         ]\r\n");
  ReleaseSession& session = Make();
  session.Start(-1);
  TReleaseInfo spaced = session.StartRecord();
  spaced.edAppName = "Sample Editor";
  spaced.cbTeamName = "Northern Lights";
  spaced.edFileName = "sample editor";
  spaced.edFileNameType = "Full";
  spaced.cbSuffix = "n l";
  const PreviewResult framed = session.RenderPreview(spaced);
  ASSERT_TRUE(framed.nfo.rendered);
  ASSERT_EQ(framed.nfo.lines.size(), 4u);

  for (const std::string lineBreak : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(::testing::PrintToString(lineBreak));
    const auto pasted = [&](const char* first, const char* second) { return first + lineBreak + second; };
    TReleaseInfo record = spaced;
    record.edAppName = pasted("Sample", "Editor");
    record.cbTeamName = pasted("Northern", "Lights");
    record.edFileName = pasted("sample", "editor");
    record.cbSuffix = pasted("n", "l");

    const PreviewResult result = session.Preview(record);
    EXPECT_EQ(result.nfo.lines, framed.nfo.lines);
    EXPECT_EQ(result.diz.lines, framed.diz.lines);

    const std::string project = folder_.File("p.vkp");
    dialogs_.SetNextFileName(project);
    session.SaveProject(record);
    const std::string bytes = folder_.Read("p.vkp");
    EXPECT_NE(bytes.find("\r\nApplication=Sample Editor\r\nCopyright="), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\r\nSuffix=n l\r\nRelease filename=sample editor\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(dialogs_.FileRequests().back().fileName, "Sample Editor");

    EXPECT_EQ(session.ReleaseFileNameFor(record.edAppName), "Sample_Editor");
    EXPECT_EQ(session.ArchiveNameFor(record), "sample editor_Full-n l.zip");
    TReleaseInfo picked = record;
    picked.cbReleaseType = pasted("Full", "Pack");
    session.PickReleaseType(picked);
    EXPECT_EQ(picked.edFileNameType, "Full Pack");

    for (const char* written : {"files/n l.nfo", "files/file_id.diz", "files/sample editor_Full-n l.zip"})
      std::filesystem::remove(folder_.File(written));
    PackTheProgram(session, record);
    EXPECT_TRUE(FileExists(folder_.File("files/sample editor_Full-n l.zip")));

    dialogs_.SetNextFolder(folder_.File("files"));
    session.Save(record.cbSuffix, "nfo", "diz");
    EXPECT_EQ(folder_.Read("files/n l.nfo"), "nfo");
  }
}

// The start value of the release file name follows the rule a typed name
// does: InsteadSpace for its spaces, small letters with the lower-case
// option; Pack it! before any key is typed names the archive so.
TEST_F(ReleaseSessionTest, TheStartReleaseFileNameFollowsTheOptions) {
  const struct {
    const char* settings;
    const char* name;
    const char* archive;
  } cases[] = {
      {"", "Application_name", "Application_name_Full-nl.zip"},  // "_" by default
      {"[Options]\r\nInsteadSpace=_\r\n", "Application_name", "Application_name_Full-nl.zip"},
      {"[Options]\r\nInsteadSpace=_\r\nReleaseLowerCase=1\r\n", "application_name", "application_name_full-nl.zip"},
      {"[Options]\r\nInsteadSpace=-\r\nReleaseLowerCase=1\r\n", "application-name", "application-name-full-nl.zip"},
      // An emptied box keeps the spaces, as in a typed name.
      {"[Options]\r\nInsteadSpace=\r\n", "Application name", "Application nameFull-nl.zip"},
  };
  folder_.Write("Data/ReleaseType.dat", "Full\r\n");
  folder_.Write("Data/SuffixRelease.dat", "nl\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    folder_.Write("varnock.ini", c.settings);
    ReleaseSession& session = Make();
    session.Start(-1);
    EXPECT_EQ(session.StartRecord().edFileName, c.name);
    EXPECT_EQ(session.StartRecord().edAppName, "Application name");
    EXPECT_EQ(session.ArchiveNameFor(session.StartRecord()), c.archive);
  }
}

}  // namespace
}  // namespace varnock::test
