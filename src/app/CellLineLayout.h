// Lays a plain-text box's lines out one font cell apart, so that block and
// line-drawing characters of neighbouring rows meet as they do in a text
// mode screen, instead of leaving the font's line gap between them.
#pragma once

#include <QFont>
#include <QPlainTextDocumentLayout>

namespace varnock {

class CellLineLayout : public QPlainTextDocumentLayout {
  Q_OBJECT

 public:
  // `devicePixelRatio` is the box's: the glyphs fill whole device pixels.
  CellLineLayout(QTextDocument* document, qreal devicePixelRatio);

  // The height, in logical pixels, of one row of `font`'s character cell as
  // drawn at `devicePixelRatio`: the height its full block fills, so that
  // blocks and double lines in neighbouring rows meet.
  static qreal CellHeight(const QFont& font, qreal devicePixelRatio);
  // The row height of the document's font now.
  qreal Cell() const;
  // The box moved to a screen of another ratio: every block is laid out anew.
  void SetDevicePixelRatio(qreal devicePixelRatio);

  // Qt places a block's lines its own font height apart whenever it lays
  // the block out; every look at a block's box goes through here, which
  // puts them one cell apart and gives the block that many cells.
  QRectF blockBoundingRect(const QTextBlock& block) const override;

 private:
  qreal devicePixelRatio_;
  mutable QFont cellFont_;
  mutable qreal cell_ = 0;
};

}  // namespace varnock
