// "Save as UTF-8 text..." and "Save as HTML..." as both windows run them: the
// dialog each asks, the question before replacing a file, the page's title,
// and the viewed file saved through the page it is shown in.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "session/PictureCommands.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

// Each test gets a fresh temporary folder and scripted dialogs, which record every file request
// and message box and return the file names and answers queued before each call.
class TextExportCommands : public ::testing::Test {
 protected:
  test::TempDir folder_;
  ScriptedDialogs dialogs_;
};

TEST_F(TextExportCommands, EachFormatAsksItsOwnDialogAndWritesWhatThePageShows) {
  // A preview's bytes: a frame and a smiling face in CP437, lines ending CR LF.
  const std::string bytes = "\xC9\xCD\x01\r\nhttp://a.b\r\n";
  // Each row pairs an export format with the dialog name, filter and default suffix its save
  // dialog must be asked with; the suffix also ends the file name that is chosen.
  const struct {
    TextExport format;
    const char* dialog;
    const char* filter;
    const char* suffix;
  } formats[] = {
      {TextExport::Utf8, "SaveTextDlg", "UTF-8 text (*.txt);;All files (*)", "txt"},
      {TextExport::Html, "SaveHtmlDlg", "HTML page (*.html *.htm);;All files (*)", "html"},
  };
  for (const auto& f : formats) {
    SCOPED_TRACE(f.dialog);
    // Clearing the records makes the single-request check below count only this format's dialog.
    dialogs_.ClearRecords();
    const std::string path = folder_.File(std::string("notes.nfo.") + f.suffix);
    dialogs_.SetNextFileName(path);
    // The expected content is ExportText given the chosen file's name without its suffix,
    // "notes.nfo", so the page's title comes from the name the user picks.
    SaveTextExport(dialogs_, f.format, bytes, CodePage::Cp437, folder_.Folder());
    ASSERT_EQ(dialogs_.FileRequests().size(), 1u);
    const FileDialogRequest& asked = dialogs_.FileRequests()[0];
    EXPECT_EQ(asked.name, f.dialog);
    EXPECT_EQ(asked.filter, f.filter);
    EXPECT_EQ(asked.defaultSuffix, f.suffix);
    EXPECT_EQ(asked.folder, folder_.Folder());
    EXPECT_EQ(asked.fileName, "") << "a preview has no name of its own";
    EXPECT_TRUE(dialogs_.Messages().empty());
    // A preview's page is named for the file it is saved as.
    EXPECT_EQ(ReadWholeFile(path), ExportText(f.format, bytes, CodePage::Cp437, "notes.nfo"));
  }
  // Traced: the CP437 bytes C9, CD and 01 become U+2554, U+2550 and U+263A, and the CR LF endings
  // pass through unchanged.
  EXPECT_EQ(folder_.Read("notes.nfo.txt"), "\u2554\u2550\u263A\r\nhttp://a.b\r\n");
  EXPECT_NE(folder_.Read("notes.nfo.html").find("<title>notes.nfo</title>"), std::string::npos);
}

// There are three rounds on one existing file: a No keeps it, a cancelled dialog keeps it, and
// only a Yes replaces it.
TEST_F(TextExportCommands, AnExistingFileIsReplacedOnlyAfterYesAndCancellingWritesNothing) {
  const std::string path = folder_.File("notes.txt");
  folder_.Write("notes.txt", "keep me");
  dialogs_.SetNextFileName(path);
  dialogs_.SetNextAnswer(MessageAnswer::No);
  SaveTextExport(dialogs_, TextExport::Utf8, "new", CodePage::Cp437, folder_.Folder());
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].text, "File notes.txt already exist. Overwrite?");
  EXPECT_EQ(dialogs_.Messages()[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(folder_.Read("notes.txt"), "keep me");

  dialogs_.SetNextFileName(std::nullopt);
  SaveTextExport(dialogs_, TextExport::Utf8, "new", CodePage::Cp437, folder_.Folder());
  // The records were not cleared, so the count stays at the earlier 1: a cancelled dialog asks no
  // overwrite question.
  EXPECT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(folder_.Read("notes.txt"), "keep me");

  dialogs_.SetNextFileName(path);
  dialogs_.SetNextAnswer(MessageAnswer::Yes);
  SaveTextExport(dialogs_, TextExport::Utf8, "new", CodePage::Cp437, folder_.Folder());
  EXPECT_EQ(folder_.Read("notes.txt"), "new");

  // A folder that cannot take the file: an error, and nothing half written.
  dialogs_.SetNextFileName(folder_.File("no such folder/notes.txt"));
  EXPECT_THROW(SaveTextExport(dialogs_, TextExport::Html, "new", CodePage::Cp437, folder_.Folder()), FileError);
}

TEST_F(TextExportCommands, TheViewedFileIsSavedBesideItUnderItsNameThroughItsPage) {
  // The viewed bytes are E1, CR LF, 1A and then "after"; the cases show E1 read through the chosen
  // page, as U+0441 under CP866 and U+00DF under CP437.
  folder_.Write("view/art.nfo",
                "\xE1\r\n\x1A"
                "after");
  ViewedFile viewed;
  viewed.Show(folder_.File("view/art.nfo"), [] {});
  const std::string folder = folder_.File("view");
  const struct {
    TextExport format;
    CodePage page;
    const char* chosen;
    std::string written;
  } cases[] = {
      {TextExport::Utf8, CodePage::Cp866, "a.txt", "\u0441\r\n\u2192after"},
      {TextExport::Utf8, CodePage::Cp437, "b.txt", "\u00DF\r\n\u2192after"},
      {TextExport::Html, CodePage::Cp437, "c.html", ScreenTextHtml("\xE1\r\n", CodePage::Cp437, "art.nfo")},
  };
  // Each save must open its dialog in the viewed file's folder, offer "art.nfo." plus the format's
  // suffix, and write to the name the user chose; in the HTML case the expected page is built from
  // only the bytes before 1A.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    dialogs_.ClearRecords();
    dialogs_.SetNextFileName(folder_.File(std::string("view/") + c.chosen));
    viewed.SaveAs(dialogs_, c.format, c.page);
    ASSERT_EQ(dialogs_.FileRequests().size(), 1u);
    EXPECT_EQ(dialogs_.FileRequests()[0].folder, folder);
    EXPECT_EQ(dialogs_.FileRequests()[0].fileName, std::string("art.nfo.") + ExportSuffix(c.format));
    EXPECT_EQ(folder_.Read(std::string("view/") + c.chosen), c.written);
  }
}

}  // namespace
}  // namespace varnock
