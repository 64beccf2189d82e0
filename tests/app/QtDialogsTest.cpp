// Qt's own dialogs as the window opens them: where the choosers start and
// how wide the boxes are, checked on the live dialog before it is closed.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "WindowFixture.h"
#include "app/QtDialogs.h"

namespace varnock::testing {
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

}  // namespace
}  // namespace varnock::testing
