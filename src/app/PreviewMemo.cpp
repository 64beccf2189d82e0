// The NFO and DIZ preview boxes.
#include "app/PreviewMemo.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "app/Looks.h"
#include "app/QtText.h"

namespace varnock {

PreviewMemo::PreviewMemo(const QString& name, QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(name);
  setFont(FixedFont());
  SetSilverOnBlack(*this);
  setFrameShape(QFrame::NoFrame);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Reachable by the mouse but skipped by Tab; the hint goes to the status
  // bar only.
  setFocusPolicy(Qt::ClickFocus);
  setStatusTip(QStringLiteral("You may edit it manually"));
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
  QAction* savePicture = menu->addAction(QStringLiteral("Save as PNG..."));
  savePicture->setObjectName(QStringLiteral("actSaveAsPng"));
  connect(savePicture, &QAction::triggered, this, &PreviewMemo::savePictureRequested);
  return menu;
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
