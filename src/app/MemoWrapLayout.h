// Lays out a wrapping memo's lines by the one wrap rule the renderer uses,
// so the lines on screen are the lines that land in the NFO.
#pragma once

#include <QPlainTextDocumentLayout>
#include <vector>

class QTextBlock;

namespace varnock {

class MemoWrapLayout : public QPlainTextDocumentLayout {
  Q_OBJECT

 public:
  explicit MemoWrapLayout(QTextDocument* document);

  // Qt lays a block out by its own line breaking whenever it likes; every
  // look at a block's box goes through here and puts the rule's lines back.
  QRectF blockBoundingRect(const QTextBlock& block) const override;

  // Where the rule cuts a block's text, as lengths in UTF-16 units.
  static std::vector<int> Pieces(const QString& text);

 private:
  bool LaidOutByRule(const QTextBlock& block, const std::vector<int>& pieces) const;
  void LayOut(const QTextBlock& block, const std::vector<int>& pieces) const;
};

}  // namespace varnock
