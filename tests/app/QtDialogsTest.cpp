// Qt's own dialogs as the window opens them: where the choosers start and
// how wide the boxes are, checked on the live dialog before it is closed.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "WindowFixture.h"
#include "app/QtDialogs.h"

namespace varnock::test {
namespace {

// Runs `open`, and while its dialog is up hands it to `look`, then cancels.
template <class Dialog>
void WhileOpen(const std::function<void()>& open, const std::function<void(Dialog&)>& look) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    look(*dialog);
    dialog->reject();
  });
  open();
  EXPECT_TRUE(seen);
}

TEST_F(WindowTest, FolderChoosersStartWhereAskedNotWhereTheLastDialogWas) {
  folder_.Write("Templates/NFO/keep", "");
  folder_.Write("Output/keep", "");
  QWidget owner;
  QtDialogs dialogs(&owner);
  FileDialogRequest request;
  request.folder = folder_.File("Templates/NFO");
  request.filter = "All files (*)";
  WhileOpen<QFileDialog>(
      [&] { EXPECT_FALSE(dialogs.ChooseOpenFile(request)); },
      [&](QFileDialog& d) { EXPECT_EQ(d.directory().absolutePath().toStdString(), request.folder); });

  for (const FolderChooserStyle style : {FolderChooserStyle::Plain, FolderChooserStyle::NewStyle}) {
    for (const std::string& start : {folder_.File("Output"), folder_.File("Output/gone/deeper")}) {
      WhileOpen<QFileDialog>([&] { EXPECT_FALSE(dialogs.ChooseFolder(style, "Select folder for save:", start)); },
                             [&](QFileDialog& d) {
                               EXPECT_EQ(d.directory().absolutePath().toStdString(), folder_.File("Output")) << start;
                               EXPECT_EQ(d.windowTitle(), "Select folder for save:");
                             });
    }
  }
}

TEST_F(WindowTest, MessageBoxesAreWideEnoughForTheirCaption) {
  QWidget owner;
  QtDialogs dialogs(&owner);
  for (const char* caption : {"Information", "Warning", "Error", "Confirm"}) {
    WhileOpen<QMessageBox>([&] { dialogs.ShowMessage("OK", caption, MessageButtons::Ok, MessageIcon::Information); },
                           [&](QMessageBox& box) {
                             box.adjustSize();
                             const int captionWidth = box.fontMetrics().horizontalAdvance(QString::fromLatin1(caption));
                             // Room for the caption beside the frame's icon and buttons.
                             EXPECT_GE(box.width(), captionWidth + 150) << caption;
                           });
  }
}

// A question with Cancel answers the button pressed, and Cancel when the
// box is closed or left with Escape: what it asked about is not done.
TEST_F(WindowTest, AQuestionWithCancelAnswersCancelWhenLeftWithoutAButton) {
  QWidget owner;
  QtDialogs dialogs(&owner);
  const struct {
    const char* way;
    std::function<void(QMessageBox&)> leave;
    MessageAnswer answer;
  } cases[] = {
      {"Yes", [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, MessageAnswer::Yes},
      {"No", [](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, MessageAnswer::No},
      {"Cancel", [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); }, MessageAnswer::Cancel},
      {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, MessageAnswer::Cancel},
      {"closed", [](QMessageBox& box) { box.close(); }, MessageAnswer::Cancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    QList<QAbstractButton*> offered;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      offered = box->buttons();
      c.leave(*box);
    });
    EXPECT_EQ(dialogs.ShowMessage("Save?", "Confirm", MessageButtons::YesNoCancel, MessageIcon::Question), c.answer);
    EXPECT_EQ(offered.size(), 3);
  }
}

// A name longer than the file system takes greys Save and says why, in
// bytes with the suffix the dialog adds, also where Qt's own count of
// characters would let it pass; a shorter name clears both.
TEST_F(WindowTest, ASaveNameTooLongForTheFileSystemIsExplained) {
  QWidget owner;
  QtDialogs dialogs(&owner);
  FileDialogRequest request;
  request.title = "Save project";
  request.folder = folder_.Path();
  request.filter = "Varnock Project (*.vkp);;All files (*)";
  request.defaultSuffix = "vkp";
  std::string cyrillic;
  for (int i = 0; i < 128; ++i) cyrillic += "\xD1\x8F";  // 128 characters, 256 bytes
  const struct {
    std::string name;
    size_t bytes;  // 0: fits
  } cases[] = {
      {"Release", 0},
      {std::string(251, 'a'), 0},  // 255 with ".vkp"
      {std::string(252, 'a'), 256},
      {std::string(300, 'a') + ".vkp", 304},
      {cyrillic + ".vkp", 260},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.size());
    request.fileName = c.name;
    WhileOpen<QFileDialog>([&] { dialogs.ChooseSaveFile(request); },
                           [&](QFileDialog& d) {
                             QApplication::processEvents();
                             QPushButton* save = d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save);
                             auto* note = d.findChild<QLabel*>("lbNameTooLong");
                             ASSERT_NE(note, nullptr) << "nothing says why Save is grey";
                             EXPECT_EQ(save->isEnabled(), c.bytes == 0);
                             EXPECT_EQ(note->isVisible(), c.bytes != 0);
                             if (c.bytes != 0) {
                               EXPECT_EQ(note->text().toStdString(),
                                         "The file name is too long: it has " + std::to_string(c.bytes) +
                                             " bytes, and the file system takes at most 255.");
                               // As Enter in the name box would.
                               QMetaObject::invokeMethod(&d, "accept");
                               EXPECT_TRUE(d.isVisible()) << "a name too long was taken";
                             }
                             // Typing a shorter name clears it.
                             d.findChild<QLineEdit*>("fileNameEdit")->setText(QStringLiteral("Short"));
                             EXPECT_TRUE(save->isEnabled());
                             EXPECT_FALSE(note->isVisible());
                           });
  }
}

// Names typed into Pack's chooser are taken as typed, also those the
// active filter hides from the list, and wherever they lead; the chooser
// says which folder it showed.
TEST_F(WindowTest, EveryNameTypedInTheFilesChooserIsTaken) {
  folder_.Write("big/nl.nfo", "n");
  folder_.Write("big/file_id.diz", "d");
  folder_.Write("big/readme.txt", "r");
  folder_.Write("big/shot one.png", "p");
  folder_.Write("big/sub/a.txt", "a");
  folder_.Write("outside.md", "o");
  const std::string big = folder_.File("big");
  const struct {
    const char* typed;
    std::vector<std::string> chosen;
  } cases[] = {
      {R"("nl.nfo" "readme.txt" "file_id.diz" "shot one.png" "sub/a.txt")",
       {big + "/nl.nfo", big + "/readme.txt", big + "/file_id.diz", big + "/shot one.png", big + "/sub/a.txt"}},
      {R"("readme.txt" "../outside.md")", {big + "/readme.txt", folder_.File("outside.md")}},
      {"shot one.png", {big + "/shot one.png"}},
      {"nl.nfo", {big + "/nl.nfo"}},
  };
  QWidget owner;
  QtDialogs dialogs(&owner);
  FileDialogRequest request;
  request.title = "Select files for archivation";
  request.folder = big;
  request.filter = "Release files (*.nfo *.diz *.exe);;All files (*)";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen = true;
      // As typed into the name box, a key at a time, then Enter.
      auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      dialog->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      edit->setFocus();
      QTest::keyClicks(edit, QString::fromUtf8(c.typed));
      QApplication::processEvents();
      QTest::keyClick(edit, Qt::Key_Return);
      if (dialog->isVisible()) dialog->reject();
    });
    const ChosenFiles chosen = dialogs.ChooseOpenFiles(request);
    EXPECT_TRUE(seen);
    EXPECT_EQ(chosen.files, c.chosen);
    EXPECT_EQ(chosen.folder, big);
  }
}

// Every name of a large folder selected in the list goes to Pack, however
// long the names in the name box grow together.
TEST_F(WindowTest, EveryNameSelectedInTheFilesChooserIsTakenHoweverMany) {
  // Long names, so that few of them pass the line edit's usual limit: the
  // chooser takes a time that grows with the square of the names typed.
  constexpr int kFiles = 150;
  std::vector<std::string> expected;
  const std::string big = folder_.File("big");
  for (int i = 0; i < kFiles; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", i);
    const std::string name = std::string(230, 'n') + number + ".txt";
    folder_.Write("big/" + name, "x");
    expected.push_back(big + "/" + name);
  }
  QWidget owner;
  QtDialogs dialogs(&owner);
  FileDialogRequest request;
  request.title = "Select files for archivation";
  request.folder = big;
  request.filter = "All files (*)";
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    // The name box as the chooser fills it when every name in the list is
    // selected, then Enter.
    QStringList quoted;
    for (const std::string& path : expected)
      quoted.push_back(u'"' + QString::fromStdString(path.substr(big.size() + 1)) + u'"');
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    edit->setText(quoted.join(u' '));
    EXPECT_GT(edit->text().size(), 32'767);
    QTest::keyClick(edit, Qt::Key_Return);
    if (dialog->isVisible()) dialog->reject();
  });
  ChosenFiles chosen = dialogs.ChooseOpenFiles(request);
  EXPECT_TRUE(seen);
  std::sort(chosen.files.begin(), chosen.files.end());
  EXPECT_EQ(chosen.files, expected);
}

}  // namespace
}  // namespace varnock::test
