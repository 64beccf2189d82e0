// A preview box that holds bytes: rendered text is stored as bytes and shown
// decoded with the box's display code page, so an unedited box gives back
// exactly the bytes it was given.
#pragma once

#include <QMenu>
#include <QPlainTextEdit>
#include <functional>
#include <memory>
#include <string>

#include "platform/CodePage.h"
#include "platform/Text.h"
#include "png/PictureFont.h"
#include "render/TextExport.h"

namespace varnock {

class CellLineLayout;

class PreviewMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  PreviewMemo(const QString& name, QWidget* parent);

  // The box's text becomes every line followed by CR LF, the last included.
  void SetLines(const LineList& lines);
  // Shows the same bytes with another code page.
  void SetCodePage(CodePage page);
  CodePage DisplayCodePage() const { return page_; }
  // The text, edits included, encoded with the display code page, lines
  // ending in CR LF.
  std::string Bytes() const;

  // The first line shown at the top of the box.
  int TopLine() const;

  // The look the menu shows as chosen.
  void SetPictureLook(PictureLook look) { pictureLook_ = look; }

  // The box's context menu: the editing entries, "Save as PNG..." (emits
  // savePictureRequested), "Save as UTF-8 text..." and "Save as HTML..."
  // (saveTextRequested), "Show as picture" (showPictureRequested), the
  // "Picture font" choices (pictureLookChosen), then what the extension
  // adds. The caller owns the menu.
  std::unique_ptr<QMenu> MakeContextMenu(const QPoint& position);
  // Entries the window adds at the end of the menu.
  void SetMenuExtension(std::function<void(QMenu&)> extend) { menuExtension_ = std::move(extend); }

 signals:
  void savePictureRequested();
  void saveTextRequested(varnock::TextExport format);
  void showPictureRequested();
  void pictureLookChosen(varnock::PictureLook look);

 protected:
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ShowBytes(const std::string& bytes);

  // Rows one character cell apart, so that block and line art joins.
  CellLineLayout* lines_;
  CodePage page_ = CodePage::Cp866;
  PictureLook pictureLook_ = PictureLook::Vga;
  std::function<void(QMenu&)> menuExtension_;
};

}  // namespace varnock
