// The NFO and DIZ preview boxes.
#include "app/PreviewMemo.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>

#include "app/CellLineLayout.h"
#include "app/Looks.h"
#include "app/QtText.h"
#include "app/ViewMenus.h"
#include "session/WindowTexts.h"

namespace varnock {

PreviewMemo::PreviewMemo(const QString& name, QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(name);
  auto* document = new QTextDocument(this);
  lines_ = new CellLineLayout(document, devicePixelRatioF());
  document->setDocumentLayout(lines_);
  setDocument(document);
  // Rows one character cell apart, and glyphs drawn unsmoothed: a smoothed
  // full block leaves a partly inked pixel row at its top and bottom, a
  // faint seam between rows; unsmoothed, block and line art joins as in
  // the picture.
  QFont font = FixedFont();
  font.setStyleStrategy(QFont::NoAntialias);
  setFont(font);
  SetSilverOnBlack(*this);
  setFrameShape(QFrame::NoFrame);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Reachable by the mouse but skipped by Tab; the hint goes to the status
  // bar only.
  setFocusPolicy(Qt::ClickFocus);
  setStatusTip(QString::fromLatin1(kPreviewHint));
  setUndoRedoEnabled(true);
}

void PreviewMemo::SetLines(const LineList& lines) { ShowBytes(JoinLinesCrLf(lines)); }

void PreviewMemo::SetCodePage(CodePage page) {
  if (page == page_) {
    return;
  }
  const std::string bytes = Bytes();
  page_ = page;
  ShowBytes(bytes);
}

std::string PreviewMemo::Bytes() const { return ScreenBytes(*document(), page_); }

std::unique_ptr<QMenu> PreviewMemo::MakeContextMenu(const QPoint& position) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu(position));
  menu->addSeparator();
  QAction* savePicture = menu->addAction(QString::fromLatin1(kSavePngLabel));
  savePicture->setObjectName(QStringLiteral("actSaveAsPng"));
  connect(savePicture, &QAction::triggered, this, &PreviewMemo::savePictureRequested);
  AddExportEntries(*menu, [this](TextExport format) { emit saveTextRequested(format); });
  QAction* showPicture = menu->addAction(QString::fromLatin1(kShowPictureLabel));
  showPicture->setObjectName(QStringLiteral("actShowAsPicture"));
  // Checkable to say it is a toggle; the picture, once shown, takes the
  // box's place, and any key or click returns.
  showPicture->setCheckable(true);
  connect(showPicture, &QAction::triggered, this, &PreviewMemo::showPictureRequested);

  AddPictureFontMenu(*menu, pictureLook_, [this](PictureLook look) { emit pictureLookChosen(look); });
  if (menuExtension_) menuExtension_(*menu);
  return menu;
}

int PreviewMemo::TopLine() const { return firstVisibleBlock().blockNumber(); }

bool PreviewMemo::event(QEvent* event) {
  // The rows fill whole device pixels of the screen the box is on.
  if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)
    lines_->SetDevicePixelRatio(devicePixelRatioF());
  return QPlainTextEdit::event(event);
}

void PreviewMemo::contextMenuEvent(QContextMenuEvent* event) {
  MakeContextMenu(event->pos())->exec(event->globalPos());
}

void PreviewMemo::ShowBytes(const std::string& bytes) {
  // The shown text has a final empty line for the last CR LF; reading it
  // back turns that into the CR LF again.
  setPlainText(ScreenTextFromBytes(bytes, page_));
  moveCursor(QTextCursor::Start);
}

}  // namespace varnock
