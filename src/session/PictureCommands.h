// The picture commands both windows offer: "Save as PNG...", "Save as UTF-8
// text..." and "Save as HTML..." of a preview page, the chooser of "Open NFO
// to view..." and the viewed file's saving, and the state behind them: the
// look of the pictures, its font, and the page a viewed file is read in.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "output/Dialogs.h"
#include "platform/CodePage.h"
#include "png/GreyPicture.h"
#include "png/PictureFont.h"
#include "release/ReleaseInfo.h"
#include "render/TextExport.h"

namespace varnock {

inline constexpr const char* kPictureFilter = "PNG image (*.png);;All files (*)";

// Asks for a file name (dialog "SavePictureDlg", starting in `startFolder`),
// asks "File <name> already exist. Overwrite?" before replacing a file, and
// writes the picture of `bytes` (a page's text, edits included) in `page`,
// drawn with `font`. Cancelling either question writes nothing. Throws
// FileError when the file cannot be written and TextPictureError when the
// picture cannot be made; an existing file is then left as it was.
void SaveTextPicture(Dialogs& dialogs, const std::string& bytes, CodePage page, const std::string& startFolder,
                     const PictureFont& font);

// "Save as UTF-8 text..." / "Save as HTML...": asks for a file name (dialog
// "SaveTextDlg" / "SaveHtmlDlg", starting in `startFolder`, offering
// "<sourceName>.txt" / "<sourceName>.html" when a name is given), asks as
// SaveTextPicture does before replacing a file, and writes ExportText of
// `bytes` (a page's text, edits included) in `page`. The web page's title
// is `sourceName`, or without one the chosen file's name less its
// extension. Cancelling either question writes nothing. Throws FileError
// when the file cannot be written; an existing file is then left as it was.
void SaveTextExport(Dialogs& dialogs, TextExport format, const std::string& bytes, CodePage page,
                    const std::string& startFolder, const std::string& sourceName = {});

// The file "Open NFO to view..." shows in a window: its name and bytes,
// and the folder the next chooser opens at.
class ViewedFile {
 public:
  // The chooser (dialog "OpenViewNFO"), opening where the last file shown
  // was, else in `outputFolder`; nullopt when cancelled.
  std::optional<std::string> Choose(Dialogs& dialogs, const std::string& outputFolder) const;
  // Reads `path` and has `draw` show it. A file that cannot be read or
  // drawn leaves the file shown before as it was, and the error goes on.
  void Show(const std::string& path, const std::function<void()>& draw);
  // The picture of the file's bytes through `page`, one cell per byte.
  GreyPicture Picture(CodePage page, const PictureFont& font) const;
  // SaveTextExport of the file's bytes through `page`, starting in its
  // folder and offering its name.
  void SaveAs(Dialogs& dialogs, TextExport format, CodePage page) const;
  // "<path> (CP437): any key or a click returns".
  std::string Line(CodePage page) const;

 private:
  std::string path_;
  std::string bytes_;
  std::string folder_;
};

// A preview page's text as its picture, and the height of one of its rows.
struct PagePicture {
  GreyPicture picture;
  int rowHeight;
};

// How one window draws pictures, kept for its session: the look the user
// chose, its font (chosen when first needed; why a font is missing is said
// once), and the "View NFO files as" a viewed file is shown in.
class PictureState {
 public:
  explicit PictureState(Dialogs& dialogs, std::string screenFontPath);

  PictureLook Look() const { return look_; }
  // The font is chosen again when next needed; a window draws the pictures
  // it shows again.
  void SetLook(PictureLook look);
  void SetScreenFontPath(std::string path);
  // The font of the look. Where its file is missing, a built-in one, and the
  // reason said in an "Information" box the first time.
  const PictureFont& Font();

  // The "View NFO files as" choice, and until one is made the DOS page of the
  // options.
  CodePage ViewCodePage(DosPage dosPage) const {
    return viewCodePage_.value_or(NotesCodePage(CharsetFromItem(1, dosPage)));
  }
  void SetViewCodePage(CodePage page) { viewCodePage_ = page; }

  // "Save as PNG..." of a page's bytes, shown in `page`.
  void SavePicture(const std::string& bytes, CodePage page, const std::string& startFolder);
  // A page's bytes as the picture the page shows.
  PagePicture PagePictureOf(const std::string& bytes, CodePage page);
  // The viewed file in the current look and view page. Its row height is
  // kept, so that a view drawn again in another look keeps its top row.
  GreyPicture ViewPicture(const ViewedFile& file, DosPage dosPage);
  // The row of the picture last drawn at a pixel, and back.
  int ViewRowAt(int pixelTop) const { return pixelTop / viewRowHeight_; }
  int ViewPixelTop(int row) const { return row * viewRowHeight_; }

 private:
  Dialogs& dialogs_;
  std::string screenFontPath_;
  PictureLook look_ = PictureLook::Vga;
  std::optional<PictureFont> font_;
  bool noteShown_ = false;
  std::optional<CodePage> viewCodePage_;
  int viewRowHeight_ = 16;
};

}  // namespace varnock
