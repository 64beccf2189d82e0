// The window as drawn, pixel by pixel, at the scale factor the test runs
// with (app_test at 1, app_scaled_test at 1.5): the record memos' borders,
// the frames, and box-drawing art in the preview and on the About page.
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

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
  // Down every column of `span` that the art inks fully in its middle row,
  // the ink runs unbroken and at one colour from the first row to the
  // last; returns how many columns it looked at.
  static int InkedColumnsUnbroken(const QImage& image, const QRectF& span) {
    const int middleRow = static_cast<int>(span.center().y());
    int inkedColumns = 0;
    for (int x = static_cast<int>(span.left()); x < static_cast<int>(span.right()); ++x) {
      const QRgb ink = image.pixel(x, middleRow);
      // Only columns fully inked in the middle row: a glyph's smoothed side
      // is no seam.
      if (qGray(ink) < 180) continue;
      ++inkedColumns;
      // Art that runs on past the span (a frame's side) is followed only
      // as far as the span.
      const int first = std::max(0, static_cast<int>(span.top()) - 2);
      const int lastRow = std::min(image.height() - 1, static_cast<int>(span.bottom()) + 2);
      int top = middleRow, bottom = middleRow;
      while (top > first && qGray(image.pixel(x, top - 1)) > 20) --top;
      while (bottom < lastRow && qGray(image.pixel(x, bottom + 1)) > 20) ++bottom;
      EXPECT_GE(bottom - top + 1, 0.85 * span.height()) << "column " << x << " breaks between rows";
      for (int y = top + 2; y < bottom - 2; ++y) {
        if (image.pixel(x, y) != ink) {
          ADD_FAILURE() << "column " << x << ": a seam at row " << y << " (" << std::hex << image.pixel(x, y) << " in "
                        << ink << ")";
          break;
        }
      }
    }
    return inkedColumns;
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

// Every frame of the record pages stands inside its page apart from the
// others and shows all four edges: a pixel darker than the page at the
// middle of each edge, within its own rectangle.
TEST_F(DrawingTest, FramesShowEveryEdgeInsideTheirPageApart) {
  Open();
  for (const char* pageName : {"pageReleaseInfo", "pageTeamInfo"}) {
    auto* page = Find<QWidget>(pageName);
    const QImage image = Draw(page);
    const QList<QGroupBox*> frames = page->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
    ASSERT_GE(frames.size(), 3);
    for (qsizetype i = 0; i < frames.size(); ++i) {
      QGroupBox* frame = frames[i];
      SCOPED_TRACE(frame->title().toStdString());
      EXPECT_TRUE(page->rect().contains(frame->geometry()));
      for (qsizetype j = i + 1; j < frames.size(); ++j)
        EXPECT_FALSE(frame->geometry().intersects(frames[j]->geometry())) << frames[j]->title().toStdString();

      // Edges fall between device pixels at a fractional scale: each is
      // looked for within a pixel of where it belongs.
      const QRectF box = InImage(image, *frame, frame->rect());
      const int left = static_cast<int>(box.left()), right = static_cast<int>(box.right()) - 1;
      const int top = static_cast<int>(box.top()), bottom = static_cast<int>(box.bottom()) - 1;
      const int midY = static_cast<int>(box.center().y());
      // The top edge runs through the title's middle; it is looked for
      // beside the title, towards the right corner.
      const int topX = right - 6;
      const int titleBottom = top + static_cast<int>(frame->fontMetrics().height() * image.devicePixelRatio());
      auto darkAcross = [&](int fromX, int toX, int fromY, int toY) {
        for (int x = fromX; x <= toX; ++x)
          for (int y = fromY; y <= toY; ++y)
            if (qGray(image.pixel(x, y)) < 210) return true;
        return false;
      };
      EXPECT_TRUE(darkAcross(left - 1, left + 1, midY, midY)) << "left";
      EXPECT_TRUE(darkAcross(right - 1, right + 1, midY, midY)) << "right";
      EXPECT_TRUE(darkAcross(topX, topX, top, titleBottom)) << "top";
      EXPECT_TRUE(darkAcross(topX, topX, bottom - 1, bottom + 1)) << "bottom";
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
  EXPECT_GT(InkedColumnsUnbroken(image, span), 4);
}

// The About art's left double line, down its first fifteen rows, meets
// between rows as the previews' art does.
TEST_F(DrawingTest, LineArtJoinsBetweenRowsOnTheAboutPage) {
  Open();
  auto* about = Find<QTextEdit>("memAbout");
  const QImage image = Draw(Find<QWidget>("pageAbout"));
  QTextCursor cursor(about->document()->findBlockByNumber(1));
  const QRect start = about->cursorRect(cursor);
  cursor.movePosition(QTextCursor::Right);
  const int endX = about->cursorRect(cursor).left();
  const QRect last = about->cursorRect(QTextCursor(about->document()->findBlockByNumber(14)));
  const QRectF span =
      InImage(image, *about->viewport(), QRect(QPoint(start.left(), start.top()), QPoint(endX, last.bottom())));
  EXPECT_GT(InkedColumnsUnbroken(image, span), 1);
}

}  // namespace
}  // namespace varnock::test
