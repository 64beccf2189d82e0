// Saving a preview page as a picture.
#include "app/PreviewPicture.h"

#include "app/PreviewMemo.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Replacement.h"
#include "platform/Text.h"
#include "png/TextPicture.h"

namespace varnock {

void SavePreviewPicture(Dialogs& dialogs, const PreviewMemo& memo, const std::string& startFolder,
                        const PictureFont& font) {
  FileDialogRequest request;
  request.name = "SavePictureDlg";
  request.title = "Save as PNG";
  request.folder = startFolder;
  request.filter = kPictureFilter;
  request.defaultSuffix = "png";
  const std::optional<std::string> path = dialogs.ChooseSaveFile(request);
  if (!path) return;
  if (FileExists(*path)) {
    const std::string shortName = LastElement(*path);
    if (dialogs.ShowMessage("File " + EscapeControlCharacters(shortName) + " already exist. Overwrite?", "Warning",
                            MessageButtons::YesNo, MessageIcon::Warning) != MessageAnswer::Yes)
      return;
  }
  // Made in full before the file is touched, so a failure leaves it intact.
  const std::string picture = TextPicturePng(SplitLines(memo.Bytes()), memo.DisplayCodePage(), font);
  WriteFileAtomically(*path, picture);
}

}  // namespace varnock
