// "Save as PNG..." of the preview pages: the box's text, edits included, as
// the picture that varnock-cli render --png draws.
#pragma once

#include <string>

#include "output/Dialogs.h"
#include "png/PictureFont.h"

namespace varnock {

class PreviewMemo;

inline constexpr const char* kPictureFilter = "PNG image (*.png);;All files (*)";

// Asks for a file name (dialog "SavePictureDlg", starting in `startFolder`),
// asks "File <name> already exist. Overwrite?" before replacing a file, and
// writes the picture of `memo`'s bytes in its display code page, drawn with
// `font`. Cancelling either question writes nothing. Throws FileError when the file cannot be
// written and TextPictureError when the picture cannot be made; an existing
// file is then left as it was.
void SavePreviewPicture(Dialogs& dialogs, const PreviewMemo& memo, const std::string& startFolder,
                        const PictureFont& font);

}  // namespace varnock
