// A preview page: one byte-holding preview box filling the page, or in its
// place the picture of its text; below them a note that shows only
// while there is something to say about the text (a broken layout,
// characters lost to the code page) and the toggle between text and picture.
#pragma once

#include <QWidget>

#include "png/GreyPicture.h"

class QLabel;
class QStackedWidget;
class QToolButton;

namespace varnock {

class PictureView;
class PreviewMemo;

class PreviewPage : public QWidget {
  Q_OBJECT

 public:
  // Names follow the box: "memNFOPreview" gets the note "lbNFOPreviewNote",
  // the picture "imgNFOPreview" and the toggle "tbNFOPreviewPicture".
  PreviewPage(const QString& pageName, const QString& memoName, QWidget* parent);
  PreviewMemo* Memo() const { return memo_; }

  // An empty note hides the label, so the box has the page to itself.
  void SetNote(const QString& note);
  QString Note() const;

  // Shows `picture` in place of the box, scrolled to the box's top line
  // (`lineHeight` pixels a line), and gives it the keys. The box, its text,
  // undo steps and cursor stay as they are.
  void ShowPicture(const GreyPicture& picture, int lineHeight);
  // Back to the box, as it was.
  void ShowText();
  bool ShowingPicture() const;

 signals:
  // The user asked for the picture (the toggle or the box's menu); the
  // window draws it and calls ShowPicture.
  void pictureRequested();

 private:
  PreviewMemo* memo_;
  PictureView* picture_;
  QStackedWidget* stack_;
  QLabel* note_;
  QToolButton* toggle_;
};

}  // namespace varnock
