// The window follows what the user does to the record: the release file
// name follows every change of the name's.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <functional>

#include "WindowFixture.h"
#include "release/ProjectFile.h"

namespace varnock::test {
namespace {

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
  Open();
  EXPECT_EQ(AppName()->text(), "Application name");
  EXPECT_EQ(FileName(), "Application name");

  TReleaseInfo saved = window_->Record();
  saved.edAppName = "Other App";
  saved.edFileName = "Kept As Saved";
  const std::string path = folder_.File("p.vkp");
  SaveProject(path, saved);
  dialogs_.SetNextFileName(path);
  Click("btOpenProject");
  EXPECT_EQ(AppName()->text(), "Other App");
  EXPECT_EQ(FileName(), "Kept As Saved");
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();
}

}  // namespace
}  // namespace varnock::test
