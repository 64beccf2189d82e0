// Save without a window: the chooser by version class, the questions and
// their answers, the names, and what a failed write leaves behind.
#include <cerrno>
#include <filesystem>

#include "OutputFixture.h"
#include "SaveNotesFixture.h"
#include "output/ErrorReport.h"
#include "output/NameCheck.h"
#include "output/SaveNotes.h"
#include "platform/File.h"
#include "platform/FileLayer.h"
#include "support/FailingFileLayer.h"
#include "support/SystemFiles.h"

using namespace std::string_literals;

namespace varnock::test {
namespace {

// Three rounds against the same out folder: new files are written without a box, then two Yes
// answers replace both files with a note each, then two No answers keep both files as the second
// round left them.
TEST_F(SaveNotesTest, NewFilesSilentlyThenTwoQuestionsAnsweredYesThenNo) {
  // Writing "keep" makes the out folder exist before the chooser returns it, and it is one of the
  // three names counted at the end.
  folder_.Write("out/keep", "");
  dialogs_.SetNextFolder(Dir());
  ASSERT_TRUE(Save(kPlain));
  EXPECT_TRUE(dialogs_.Boxes().empty());
  EXPECT_EQ(folder_.Read("out/XYZ.nfo"), pages_.nfo);
  EXPECT_EQ(folder_.Read("out/file_id.diz"), pages_.diz);
  // outputFolder_ takes the chosen folder with one separator added, while lastSaveFolder_ keeps it
  // as chosen, without one.
  EXPECT_EQ(outputFolder_, Dir() + kSeparator);
  EXPECT_EQ(lastSaveFolder_, Dir()) << "the next chooser opens here";
  EXPECT_EQ(dialogs_.OpenedFolders(), std::vector<std::string>{Dir()});

  // The first pages are kept so the third round tries to write them back; after two No answers the
  // files still hold the second round's bytes.
  const NotesPages first = pages_;
  pages_ = {"XYZ", "new nfo\r\n", "new diz\r\n"};
  dialogs_.ClearRecords();
  dialogs_.SetNextFolder(Dir());
  // Answers are queued in the order the questions come, the NFO's first and then the DIZ's.
  dialogs_.SetNextAnswer(MessageAnswer::Yes);
  dialogs_.SetNextAnswer(MessageAnswer::Yes);
  ASSERT_TRUE(Save(kPlain));
  const std::vector<std::string> yes = {
      "Warning|File XYZ.nfo already exist. Overwrite?", "Information|File overwrited successful",
      "Warning|File file_id.diz already exist. Overwrite?", "Information|File overwrited successful"};
  EXPECT_EQ(dialogs_.Boxes(), yes);
  // Messages() runs in the same order as Boxes(): entry 0 is the NFO question and entry 1 its
  // success note.
  const auto& m = dialogs_.Messages();
  EXPECT_EQ(m[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(m[0].icon, MessageIcon::Warning);
  EXPECT_EQ(m[1].buttons, MessageButtons::Ok);
  EXPECT_EQ(m[1].icon, MessageIcon::Information);
  EXPECT_EQ(folder_.Read("out/XYZ.nfo"), pages_.nfo);
  EXPECT_EQ(folder_.Read("out/file_id.diz"), pages_.diz);

  pages_ = first;
  // Set to another folder so the check below shows Save sets it again even when every answer is
  // No.
  outputFolder_ = "/elsewhere/";
  dialogs_.ClearRecords();
  dialogs_.SetNextFolder(Dir());
  dialogs_.SetNextAnswer(MessageAnswer::No);
  dialogs_.SetNextAnswer(MessageAnswer::No);
  ASSERT_TRUE(Save(kPlain));
  EXPECT_EQ(dialogs_.Boxes(), (std::vector<std::string>{yes[0], yes[2]}));
  EXPECT_EQ(folder_.Read("out/XYZ.nfo"), "new nfo\r\n");
  EXPECT_EQ(folder_.Read("out/file_id.diz"), "new diz\r\n");
  EXPECT_EQ(outputFolder_, Dir() + kSeparator) << "set also when nothing was written";
  EXPECT_EQ(dialogs_.OpenedFolders(), std::vector<std::string>{Dir()});

  // Three names means keep, XYZ.nfo and file_id.diz, with nothing left from the replacements.
  EXPECT_EQ(NamesIn(Dir()), 3u) << "no temporary file left beside the two";
}

// Classes up to 4 give the plain chooser and 5 and up the new one; -1 and 6 are kPlain and
// kNewStyle as the other tests pass them.
TEST_F(SaveNotesTest, ChooserFollowsTheVersionClassAndCancelChangesNothing) {
  const struct {
    int osVersionClass;
    FolderChooserStyle style;
  } cases[] = {{-1, FolderChooserStyle::Plain},
               {0, FolderChooserStyle::Plain},
               {4, FolderChooserStyle::Plain},
               {5, FolderChooserStyle::NewStyle},
               {6, FolderChooserStyle::NewStyle}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.osVersionClass);
    dialogs_.ClearRecords();
    // std::nullopt is the chooser cancelled, so each pass must leave boxes, folders and both saved
    // paths as they were.
    dialogs_.SetNextFolder(std::nullopt);
    ASSERT_TRUE(Save(c.osVersionClass));
    ASSERT_EQ(dialogs_.FolderRequests().size(), 1u);
    const auto& request = dialogs_.FolderRequests()[0];
    EXPECT_EQ(request.style, c.style);
    EXPECT_EQ(request.title, "Select folder for save:");
    EXPECT_EQ(request.startFolder, "/exe/Output/") << "whichever chooser, not where the last dialog was";
    EXPECT_TRUE(dialogs_.Boxes().empty());
    EXPECT_TRUE(dialogs_.OpenedFolders().empty());
    EXPECT_EQ(outputFolder_, "/exe/Output/");
    EXPECT_EQ(lastSaveFolder_, "/exe/Output/");
  }
  // None of the five cancelled Saves created any entry in the test folder.
  EXPECT_EQ(folder_.EntryCount(), 0u);

  // Either chooser opens where the last one was confirmed.
  std::filesystem::create_directory(Dir());
  // For each chooser style the first Save confirms Dir() and the second is cancelled; the second
  // request must start at Dir(), and the cancel must not undo it.
  for (const int osVersionClass : {kPlain, kNewStyle}) {
    // Reset so the second style starts from the same folder as the first.
    lastSaveFolder_ = "/exe/Output/";
    dialogs_.ClearRecords();
    dialogs_.SetNextFolder(Dir());
    dialogs_.SetNextFolder(std::nullopt);
    ASSERT_TRUE(Save(osVersionClass));
    EXPECT_EQ(lastSaveFolder_, Dir());
    ASSERT_TRUE(Save(osVersionClass));
    ASSERT_EQ(dialogs_.FolderRequests().size(), 2u);
    // Index 1 is the request of the cancelled second Save.
    EXPECT_EQ(dialogs_.FolderRequests()[1].startFolder, Dir());
    EXPECT_EQ(lastSaveFolder_, Dir());
  }
}

TEST_F(SaveNotesTest, TrailingSeparatorAndTheRoot) {
  // A chosen folder with a trailing separator is stored without it in lastSaveFolder_ and with
  // exactly one in outputFolder_.
  dialogs_.SetNextFolder(Dir() + kSeparator);
  folder_.Write("out/keep", "");
  ASSERT_TRUE(Save(kNewStyle));
  EXPECT_EQ(folder_.Read("out/XYZ.nfo"), pages_.nfo);
  EXPECT_EQ(lastSaveFolder_, Dir());
  EXPECT_EQ(outputFolder_, Dir() + kSeparator);
  EXPECT_EQ(dialogs_.OpenedFolders(), std::vector<std::string>{Dir()});

  // The root is the drive root here: its files are "/name" ("\\name" on
  // Windows, the root of the current drive). Nothing may be made there, so the layer refuses every new file and the
  // path shows.
  FailingFileLayer refusing;
  // failCreate makes the file layer refuse every new file; the message below reports it with the
  // reason of Fault::kNoSpace.
  refusing.failCreate = true;
  ScopedFileLayer seam(refusing);
  // With this suffix the message must show the file as the separator followed directly by the
  // name, with no doubled separator at the root.
  pages_.suffix = "varnock-save-root-test";
  dialogs_.ClearRecords();
  dialogs_.SetNextFolder("/");
  EXPECT_FALSE(Save(kNewStyle));
  EXPECT_EQ(dialogs_.Boxes(),
            std::vector<std::string>{"Varnock|Cannot create file \"" + kSeparator + "varnock-save-root-test.nfo\". " +
                                     SystemReason(Fault::kNoSpace)});
  // The root stays the last chosen folder even though the write failed, while outputFolder_ keeps
  // the folder of the earlier, successful Save.
  EXPECT_EQ(lastSaveFolder_, kSeparator);
  EXPECT_EQ(outputFolder_, Dir() + kSeparator);
  EXPECT_TRUE(dialogs_.OpenedFolders().empty());
}

// An empty suffix names the hidden file ".nfo": asked about before the
// chooser, No ends Save with nothing chosen, written or changed.
TEST_F(SaveNotesTest, EmptySuffixIsAskedAboutFirst) {
  // The question is compared whole, so any change to its wording shows here.
  const std::string question = "Warning|The suffix is empty: the NFO will be saved as \".nfo\". Continue?";
  pages_.suffix = "";
  dialogs_.SetNextAnswer(MessageAnswer::No);
  dialogs_.SetNextFolder(folder_.Path());
  ASSERT_TRUE(Save(kNewStyle));
  ASSERT_EQ(dialogs_.Boxes(), std::vector<std::string>{question});
  EXPECT_EQ(dialogs_.Messages()[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(dialogs_.Messages()[0].icon, MessageIcon::Warning);
  EXPECT_TRUE(dialogs_.FolderRequests().empty()) << "asked before the chooser";
  EXPECT_TRUE(dialogs_.OpenedFolders().empty());
  // Zero entries: the No answer stopped Save before any file was made in the test folder.
  EXPECT_EQ(folder_.EntryCount(), 0u);
  EXPECT_EQ(outputFolder_, "/exe/Output/");
  EXPECT_EQ(lastSaveFolder_, "/exe/Output/");

  // Yes: ".nfo" it is; the next Save asks again, then about both files.
  dialogs_.SetNextAnswer(MessageAnswer::Yes);
  dialogs_.SetNextFolder(folder_.Path());
  // With Yes the NFO is written as ".nfo" beside file_id.diz in the test folder itself.
  ASSERT_TRUE(Save(kPlain));
  EXPECT_EQ(folder_.Read(".nfo"), pages_.nfo);
  EXPECT_EQ(folder_.Read("file_id.diz"), pages_.diz);
  EXPECT_EQ(dialogs_.OpenedFolders().size(), 1u);
  dialogs_.ClearRecords();
  // Yes to the empty-suffix question, then No to each of the two overwrite questions that follow.
  for (const MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::No})
    dialogs_.SetNextAnswer(answer);
  dialogs_.SetNextFolder(folder_.Path());
  ASSERT_TRUE(Save(kPlain));
  EXPECT_EQ(dialogs_.Boxes(), (std::vector<std::string>{question, "Warning|File .nfo already exist. Overwrite?",
                                                        "Warning|File file_id.diz already exist. Overwrite?"}));

  // A suffix of blanks is not empty: not asked about.
  dialogs_.ClearRecords();
  // A blank suffix gives the new file " .nfo", written without a box; only the DIZ already exists,
  // so it alone is asked about.
  pages_.suffix = " ";
  dialogs_.SetNextAnswer(MessageAnswer::No);
  dialogs_.SetNextFolder(folder_.Path());
  ASSERT_TRUE(Save(kPlain));
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Warning|File file_id.diz already exist. Overwrite?"});
  EXPECT_EQ(folder_.Read(" .nfo"), pages_.nfo);
}

// A suffix that makes no file name Windows could store, or one that leaves
// the folder, is refused before anything is asked: the user changes it.
TEST_F(SaveNotesTest, SuffixThatIsNoPlainFileNameIsRefused) {
  folder_.Write("out/keep", "");
  // Each suffix holds a path part, a separator, a drive, a wildcard, a quote, an angle bracket, a
  // pipe or control bytes.
  for (const std::string suffix :
       {"../XYZ", "sub/XYZ", "..\\XYZ", "/", "X?Z", "C:", "a*", "\"q\"", "<x>", "x|y", "tab\t", "\x7F\x1B"}) {
    SCOPED_TRACE(suffix);
    dialogs_.ClearRecords();
    pages_.suffix = suffix;
    dialogs_.SetNextFolder(Dir());
    ASSERT_TRUE(Save(kNewStyle));
    // The box is exactly the text FileNameRefusal gives for the full NFO name, and it must start
    // with the same words as the other create errors.
    ASSERT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Error|" + FileNameRefusal(suffix + ".nfo")});
    EXPECT_EQ(dialogs_.Boxes()[0].rfind("Error|Can't create file \"", 0), 0u);
    EXPECT_TRUE(dialogs_.FolderRequests().empty()) << "refused before the chooser";
    EXPECT_TRUE(dialogs_.OpenedFolders().empty());
  }
  // One entry, keep: no refused suffix made a file.
  EXPECT_EQ(folder_.EntryCount(), 1u);
  EXPECT_EQ(outputFolder_, "/exe/Output/");
}

TEST_F(SaveNotesTest, FailedReplacementKeepsTheOldFileAndSaveGoesOn) {
  const struct {
    const char* what;
    std::int64_t writeBudget;
    bool failRename;
    bool failSync;
  } cases[] = {{"disk full", 5, false, false}, {"rename refused", -1, true, false}, {"flush fails", -1, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder_.Write("out/XYZ.nfo", "old nfo");
    folder_.Write("out/file_id.diz", "old diz");
    FailingFileLayer failing;
    failing.writeBudget = c.writeBudget;
    failing.failRename = c.failRename;
    failing.failSync = c.failSync;
    // The failing layer is installed only for this pass and is gone when seam leaves scope.
    ScopedFileLayer seam(failing);
    dialogs_.ClearRecords();
    outputFolder_ = "/exe/Output/";
    dialogs_.SetNextFolder(Dir());
    // Save still returns true: a replacement that fails is told as "Can't create file!" and Save
    // goes on to the DIZ, unlike a new file that fails, which ends Save.
    ASSERT_TRUE(Save(kPlain));
    EXPECT_EQ(dialogs_.Boxes(), (std::vector<std::string>{
                                    "Warning|File XYZ.nfo already exist. Overwrite?", "Error|Can't create file!",
                                    "Warning|File file_id.diz already exist. Overwrite?", "Error|Can't create file!"}));
    EXPECT_EQ(dialogs_.Messages()[1].icon, MessageIcon::Error);
    EXPECT_EQ(folder_.Read("out/XYZ.nfo"), "old nfo");
    EXPECT_EQ(folder_.Read("out/file_id.diz"), "old diz");
    EXPECT_EQ(outputFolder_, Dir() + kSeparator);
    EXPECT_EQ(dialogs_.OpenedFolders(), std::vector<std::string>{Dir()});
    // Two names: the old files alone, with no temporary file left behind.
    EXPECT_EQ(NamesIn(Dir()), 2u);
  }
}

// A file its owner may not write (no write bit, or the read-only
// attribute) is asked about like any file there, and then refused: it is
// not replaced or written into. (A pipe: SaveNotesPosixTest.)
TEST_F(SaveNotesTest, AReadOnlyFileIsRefusedAndLeftAlone) {
  std::filesystem::create_directories(Dir());
  folder_.Write("out/file_id.diz", "old diz");
  MakeReadOnly(folder_.File("out/file_id.diz"));
  dialogs_.SetNextFolder(Dir());
  ASSERT_TRUE(Save(kPlain));
  EXPECT_EQ(dialogs_.Boxes(), (std::vector<std::string>{"Warning|File file_id.diz already exist. Overwrite?",
                                                        "Error|Can't create file!"}));
  // The NFO is new and written silently; only the existing DIZ brings a question.
  EXPECT_EQ(folder_.Read("out/XYZ.nfo"), pages_.nfo);
  EXPECT_EQ(folder_.Read("out/file_id.diz"), "old diz");
  EXPECT_EQ(NamesIn(Dir()), 2u);
}

TEST_F(SaveNotesTest, NewFileThatCannotBeWrittenEndsSaveWithTheGenericReport) {
  // The chosen "folder" is a file.
  folder_.Write("plain.txt", "not a folder");
  // The chooser returns a plain file as the folder, so creating XYZ.nfo inside it fails with the
  // generic report.
  dialogs_.SetNextFolder(folder_.File("plain.txt"));
  EXPECT_FALSE(Save(kNewStyle));
  EXPECT_EQ(dialogs_.Boxes(),
            std::vector<std::string>{"Varnock|Cannot create file \"" + folder_.File("plain.txt/XYZ.nfo") + "\". " +
                                     ReasonForAFileInThePath()});
  EXPECT_EQ(dialogs_.FolderRequests().size(), 1u);
  // The chosen folder is remembered even though nothing could be written, while outputFolder_
  // stays unchanged.
  EXPECT_EQ(lastSaveFolder_, folder_.File("plain.txt")) << "keeps the folder just chosen";
  EXPECT_EQ(outputFolder_, "/exe/Output/");
  EXPECT_TRUE(dialogs_.OpenedFolders().empty());

  // A folder where the NFO file would go is no file to ask about.
  folder_.Write("out/XYZ.nfo/inside", "");
  dialogs_.ClearRecords();
  dialogs_.SetNextFolder(Dir());
  EXPECT_FALSE(Save(kPlain));
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Varnock|Cannot create file \"" + folder_.File("out/XYZ.nfo") +
                                                       "\". " + SystemReason(Fault::kIsFolder)});
  // Save stops at the failed NFO, so the DIZ is never created.
  EXPECT_FALSE(FileExists(Dir() + "/file_id.diz")) << "the DIZ step is skipped";

  // The disk fills up on the DIZ: the NFO is whole, the DIZ not there at all.
  std::filesystem::remove_all(Dir());
  folder_.Write("out/keep", "");
  FailingFileLayer full;
  // The budget equals the 19 bytes of the NFO page, so the NFO is written whole and the first byte
  // of the DIZ fails.
  full.writeBudget = static_cast<std::int64_t>(pages_.nfo.size());
  ScopedFileLayer seam(full);
  dialogs_.ClearRecords();
  dialogs_.SetNextFolder(Dir());
  EXPECT_FALSE(Save(kPlain));
  EXPECT_EQ(dialogs_.Boxes(),
            std::vector<std::string>{"Varnock|Cannot create file \"" + folder_.File("out/file_id.diz") + "\". " +
                                     SystemReason(Fault::kNoSpace)});
  EXPECT_EQ(folder_.Read("out/XYZ.nfo"), pages_.nfo);
  // Two names, keep and the NFO, and outputFolder_ stays unchanged because Save failed.
  EXPECT_EQ(NamesIn(Dir()), 2u) << "keep and the NFO; no DIZ and no temporary file";
  EXPECT_EQ(outputFolder_, "/exe/Output/");
  EXPECT_TRUE(dialogs_.OpenedFolders().empty());
}

}  // namespace
}  // namespace varnock::test
