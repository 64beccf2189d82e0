// Saving a preview page as a picture.
#include "app/PreviewPicture.h"

#include "app/PreviewMemo.h"

namespace varnock {

void SavePreviewPicture(Dialogs& dialogs, const PreviewMemo& memo, const std::string& startFolder,
                        const PictureFont& font) {
  SaveTextPicture(dialogs, memo.Bytes(), memo.DisplayCodePage(), startFolder, font);
}

}  // namespace varnock
