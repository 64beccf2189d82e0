// Saving a page as a picture, and choosing a file to view.
#include "session/PictureCommands.h"

#include <algorithm>
#include <utility>

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Replacement.h"
#include "platform/Text.h"
#include "png/TextPicture.h"

namespace varnock {

namespace {

// Asks for the file `request` describes and, when one of that name exists,
// whether to replace it; then writes what `make` gives for the chosen path.
void SaveChosenFile(Dialogs& dialogs, const FileDialogRequest& request,
                    const std::function<std::string(const std::string& path)>& make) {
  // nullopt is a cancelled chooser; nothing is asked or written then.
  const std::optional<std::string> path = dialogs.ChooseSaveFile(request);
  if (!path) return;
  if (FileExists(*path)) {
    const std::string shortName = LastElement(*path);
    // Only an explicit Yes goes on; any other answer returns with the file untouched. The name is
    // escaped so that control characters in it show as text in the box.
    if (dialogs.ShowMessage("File " + EscapeControlCharacters(shortName) + " already exist. Overwrite?", "Warning",
                            MessageButtons::YesNo, MessageIcon::Warning) != MessageAnswer::Yes)
      return;
  }
  // Made in full before the file is touched, so a failure leaves it intact.
  const std::string bytes = make(*path);
  WriteFileAtomically(*path, bytes);
}

// "notes.nfo.html" names the page "notes.nfo".
std::string NameLessExtension(const std::string& path) {
  std::string name = LastElement(path);
  // dot > 0 keeps a name whose only dot is its first character whole: ".nfo" stays ".nfo" instead
  // of becoming empty, while "a.b.c" gives "a.b".
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

void SaveTextPicture(Dialogs& dialogs, const std::string& bytes, CodePage page, const std::string& startFolder,
                     const PictureFont& font) {
  FileDialogRequest request;
  request.name = "SavePictureDlg";
  request.title = "Save as PNG";
  request.folder = startFolder;
  request.filter = kPictureFilter;
  request.defaultSuffix = "png";
  // The chosen path is ignored; the picture is drawn from SplitLines of the bytes, where a viewed
  // file's picture uses TextFileLines.
  SaveChosenFile(dialogs, request, [&](const std::string&) { return TextPicturePng(SplitLines(bytes), page, font); });
}

void SaveTextExport(Dialogs& dialogs, TextExport format, const std::string& bytes, CodePage page,
                    const std::string& startFolder, const std::string& sourceName) {
  const bool html = format == TextExport::Html;
  FileDialogRequest request;
  request.name = html ? "SaveHtmlDlg" : "SaveTextDlg";
  request.title = html ? "Save as HTML" : "Save as UTF-8 text";
  request.folder = startFolder;
  request.filter = html ? "HTML page (*.html *.htm);;All files (*)" : "UTF-8 text (*.txt);;All files (*)";
  request.defaultSuffix = ExportSuffix(format);
  // With sourceName "notes.nfo" and HTML the offered name is "notes.nfo.html".
  if (!sourceName.empty()) request.fileName = sourceName + "." + ExportSuffix(format);
  SaveChosenFile(dialogs, request, [&](const std::string& path) {
    // The title is worked out from the path the user actually chose, so it follows a renamed file.
    return ExportText(format, bytes, page, sourceName.empty() ? NameLessExtension(path) : sourceName);
  });
}

std::optional<std::string> ViewedFile::Choose(Dialogs& dialogs, const std::string& outputFolder) const {
  FileDialogRequest request;
  request.name = "OpenViewNFO";
  request.title = "Open NFO to view";
  // folder_ stays empty until a Show has succeeded, so the first chooser opens in outputFolder.
  request.folder = folder_.empty() ? outputFolder : folder_;
  request.filter = "NFO files (*.nfo *.diz *.asc *.txt);;All files (*)";
  return dialogs.ChooseOpenFile(request);
}

void ViewedFile::Show(const std::string& path, const std::function<void()>& draw) {
  // Read and drawn before anything else changes.
  std::string bytes = ReadWholeFile(path);
  // The new bytes and path go in place before draw runs; the old ones stay in the locals for the
  // rollback below.
  std::swap(bytes_, bytes);
  std::string previousPath = std::exchange(path_, path);
  try {
    draw();
  } catch (...) {
    bytes_ = std::move(bytes);
    path_ = std::move(previousPath);
    throw;
  }
  // Set only after draw returned, so a failed show leaves the chooser's folder where it was.
  folder_ = FolderOf(FullPathOf(path));
}

GreyPicture ViewedFile::Picture(CodePage page, const PictureFont& font) const {
  return TextPictureImage(TextFileLines(bytes_), page, font);
}

PictureState::PictureState(Dialogs& dialogs, std::string screenFontPath)
    : dialogs_(dialogs), screenFontPath_(std::move(screenFontPath)) {}

void PictureState::SetLook(PictureLook look) {
  look_ = look;
  // Dropping the cached font makes the next Font() call choose it again for the new look.
  font_.reset();
}

void PictureState::SetScreenFontPath(std::string path) {
  screenFontPath_ = std::move(path);
  font_.reset();
}

const PictureFont& PictureState::Font() {
  // The font is chosen once and cached until SetLook or SetScreenFontPath clears it.
  if (!font_) {
    std::string note;
    font_ = ChoosePictureFont(look_, screenFontPath_, note);
    // noteShown_ is never cleared, so at most one note is shown for this state, even across later
    // looks or font paths.
    if (!note.empty() && !noteShown_) {
      noteShown_ = true;
      dialogs_.ShowMessage(note + ".", "Information", MessageButtons::Ok, MessageIcon::Information);
    }
  }
  return *font_;
}

void PictureState::SavePicture(const std::string& bytes, CodePage page, const std::string& startFolder) {
  SaveTextPicture(dialogs_, bytes, page, startFolder, Font());
}

PagePicture PictureState::PagePictureOf(const std::string& bytes, CodePage page) {
  const PictureFont& font = Font();
  // The row height is held at 1 or more so that a font with a zero-height cell still gives a
  // usable row.
  return {TextPictureImage(SplitLines(bytes), page, font), std::max(1, PictureCell(font).height)};
}

GreyPicture PictureState::ViewPicture(const ViewedFile& file, DosPage dosPage) {
  const PictureFont& font = Font();
  GreyPicture picture = file.Picture(ViewCodePage(dosPage), font);
  // Rows are never empty: a row height of 0 would leave no row to keep.
  viewRowHeight_ = std::max(1, PictureCell(font).height);
  return picture;
}

void ViewedFile::SaveAs(Dialogs& dialogs, TextExport format, CodePage page) const {
  SaveTextExport(dialogs, format, bytes_, page, folder_, LastElement(path_));
}

std::string ViewedFile::Line(CodePage page) const {
  // Any page other than CP437 and CP866 is named Windows-1251.
  const char* name = page == CodePage::Cp437 ? "CP437" : page == CodePage::Cp866 ? "CP866" : "Windows-1251";
  // The path is escaped so control characters in a file name cannot disturb the status line.
  return EscapeControlCharacters(path_) + " (" + name + "): any key or a click returns";
}

}  // namespace varnock
