// The window as drawn, pixel by pixel, at the scale factor the test runs
// with (app_test at 1, app_scaled_test at 1.5): the record memos' borders
// and box-drawing art in the preview.
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "WindowFixture.h"
#include "app/PreviewMemo.h"
#include "app/PreviewPage.h"

namespace varnock::test {
namespace {

class DrawingTest : public WindowTest {
 protected:
  // The window drawn with `page` shown, in device pixels.
  QImage Draw(QWidget* page) {
    Find<QTabWidget>("PageControl")->setCurrentWidget(page);
    QApplication::processEvents();
    return window_->grab().toImage();
  }
  // `rect` of `widget` in the image's device pixels.
  QRectF InImage(const QImage& image, const QWidget& widget, const QRect& rect) const {
    const QPoint topLeft = widget.mapTo(window_.get(), rect.topLeft());
    const qreal ratio = image.devicePixelRatio();
    return QRectF(topLeft.x() * ratio, topLeft.y() * ratio, rect.width() * ratio, rect.height() * ratio);
  }
};

// Each record memo shows its border on all four sides: a pixel darker than
// both the page and the memo's white within a pixel of each edge, at the
// middle of the edge.
TEST_F(DrawingTest, RecordMemosShowTheirBorderOnEverySide) {
  Open();
  const struct {
    const char* page;
    std::vector<const char*> memos;
  } pages[] = {{"pageReleaseInfo", {"memDesc", "memInstall"}}, {"pageTeamInfo", {"memTeamInfo", "memGreets"}}};
  for (const auto& page : pages) {
    const QImage image = Draw(Find<QWidget>(page.page));
    for (const char* name : page.memos) {
      auto* memo = Find<QPlainTextEdit>(name);
      const QRectF box = InImage(image, *memo, memo->rect());
      const int left = static_cast<int>(box.left()), right = static_cast<int>(box.right());
      const int top = static_cast<int>(box.top()), bottom = static_cast<int>(box.bottom());
      const int midX = static_cast<int>(box.center().x()), midY = static_cast<int>(box.center().y());
      auto darkAcross = [&](int fromX, int toX, int fromY, int toY) {
        for (int x = fromX; x <= toX; ++x)
          for (int y = fromY; y <= toY; ++y)
            if (qGray(image.pixel(x, y)) < 210) return true;
        return false;
      };
      EXPECT_TRUE(darkAcross(midX, midX, top - 1, top + 1)) << name << " top";
      EXPECT_TRUE(darkAcross(midX, midX, bottom - 1, bottom + 1)) << name << " bottom";
      EXPECT_TRUE(darkAcross(left - 1, left + 1, midY, midY)) << name << " left";
      EXPECT_TRUE(darkAcross(right - 1, right + 1, midY, midY)) << name << " right";
    }
  }
}

// Full blocks and double lines stacked in a preview meet between rows as
// they do in a text-mode screen: down every column the art inks, the ink
// runs unbroken and at one colour from the first row to the last.
TEST_F(DrawingTest, BlockAndLineArtJoinsBetweenRowsInThePreview) {
  Open();
  PreviewMemo* memo = window_->NfoPreview();
  memo->SetCodePage(CodePage::Cp866);
  // CP866: 0xDB full block, 0xBA double vertical line, 0xB3 single line.
  const LineList art(6, "  \xDB\xDB \xBA \xB3");
  memo->SetLines(art);
  const QImage image = Draw(&window_->NfoPage());

  // The art's columns on the first row, its rows from the first to the last.
  QTextCursor cursor(memo->document()->firstBlock());
  cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
  const QRect start = memo->cursorRect(cursor);
  cursor.movePosition(QTextCursor::EndOfBlock);
  const int endX = memo->cursorRect(cursor).left();
  const QRect last =
      memo->cursorRect(QTextCursor(memo->document()->findBlockByNumber(static_cast<int>(art.size()) - 1)));
  const QRectF span =
      InImage(image, *memo->viewport(), QRect(QPoint(start.left(), start.top()), QPoint(endX, last.bottom())));
  const int middleRow = static_cast<int>(span.center().y());
  int inkedColumns = 0;
  for (int x = static_cast<int>(span.left()); x < static_cast<int>(span.right()); ++x) {
    const QRgb ink = image.pixel(x, middleRow);
    // Only columns fully inked in the middle row: a glyph's smoothed side
    // is no seam.
    if (qGray(ink) < 180) continue;
    ++inkedColumns;
    int top = middleRow, bottom = middleRow;
    while (top > 0 && qGray(image.pixel(x, top - 1)) > 20) --top;
    while (bottom + 1 < image.height() && qGray(image.pixel(x, bottom + 1)) > 20) ++bottom;
    EXPECT_GE(bottom - top + 1, 0.85 * span.height()) << "column " << x << " breaks between rows";
    for (int y = top + 2; y < bottom - 2; ++y) {
      if (image.pixel(x, y) != ink) {
        ADD_FAILURE() << "column " << x << ": a seam at row " << y << " (" << std::hex << image.pixel(x, y) << " in "
                      << ink << ")";
        break;
      }
    }
  }
  EXPECT_GT(inkedColumns, 4);
}

}  // namespace
}  // namespace varnock::test
