// The picture commands both windows offer: "Save as PNG..." of a preview
// page and the chooser of "Open NFO to view...".
#pragma once

#include <optional>
#include <string>

#include "output/Dialogs.h"
#include "platform/CodePage.h"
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

// The chooser of "Open NFO to view..." (dialog "OpenViewNFO"), starting in
// `folder`; nullopt when cancelled.
std::optional<std::string> ChooseFileToView(Dialogs& dialogs, const std::string& folder);

// How a viewed file's page is named in the view's line.
const char* CodePageTitle(CodePage page);

}  // namespace varnock
