// "Show as picture" on the preview pages: the picture takes the text's place
// at its top line, and a key, a click or the toggle brings the text back
// exactly as it was; the look chosen in the menu holds for both pages.
#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <functional>

#include "WindowFixture.h"
#include "app/PictureView.h"
#include "app/PreviewMemo.h"
#include "app/PreviewPage.h"
#include "png/TextPicture.h"

namespace varnock::test {
namespace {

class PictureToggleTest : public WindowTest {
 protected:
  void SetUp() override {
    CopyShippedData();
    CopyShippedTemplates();
  }
  static QAction* MenuEntry(PreviewMemo* memo, const char* name) {
    // The menu lives as long as the test needs its entry.
    menus_.push_back(memo->MakeContextMenu(QPoint(1, 1)));
    auto* action = menus_.back()->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  static QSize PictureSizeOf(const std::string& bytes, QSize cell) {
    const LineList lines = SplitLines(bytes);
    size_t columns = 1;
    for (const std::string& line : lines) columns = std::max(columns, line.size());
    return {static_cast<int>(columns) * cell.width(), static_cast<int>(lines.size()) * cell.height()};
  }
  void TearDown() override {
    menus_.clear();
    WindowTest::TearDown();
  }
  static inline std::vector<std::unique_ptr<QMenu>> menus_;
};

TEST_F(PictureToggleTest, PictureReplacesTheTextAndEveryWayBackLeavesItUntouched) {
  Open();
  Click("btPreviewNFO");
  PreviewMemo* memo = window_->NfoPreview();
  // An edit, a cursor and a scroll of the user's own.
  QTextCursor cursor = memo->textCursor();
  cursor.movePosition(QTextCursor::Start);
  cursor.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, 3);
  cursor.insertText(QStringLiteral("edited "));
  memo->setTextCursor(cursor);
  memo->verticalScrollBar()->setValue(6);
  const int topLine = memo->TopLine();
  ASSERT_GT(topLine, 0);
  const QString text = memo->toPlainText();
  const std::string bytes = memo->Bytes();
  const int position = memo->textCursor().position();
  ASSERT_TRUE(memo->document()->isUndoAvailable());

  auto* picture = Find<PictureView>("imgNFOPreview");
  auto* toggle = Find<QToolButton>("tbNFOPreviewPicture");
  const auto expectPicture = [&](QSize cell) {
    EXPECT_FALSE(memo->isVisible());
    EXPECT_TRUE(picture->isVisible());
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(picture->ImageSize(), PictureSizeOf(bytes, cell));
    // At the text's top line: the picture is taller than that line's offset
    // plus its view, so the offset is reached exactly.
    ASSERT_GE(picture->verticalScrollBar()->maximum(), topLine * cell.height());
    EXPECT_EQ(picture->verticalScrollBar()->value(), topLine * cell.height());
  };
  const auto expectText = [&] {
    EXPECT_TRUE(memo->isVisible());
    EXPECT_FALSE(picture->isVisible());
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(memo->toPlainText(), text);
    EXPECT_EQ(memo->Bytes(), bytes);
    EXPECT_EQ(memo->textCursor().position(), position);
    EXPECT_TRUE(memo->document()->isUndoAvailable());
    EXPECT_EQ(memo->TopLine(), topLine);
  };

  const auto clickToggle = [&] { QTest::mouseClick(toggle, Qt::LeftButton); };
  const struct {
    const char* name;
    std::function<void()> show, back;
  } ways[] = {
      {"the toggle, then a key", clickToggle, [&] { QTest::keyClick(picture, Qt::Key_Space); }},
      {"the menu, then a click", [&] { MenuEntry(memo, "actShowAsPicture")->trigger(); },
       [&] { QTest::mouseClick(picture->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20)); }},
      {"the toggle both ways", clickToggle, clickToggle},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    way.show();
    expectPicture({8, 16});
    // A lone modifier is no key to leave by.
    QTest::keyClick(picture, Qt::Key_Shift);
    EXPECT_TRUE(picture->isVisible());
    way.back();
    expectText();
  }
  EXPECT_TRUE(dialogs_.Messages().empty());

  // Another look, chosen while the picture shows, draws it again; both
  // pages' menus show the choice.
  clickToggle();
  MenuEntry(memo, "actPictureVga9")->trigger();
  expectPicture({9, 16});
  EXPECT_TRUE(MenuEntry(window_->DizPreview(), "actPictureVga9")->isChecked());
  EXPECT_FALSE(MenuEntry(window_->DizPreview(), "actPictureVga")->isChecked());
  clickToggle();
  expectText();

  // Undo still takes back the user's edit.
  memo->undo();
  EXPECT_FALSE(memo->toPlainText().contains(QStringLiteral("edited ")));
}

// Without the font file the picture is drawn modern, said once a session.
TEST_F(PictureToggleTest, MissingScreenFontIsSaidOnceAndThePictureIsModern) {
  Open();
  window_->SetScreenFontPath(folder_.File("gone.psf.gz"));
  PreviewPage& page = window_->DizPage();
  const std::string bytes = window_->DizPreview()->Bytes();
  for (int time = 0; time < 2; ++time) {
    MenuEntry(window_->DizPreview(), "actShowAsPicture")->trigger();
    ASSERT_TRUE(page.ShowingPicture());
    const TextPictureCell cell = PictureCell();
    EXPECT_EQ(Find<PictureView>("imgDIZPreview")->ImageSize(), PictureSizeOf(bytes, {cell.width, cell.height}));
    page.ShowText();
  }
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].text,
            "Screen font \"" + folder_.File("gone.psf.gz") +
                "\": No such file or directory; pictures are drawn with DejaVu Sans Mono.");
  EXPECT_EQ(dialogs_.Messages()[0].icon, MessageIcon::Information);
}

}  // namespace
}  // namespace varnock::test
