// "Save as PNG..." of the preview pages: the box's text, edits included, as
// the picture that varnock-cli render --png draws.
#pragma once

#include <string>

#include "output/Dialogs.h"
#include "png/PictureFont.h"
#include "session/PictureCommands.h"

namespace varnock {

class PreviewMemo;

// SaveTextPicture of `memo`'s bytes in its display code page.
void SavePreviewPicture(Dialogs& dialogs, const PreviewMemo& memo, const std::string& startFolder,
                        const PictureFont& font);

}  // namespace varnock
