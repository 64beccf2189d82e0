// The record at start, with and without the data files; picking a release
// type; the release file name following the application name.
#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QWheelEvent>

#include "WindowFixture.h"
#include "app/PreviewMemo.h"
#include "app/QtText.h"
#include "platform/ShortDate.h"
#include "release/ProjectFile.h"
#include "render/Render.h"
#include "support/FailingFileLayer.h"

namespace varnock::test {
namespace {

std::vector<std::string> Items(const QComboBox& combo) {
  std::vector<std::string> items;
  items.reserve(static_cast<size_t>(combo.count()));
  for (int i = 0; i < combo.count(); ++i) {
    items.push_back(Bytes1251(combo.itemText(i)));
  }
  return items;
}

TEST_F(WindowTest, StartWithTheShippedDataGivesTheCoreStartRecordAndLists) {
  CopyShippedData();
  TfmMain& window = Open();
  EXPECT_TRUE(dialogs_.Messages().empty());
  StartData expected = MakeStartData(BuildWorkingPaths(folder_.Path()), Today());
  expected.record.edFileName = "Application_name";  // by the default InsteadSpace
  EXPECT_EQ(window.Record(), expected.record);
  EXPECT_EQ(Items(*Find<QComboBox>("cbTeamName")), expected.lists.teamNames);
  EXPECT_EQ(Items(*Find<QComboBox>("cbSupplied")), expected.lists.members);
  EXPECT_EQ(Items(*Find<QComboBox>("cbCracked")), expected.lists.members);
  EXPECT_EQ(Items(*Find<QComboBox>("cbPackaged")), expected.lists.members);
  EXPECT_EQ(Items(*Find<QComboBox>("cbReleaseType")), expected.lists.releaseTypes);
  EXPECT_EQ(Items(*Find<QComboBox>("cbReleaseSize")), expected.lists.releaseSizes);
  EXPECT_EQ(Items(*Find<QComboBox>("cbProtection")), expected.lists.protections);
  EXPECT_EQ(Items(*Find<QComboBox>("cbOS")), expected.lists.operatingSystems);
  EXPECT_EQ(Items(*Find<QComboBox>("cbSuffix")), expected.lists.suffixes);
  // The shipped data exercise the start: a first type with notes.
  ASSERT_FALSE(expected.lists.releaseTypes.empty());
  EXPECT_EQ(window.Record().edFileNameType, expected.lists.releaseTypes.front());
  EXPECT_FALSE(window.Record().memInstall.empty());
}

TEST_F(WindowTest, StartWithoutDataFolderLeavesTheBoxesEmpty) {
  TfmMain& window = Open();
  const TReleaseInfo record = window.Record();
  for (const char* name :
       {"cbTeamName", "cbSupplied", "cbCracked", "cbPackaged", "cbReleaseType", "cbProtection", "cbOS", "cbSuffix"}) {
    auto* combo = Find<QComboBox>(name);
    EXPECT_EQ(combo->currentText(), "") << name;
    EXPECT_EQ(combo->count(), 0) << name;
  }
  EXPECT_EQ(record.cbReleaseSize, "1 x X,XXMb");
  EXPECT_EQ(Find<QComboBox>("cbReleaseSize")->count(), 0);
  EXPECT_EQ(record.memTeamInfo, "");
  EXPECT_EQ(record.memGreets, "");
  EXPECT_EQ(record.memInstall, "");
  EXPECT_EQ(record.edFileNameType, "");
  EXPECT_EQ(record.memDesc, "Read description in app site...\r\n");
  EXPECT_EQ(record.edFileName, "Application_name");
  EXPECT_EQ(record.edAppName, "Application name");
  EXPECT_EQ(record.dtReleaseDate, Today());
  EXPECT_EQ(window.NfoPreview()->Bytes(), "");
}

TEST_F(WindowTest, ADataFileThatCannotBeReadStopsStartUpButKeepsWhatWasFilled) {
  CopyShippedData();
  CopyShippedTemplates();
  struct RefuseOs : FailingFileLayer {
    FileHandle OpenRead(const std::string& path, OsError& error) override {
      if (path.size() >= 6 && path.compare(path.size() - 6, 6, "OS.dat") == 0) {
        error = OsErrorFor(Fault::kAccessDenied);
        return FileHandle{};
      }
      return FailingFileLayer::OpenRead(path, error);
    }
  } layer;
  {
    ScopedFileLayer scoped(layer);
    Open();
  }
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].caption, "Varnock");
  EXPECT_EQ(dialogs_.Messages()[0].text.rfind("Cannot open file \"" + folder_.File("Data/OS.dat") + "\".", 0), 0u)
      << dialogs_.Messages()[0].text;
  // Lists read before the failing one are there; later steps did not run.
  EXPECT_GT(Find<QComboBox>("cbProtection")->count(), 0);
  EXPECT_EQ(Find<QComboBox>("cbSuffix")->count(), 0);
  EXPECT_TRUE(window_->Session().NfoTemplate().empty());
  EXPECT_EQ(window_->NfoPreview()->Bytes(), "");
  EXPECT_EQ(window_->Record().edFileNameType, "");
  EXPECT_EQ(window_->Session().OpenProjectDialog().folder, "");
  // The steps before the failure did run: paths and settings are there.
  EXPECT_EQ(window_->Session().OpenNfoDialog().folder, folder_.File("Templates/NFO"));
}

class ReleaseTypeTest : public WindowTest {
 protected:
  void SetUp() override {
    folder_.Write("Data/ReleaseType.dat", "Full\r\n\r\nDemo\r\n");
    folder_.Write("Data/Installation.dat", "[Info]\r\nfull=a{#}b\r\nDemo=x{#}\r\n");
  }
};

TEST_F(ReleaseTypeTest, PickingATypeFillsNotesAndFileNameTypeTypingDoesNot) {
  Open();
  auto* type = Find<QComboBox>("cbReleaseType");
  auto* notes = Find<QPlainTextEdit>("memInstall");
  auto* fileNameType = Find<QLineEdit>("edFileNameType");
  EXPECT_EQ(type->count(), 3);
  EXPECT_EQ(type->itemText(1), "");
  EXPECT_EQ(window_->Record().memInstall, "a\r\nb\r\n");  // key matched without regard to case
  EXPECT_EQ(fileNameType->text(), "Full");

  QTest::keyClick(type, Qt::Key_Down);  // the empty entry: no notes
  EXPECT_EQ(window_->Record().memInstall, "");
  EXPECT_EQ(fileNameType->text(), "");
  QTest::keyClick(type, Qt::Key_Down);
  EXPECT_EQ(window_->Record().memInstall, "x\r\n\r\n");
  EXPECT_EQ(fileNameType->text(), "Demo");

  // Edits to the notes survive typing a type by hand...
  notes->setPlainText("my own notes");
  type->lineEdit()->selectAll();
  QTest::keyClicks(type->lineEdit(), "Full");
  EXPECT_EQ(window_->Record().memInstall, "my own notes");
  EXPECT_EQ(fileNameType->text(), "Demo");
  // ...and are replaced by picking the same type again from the list only
  // after a Yes.
  dialogs_.SetNextAnswer(MessageAnswer::Yes);
  type->showPopup();
  QAbstractItemView* view = type->view();
  const QRect item = view->visualRect(view->model()->index(2, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
  EXPECT_EQ(type->currentText(), "Demo");
  EXPECT_EQ(window_->Record().memInstall, "x\r\n\r\n");
  EXPECT_EQ(fileNameType->text(), "Demo");
  EXPECT_EQ(dialogs_.Boxes(),
            std::vector<std::string>{"Confirm|Replace the installation notes with the notes for \"Demo\"?"});
}

TEST_F(WindowTest, KeyReleaseInAppNameRebuildsTheFileNameInTheCaseMode) {
  folder_.Write("Data/ReleaseType.dat", "Full\r\n");
  WriteSettingsFile("[Options]\r\nReleaseLowerCase=1\r\nInsteadSpace=_\r\n");
  Open();
  auto* appName = Find<QLineEdit>("edAppName");
  auto* fileName = Find<QLineEdit>("edFileName");
  auto* fileNameType = Find<QLineEdit>("edFileNameType");
  // The start name follows the options as a typed one does; the type
  // keeps its letters until the first key release.
  EXPECT_EQ(fileName->text(), "application_name");
  EXPECT_EQ(fileNameType->text(), "Full");

  // A key that changes nothing still rebuilds, replacing a typed name.
  fileName->setText("Typed By Hand");
  QTest::keyClick(appName, Qt::Key_End);
  EXPECT_EQ(fileName->text(), "application_name");
  EXPECT_EQ(fileNameType->text(), "full");

  // Cyrillic capitals are lowered too.
  appName->setText(QString::fromUtf8("Мой  Софт Ё"));
  QTest::keyClick(appName, Qt::Key_Shift);
  EXPECT_EQ(window_->Record().edFileName, "мой__софт_ё");
  // Lower mode also catches what is typed (after the text, which is shown
  // from its start).
  EXPECT_EQ(fileName->cursorPosition(), 0);
  QTest::keyClick(fileName, Qt::Key_End);
  QTest::keyClicks(fileName, "XY");
  EXPECT_EQ(fileName->text(), QString::fromUtf8("мой__софт_ёxy"));

  // Switching the option off shows nothing until the next key release,
  // which brings the capitals back; the type keeps its small letters.
  window_->findChild<QTabWidget*>("PageControl")->setCurrentIndex(1);
  QTest::mouseClick(Find<QCheckBox>("chkLowerCase"), Qt::LeftButton);
  EXPECT_FALSE(window_->Session().LowerCase());
  EXPECT_EQ(fileName->text(), QString::fromUtf8("мой__софт_ёxy"));
  appName->setText("My App");
  QTest::keyClick(appName, Qt::Key_Left);
  EXPECT_EQ(fileName->text(), "My_App");
  EXPECT_EQ(fileNameType->text(), "full");
}

TEST_F(WindowTest, EmptyInsteadSpaceKeepsTheSpaces) {
  WriteSettingsFile("[Options]\r\nInsteadSpace=\r\n");
  Open();
  auto* appName = Find<QLineEdit>("edAppName");
  appName->setText(" My  App ");
  QTest::keyClick(appName, Qt::Key_Right);
  EXPECT_EQ(Find<QLineEdit>("edFileName")->text(), " My  App ");
}

TEST_F(WindowTest, ApplyRecordAndRecordRoundTripEveryField) {
  Open();
  TReleaseInfo record;
  record.edAppName = "App \u0410\u0431";
  record.edCopyright = "(C) 2024 Caf\u00E9 \u03A9";  // whole, though no page of the notes holds it
  record.edURL = "http://example.org/";
  record.cbTeamName = "Team";
  record.cbSupplied = "S";
  record.cbCracked = "C";
  record.cbPackaged = "P";
  record.cbReleaseType = "Full";
  record.cbProtection = "None";
  record.cbOS = "Win";
  record.dtReleaseDate = Date{2007, 3, 5};
  record.cbReleaseSize = "1 x 1,44Mb";
  record.edFileName = "App_File";
  record.edFileNameType = "full";
  record.cbSuffix = "tm";
  record.memDesc = "line one\r\n\r\nline \u00A0three\r\n";
  record.memInstall = "";
  record.memTeamInfo = "\u0419\u0446\u0443\r\n";
  record.memGreets = "all";
  window_->ApplyRecord(record);
  EXPECT_EQ(window_->Record(), record);
}

}  // namespace
}  // namespace varnock::test

namespace varnock::test {
namespace {

// The lines a memo shows, as Windows-1251 bytes, after it has been painted.
LineList ShownLines(QPlainTextEdit& memo) {
  memo.grab();
  LineList shown;
  for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
    // The empty line after a final line break is no line of the text.
    if (!block.next().isValid() && block.text().isEmpty() && block.blockNumber() > 0) break;
    memo.document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      // Blanks past the width hang in the margin: not part of the line.
      shown.push_back(Bytes1251(block.text().mid(line.textStart(), line.textLength())).substr(0, kMemoWrapColumns));
    }
  }
  return shown;
}

// What a wrapping memo shows is what the window renders and what the command
// line renders from the saved project: one rule for all three, where Qt's
// own line breaking would cut after "-" and "/" and let spaces hang.
TEST_F(WindowTest, WrappingMemosShowTheLinesThatAreRendered) {
  CopyShippedTemplates();
  Open();
  auto* memo = Find<QPlainTextEdit>("memDesc");
  const QString cases[] = {
      QString(70, 'a') + " well-known tool",
      "see http://example.org/a/very/long/path/that/goes/on/and/on/and/on/for/ever/and/ever/index.html now",
      QString(77, 'w') + " next",
      QString(100, 'z') + " tail",
      QString(76, 'a') + "  b",
      QString(75, 'a') + "   b c",
      "col1\tcol2\t" + QString(70, 'x') + "\tend",
      QString(76, 'a') + "\t\tb",
      "   " + QString(80, 'x'),
      QString::fromUtf8("Привет всем, кто читает эти строки: описание длинное, как и положено, и ещё-ещё длиннее"),
      "short\n\n" + QString(30, 'w') + " " + QString(50, 'v') + " end\n",
  };
  for (const QString& text : cases) {
    SCOPED_TRACE(text.toStdString());
    memo->setPlainText(text);
    const std::string bytes = Bytes1251(text);
    EXPECT_EQ(ShownLines(*memo), MemoLines(bytes, true));

    // Typed character by character, each line is laid out again on the way.
    memo->clear();
    QTextCursor cursor = memo->textCursor();
    for (const QChar c : text) {
      if (c == '\n')
        cursor.insertBlock();
      else
        cursor.insertText(c);
      if (cursor.position() % 13 == 0) memo->grab();
    }
    EXPECT_EQ(ShownLines(*memo), MemoLines(bytes, true));

    // The project opened in the window previews as the command line renders
    // it (a project loses the blanks a value starts with, by design).
    if (text.startsWith(' ')) continue;
    const std::string path = folder_.File("walk.vkp");
    dialogs_.SetNextFileName(path);
    Click("btSaveProject");
    dialogs_.SetNextFileName(path);
    Click("btOpenProject");
    Click("btPreviewNFO");
    const LineList fromProject = RenderTemplate(window_->Session().NfoTemplate(), TemplateKind::Nfo,
                                                LoadProject(path, Today()), window_->CurrentCharset());
    EXPECT_EQ(SplitLines(window_->NfoPreview()->Bytes()), fromProject);
  }

  // Narrower memos keep the rule too: a resize lays every line out again.
  memo->setPlainText(cases[0]);
  memo->resize(memo->width() - 1, memo->height());
  memo->resize(memo->width() + 1, memo->height());
  EXPECT_EQ(ShownLines(*memo), MemoLines(Bytes1251(cases[0]), true));
}

}  // namespace
}  // namespace varnock::test

namespace varnock::test {
namespace {

void TurnWheel(QWidget* target, int delta) {
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  static quint64 timestamp = 50000;
  event.setTimestamp(++timestamp);
  QApplication::sendEvent(target, &event);
}

// Resting the mouse over a box and turning the wheel changes nothing unless
// that box has the focus: no release type picked, no notes replaced.
TEST_F(WindowTest, TheWheelChangesOnlyTheFocusedBox) {
  CopyShippedData();
  Open();
  ShowActive();
  auto* appName = Find<QLineEdit>("edAppName");
  appName->setFocus();
  auto* type = Find<QComboBox>("cbReleaseType");
  ASSERT_GT(type->count(), 1);
  auto* date = Find<QDateEdit>("dtReleaseDate");
  const TReleaseInfo before = window_->Record();
  window_->ApplyRecord([&] {
    TReleaseInfo typed = before;
    typed.memInstall = "typed by hand\r\n";
    return typed;
  }());
  const TReleaseInfo typed = window_->Record();
  for (QWidget* box : {static_cast<QWidget*>(type), static_cast<QWidget*>(type->lineEdit()),
                       static_cast<QWidget*>(date), static_cast<QWidget*>(Find<QComboBox>("cbOS"))}) {
    TurnWheel(box, -120);
    TurnWheel(box, 120);
    TurnWheel(box, -120);
  }
  EXPECT_EQ(window_->Record(), typed);
  EXPECT_TRUE(appName->hasFocus()) << "the wheel hands no focus over";

  // The focused box takes it, as a pick with the mouse (and the notes
  // typed go after a Yes).
  type->setFocus();
  ASSERT_TRUE(type->hasFocus());
  dialogs_.SetNextAnswer(MessageAnswer::Yes);
  TurnWheel(type, -120);
  EXPECT_EQ(window_->Record().cbReleaseType, Bytes1251(type->itemText(1)));
  EXPECT_NE(window_->Record().memInstall, typed.memInstall);
}

// A key released in the name counts only when it was pressed there: the
// Enter that confirms a dialog is released after the focus came back.
TEST_F(WindowTest, OnlyKeysPressedInTheNameRebuildTheReleaseFileName) {
  Open();
  auto* appName = Find<QLineEdit>("edAppName");
  appName->setText("new name");
  QTest::keyRelease(appName, Qt::Key_Return);
  EXPECT_EQ(window_->Record().edFileName, "Application_name");
  QTest::keyPress(appName, Qt::Key_Shift);
  QTest::keyRelease(appName, Qt::Key_Shift);
  EXPECT_EQ(window_->Record().edFileName, "new_name");
}

}  // namespace
}  // namespace varnock::test
