// The memo layout that follows the renderer's wrap rule.
#include "app/MemoWrapLayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "app/QtText.h"
#include "render/Render.h"

namespace varnock {

MemoWrapLayout::MemoWrapLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

// Turns the renderer's byte lengths into UTF-16 lengths. ToBytes gives one byte per character, so
// a piece of n bytes spans n characters, and a surrogate pair counts as two units. For example, if
// the rule cuts "a😀b" after two bytes, the pieces are 3 and 1.
std::vector<int> MemoWrapLayout::Pieces(const QString& text) {
  // One byte per character: a surrogate pair is one character of two units.
  const std::vector<size_t> bytePieces = WrapPieces(ToBytes(text));
  std::vector<int> pieces;
  pieces.reserve(bytePieces.size());
  qsizetype at = 0;
  for (const size_t bytes : bytePieces) {
    const qsizetype start = at;
    // The check on `at` ends a piece at the text's end, so the pieces never reach past the block.
    for (size_t i = 0; i < bytes && at < text.size(); ++i)
      at += (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) ? 2 : 1;
    pieces.push_back(static_cast<int>(at - start));
  }
  return pieces;
}

bool MemoWrapLayout::LaidOutByRule(const QTextBlock& block, const std::vector<int>& pieces) const {
  const QTextLayout* layout = block.layout();
  // A different line count, or any line whose start or length differs from its piece, means Qt
  // laid the block out by its own breaking.
  if (layout->lineCount() != static_cast<int>(pieces.size())) return false;
  int start = 0;
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    if (line.textStart() != start || line.textLength() != pieces[static_cast<size_t>(i)]) return false;
    start += pieces[static_cast<size_t>(i)];
  }
  return true;
}

void MemoWrapLayout::LayOut(const QTextBlock& block, const std::vector<int>& pieces) const {
  QTextLayout* layout = block.layout();
  QTextOption option = document()->defaultTextOption();
  // Any position may end a line: the rule, not Qt's line breaking, decides.
  option.setWrapMode(QTextOption::WrapAnywhere);
  layout->setTextOption(option);
  const qreal margin = document()->documentMargin();
  qreal height = 0;
  layout->beginLayout();
  for (const int piece : pieces) {
    QTextLine line = layout->createLine();
    if (!line.isValid()) break;
    line.setLeadingIncluded(true);
    // Each line is fixed to exactly its piece's length, and the lines stack down from the document
    // margin by their own heights.
    line.setNumColumns(piece);
    line.setPosition(QPointF(margin, height));
    height += line.height();
  }
  layout->endLayout();
  QTextBlock(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
}

QRectF MemoWrapLayout::blockBoundingRect(const QTextBlock& block) const {
  if (block.isValid()) {
    const std::vector<int> pieces = Pieces(block.text());
    if (!LaidOutByRule(block, pieces)) {
      const int linesBefore = block.lineCount();
      LayOut(block, pieces);
      // Only a change in line count changes the document's height, so only then is the new size
      // emitted. The const_cast is needed because this override is const.
      if (block.lineCount() != linesBefore) {
        auto* self = const_cast<MemoWrapLayout*>(this);
        emit self->documentSizeChanged(documentSize());
      }
    }
  }
  // The base class computes the box from the lines now in place.
  return QPlainTextDocumentLayout::blockBoundingRect(block);
}

}  // namespace varnock
