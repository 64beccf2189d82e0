// The picture commands both windows offer: "Save as PNG..." of a preview
// page and the chooser of "Open NFO to view...".
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "output/Dialogs.h"
#include "platform/CodePage.h"
#include "png/GreyPicture.h"
#include "png/PictureFont.h"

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
  // "<path> (CP437): any key or a click returns".
  std::string Line(CodePage page) const;

 private:
  std::string path_;
  std::string bytes_;
  std::string folder_;
};

}  // namespace varnock
