// The window follows what the user does to the record and asks before it
// drops typed work: the release file name follows every change of the
// name's, closing and Open Project ask before a changed record goes, and
// a picked release type asks before it replaces notes typed by hand.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "WindowFixture.h"
#include "app/PreviewMemo.h"
#include "app/QtText.h"
#include "platform/File.h"
#include "platform/IniFile.h"
#include "release/ProjectFile.h"

namespace varnock::test {
namespace {

const char* const kSaveQuestion = "Confirm|Save the changes to the project?";

class TypedWorkTest : public WindowTest {
 protected:
  void SetUp() override {
    folder_.Write("Data/ReleaseType.dat", "Full\r\nUpdate\r\nDemo\r\nKeygen\r\n");
    folder_.Write("Data/Installation.dat", "[Info]\r\nFull=Run it\r\nUpdate=Patch it\r\nDemo=Try it\r\n");
  }
  QLineEdit* AppName() const { return Find<QLineEdit>("edAppName"); }
  std::string FileName() const { return window_->Record().edFileName; }
};

// Whatever way a new name comes in besides keys released in the box, the
// release file name follows it, and Pack it! names the archive by it.
TEST_F(TypedWorkTest, TheReleaseFileNameFollowsANameChangedWithoutAKeyReleased) {
  const struct {
    const char* way;
    std::function<void(QLineEdit&)> change;
    const char* fileName;
  } ways[] = {
      {"Ctrl+V, released elsewhere",
       [](QLineEdit& name) {
         QApplication::clipboard()->setText(QStringLiteral("Pasted Name"));
         name.selectAll();
         QTest::keyPress(&name, Qt::Key_V, Qt::ControlModifier);
       },
       "Pasted_Name"},
      {"the box's menu",
       [](QLineEdit& name) {
         QApplication::clipboard()->setText(QStringLiteral(" Menu Paste"));
         name.end(false);
         std::unique_ptr<QMenu> menu(name.createStandardContextMenu());
         // The menu's entries have no names; Paste is the one Ctrl+V also does.
         const QString pasteKey = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
         const QList<QAction*> entries = menu->actions();
         const auto paste = std::find_if(entries.begin(), entries.end(),
                                         [&](QAction* entry) { return entry->text().endsWith(pasteKey); });
         ASSERT_NE(paste, entries.end());
         (*paste)->trigger();
       },
       "Pasted_Name_Menu_Paste"},
      {"undo", [](QLineEdit& name) { name.undo(); }, "Pasted_Name"},
      {"an input method",
       [](QLineEdit& name) {
         name.end(false);
         QInputMethodEvent commit;
         commit.setCommitString(QString::fromUtf8(" \xF0\x9F\x98\x80"));
         QApplication::sendEvent(&name, &commit);
       },
       "Pasted_Name_\xF0\x9F\x98\x80"},
  };
  Open();
  ShowActive();
  AppName()->setFocus(Qt::OtherFocusReason);
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    w.change(*AppName());
    EXPECT_EQ(FileName(), w.fileName);
  }
  EXPECT_EQ(window_->Session().ArchiveNameFor(window_->Record()).find("Pasted_Name_\xF0\x9F\x98\x80_Full"), 0u);
}

// What the program puts in the name rebuilds nothing: the file name comes
// from start-up's record and from the project as saved.
TEST_F(TypedWorkTest, StartAndOpenProjectSetTheNameWithoutRebuildingTheFileName) {
  // With small letters chosen, a rebuild would lower the boxes too.
  WriteSettingsFile("[Options]\r\nReleaseLowerCase=1\r\n");
  Open();
  EXPECT_EQ(AppName()->text(), "Application name");
  // Start-up's own rule gives the name; no rebuild lowered the type.
  EXPECT_EQ(FileName(), "application_name");
  EXPECT_EQ(window_->Record().edFileNameType, "Full");

  TReleaseInfo saved = window_->Record();
  saved.edAppName = "Other App";
  saved.edFileName = "Kept As Saved";
  const std::string path = folder_.File("p.vkp");
  SaveProject(path, saved);
  dialogs_.SetNextFileName(path);
  Click("btOpenProject");
  EXPECT_EQ(AppName()->text(), "Other App");
  EXPECT_EQ(FileName(), "Kept As Saved");
  EXPECT_EQ(window_->Record().edFileNameType, "Full");
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();
}

// Closing with the close button (a close event) or with Exit, after each
// kind of change, with each answer.
TEST_F(TypedWorkTest, ClosingAsksBeforeDroppingAChangedRecord) {
  enum class Close { Event, Exit };
  const struct {
    const char* name;
    Close close;
    std::function<void()> change;
    std::optional<MessageAnswer> answer;  // nullopt: nothing asked
    std::optional<bool> saveChosen;       // after Yes: the Save dialog chooses a file or is cancelled
    bool closes;
  } cases[] = {
      {"options and previews", Close::Event,
       [this] {
         Find<QTabWidget>("PageControl")->setCurrentIndex(1);
         QTest::mouseClick(Find<QWidget>("chkLowerCase"), Qt::LeftButton);
         ASSERT_TRUE(window_->Session().LowerCase());
         Find<QTabWidget>("PageControl")->setCurrentIndex(2);
         QTest::keyClicks(window_->NfoPreview(), "edited");
         ASSERT_NE(window_->NfoPreview()->Bytes().find("edited"), std::string::npos);
       },
       std::nullopt, std::nullopt, true},
      {"typed, no", Close::Exit, [this] { QTest::keyClicks(Find<QPlainTextEdit>("memDesc"), "typed"); },
       MessageAnswer::No, std::nullopt, true},
      {"typed, cancel", Close::Event, [this] { QTest::keyClicks(Find<QPlainTextEdit>("memDesc"), "typed"); },
       MessageAnswer::Cancel, std::nullopt, false},
      {"pasted, yes and saved", Close::Event,
       [this] {
         QApplication::clipboard()->setText(QStringLiteral("pasted"));
         Find<QLineEdit>("edURL")->selectAll();
         Find<QLineEdit>("edURL")->paste();
       },
       MessageAnswer::Yes, true, true},
      {"a type picked, yes, save cancelled", Close::Exit,
       [this] { QTest::keyClick(Find<QComboBox>("cbReleaseType"), Qt::Key_Down); }, MessageAnswer::Yes, false, false},
      {"the date, cancel", Close::Exit,
       [this] {
         // The year: a day or month may stand at its end already.
         auto* date = Find<QDateEdit>("dtReleaseDate");
         date->setFocus(Qt::OtherFocusReason);
         QTest::keyClick(date, Qt::Key_End);
         QTest::keyClick(date, Qt::Key_Up);
         ASSERT_NE(date->date().year(), Today().year);
       },
       MessageAnswer::Cancel, std::nullopt, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(SettingsPath());
    dialogs_.ClearRecords();
    Open();
    ShowActive();
    c.change();
    if (c.answer) dialogs_.SetNextAnswer(*c.answer);
    const std::string project = folder_.File("case" + std::to_string(++n) + ".vkp");
    if (c.saveChosen) dialogs_.SetNextFileName(*c.saveChosen ? std::optional(project) : std::nullopt);
    if (c.close == Close::Exit) {
      Click("btExit");
    } else {
      window_->close();
    }
    EXPECT_EQ(dialogs_.Boxes(), c.answer ? std::vector<std::string>{kSaveQuestion} : std::vector<std::string>{});
    EXPECT_EQ(window_->isVisible(), !c.closes);
    // Settings are written only by a close that goes ahead.
    EXPECT_EQ(FileExists(SettingsPath()), c.closes);
    EXPECT_EQ(FileExists(project), c.saveChosen.value_or(false));
    if (c.saveChosen.value_or(false)) {
      EXPECT_EQ(LoadProject(project, Today()).edURL, "pasted");
    }
    if (!c.closes) {
      // The work is all there, and a close asked for later may go.
      dialogs_.SetNextAnswer(MessageAnswer::No);
      window_->close();
      EXPECT_FALSE(window_->isVisible());
    }
    window_.reset();
  }
}

// Open Project asks the same before it fills the boxes; what it opened, as
// the boxes show it, and what Save Project wrote count as unchanged.
TEST_F(TypedWorkTest, OpenProjectAsksBeforeDroppingAChangedRecord) {
  WriteSettingsFile("[Options]\r\nReleaseLowerCase=1\r\n");
  Open();
  TReleaseInfo other = window_->Record();
  other.edAppName = "Other App";
  other.edFileName = "Other_App";  // the box in lower mode shows it in small letters
  const std::string otherPath = folder_.File("other.vkp");
  SaveProject(otherPath, other);

  // A key released in the name puts the file name boxes in lower mode, and
  // changes the record.
  QTest::keyClick(AppName(), Qt::Key_End);
  QTest::keyClicks(AppName(), "!");
  const TReleaseInfo typed = window_->Record();
  ASSERT_EQ(typed.edFileName, "application_name!");

  dialogs_.SetNextAnswer(MessageAnswer::Cancel);
  Click("btOpenProject");
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{kSaveQuestion});
  EXPECT_TRUE(dialogs_.FileRequests().empty()) << "Cancel shows no Open dialog";
  EXPECT_EQ(window_->Record(), typed);

  dialogs_.ClearRecords();
  dialogs_.SetNextAnswer(MessageAnswer::Yes);
  dialogs_.SetNextFileName(std::nullopt);
  Click("btOpenProject");
  ASSERT_EQ(dialogs_.FileRequests().size(), 1u);
  EXPECT_EQ(dialogs_.FileRequests()[0].name, "SaveDlg") << "a cancelled save opens nothing";
  EXPECT_EQ(window_->Record(), typed);

  dialogs_.ClearRecords();
  dialogs_.SetNextAnswer(MessageAnswer::No);
  dialogs_.SetNextFileName(otherPath);
  Click("btOpenProject");
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{kSaveQuestion});
  EXPECT_EQ(window_->Record().edAppName, "Other App");
  EXPECT_EQ(window_->Record().edFileName, "other_app");

  // Unchanged since it was opened: nothing asked, also at close.
  dialogs_.ClearRecords();
  dialogs_.SetNextFileName(std::nullopt);
  Click("btOpenProject");
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();

  // Saved after a change: unchanged again.
  QTest::keyClicks(Find<QLineEdit>("edURL"), "x");
  dialogs_.SetNextFileName(folder_.File("saved.vkp"));
  Click("btSaveProject");
  window_->close();
  EXPECT_FALSE(window_->isVisible());
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();
}

// Arrowing through the release types over notes typed by hand asks once;
// after No every type passes by and the notes stay.
TEST_F(TypedWorkTest, ArrowingThroughTheTypesAsksOnceBeforeReplacingTypedNotes) {
  Open();
  ShowActive();
  auto* notes = Find<QPlainTextEdit>("memInstall");
  auto* types = Find<QComboBox>("cbReleaseType");
  EXPECT_EQ(notes->toPlainText(), "Run it\n");
  notes->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(notes, "My own steps");
  const std::string typed = window_->Record().memInstall;

  dialogs_.SetNextAnswer(MessageAnswer::No);
  types->setFocus(Qt::OtherFocusReason);
  for (const char* type : {"Update", "Demo", "Keygen"}) {
    QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(window_->Record().edFileNameType, type);
    EXPECT_EQ(window_->Record().memInstall, typed);
  }
  EXPECT_EQ(dialogs_.Boxes(),
            std::vector<std::string>{"Confirm|Replace the installation notes with the notes for \"Update\"?"});

  // Emptied, the memo takes the next type's notes without a word.
  notes->clear();
  QTest::keyClick(types, Qt::Key_Up);
  EXPECT_EQ(window_->Record().memInstall, "Try it\r\n");
  EXPECT_EQ(dialogs_.Boxes().size(), 1u);
}

}  // namespace
}  // namespace varnock::test
