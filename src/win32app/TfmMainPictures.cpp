// The main window's pictures: a preview page shown as its picture, a file
// shown in place of the pages ("Open NFO to view..."), and the boxes' menus
// that offer them; the look and the view's code page live in the session's
// PictureState.
#include "win32app/AboutPage.h"
#include "win32app/PreviewPage.h"
#include "win32app/TeamInfoPage.h"
#include "win32app/TfmMain.h"

namespace varnock::win32 {

// Renders the page's own bytes through the page's display code page in the session's current look,
// then hands the picture and that look's row height to the page; both the menu toggle and a change
// of look come here.
void TfmMain::ShowPagePicture(PreviewPage& page) {
  const PagePicture shown = pictures_.PagePictureOf(page.Bytes(), page.DisplayCodePage());
  page.ShowPicture(shown.picture, shown.rowHeight);
}

void TfmMain::SetPictureLook(PictureLook look) {
  // The top row is read before the look changes: the new look may draw rows at another height, so
  // reading afterwards would map the same pixel offset to a different row.
  const int topRow = pictures_.ViewRowAt(fileView_->Top());
  pictures_.SetLook(look);
  // Only previews already showing a picture are drawn again; one showing text keeps its text.
  for (PreviewPage* page : {nfoPage_.get(), dizPage_.get()})
    if (page->ShowingPicture()) ShowPagePicture(*page);
  if (ShowingFileView()) DrawFileView(topRow);
}

void TfmMain::OpenNfoToView() {
  const std::optional<std::string> path = viewed_.Choose(dialogs_, session_->OutputFolder());
  // A cancelled choice gives no path, and the window stays as it was.
  if (path) ViewFile(*path);
}

void TfmMain::ViewFile(const std::string& path) {
  // A file that fails leaves the window as it was.
  viewed_.Show(path, [this] { DrawFileView(0); });
  // Tested before Open, so the tab control and pages are hidden only when going from the pages to
  // the view; a second file opened over the first finds them hidden already.
  if (!ShowingFileView()) {
    ShowWindow(pageControl_, SW_HIDE);
    for (HWND page : pages_) ShowWindow(page, SW_HIDE);
  }
  fileView_->Open(window_);
}

void TfmMain::DrawFileView(int topRow) {
  GreyPicture picture = pictures_.ViewPicture(viewed_, teamPage_->DosPage());
  // The top row becomes a pixel offset through the current look, so Draw can scroll to it.
  fileView_->Draw(std::move(picture), pictures_.ViewPixelTop(topRow), viewed_.Line(ViewCodePage()));
}

void TfmMain::CloseFileView() {
  // With no view shown, neither the pages nor the focus are touched.
  if (!ShowingFileView()) return;
  HWND focusBefore = fileView_->Close();
  ShowWindow(pageControl_, SW_SHOW);
  // Shows again only the active page, which ViewFile hid together with the others.
  ShowPage(ActivePage());
  // The window that had the focus may since have been destroyed or hidden, so it gets the focus
  // back only if it still exists and is visible.
  if (focusBefore != nullptr && IsWindow(focusBefore) && IsWindowVisible(focusBefore)) SetFocus(focusBefore);
}

CodePage TfmMain::ViewCodePage() const { return pictures_.ViewCodePage(teamPage_->DosPage()); }

void TfmMain::SetViewCodePage(CodePage page) {
  pictures_.SetViewCodePage(page);
  // Redrawn at the row now at the top, so the reader keeps their place; with no view shown the
  // page is only stored, and the next DrawFileView uses it.
  if (ShowingFileView()) DrawFileView(pictures_.ViewRowAt(fileView_->Top()));
}

PreviewPage* TfmMain::PageOf(HWND box) const {
  for (PreviewPage* page : {nfoPage_.get(), dizPage_.get()})
    if (box == page->Memo() || box == page->PictureWindow()) return page;
  return nullptr;
}

std::optional<MenuBox> TfmMain::MenuBoxOf(HWND box) const {
  if (const PreviewPage* page = PageOf(box))
    return box == page->Memo() ? MenuBox::PreviewText : MenuBox::PreviewPicture;
  if (box == aboutPage_->Memo()) return MenuBox::AboutText;
  if (box == fileView_->Picture()) return MenuBox::FileView;
  return std::nullopt;
}

// `choose`, when given, picks the command in place of the popup menu; the result is the chosen id,
// or 0 for a box with no menu or a dismissed menu.
int TfmMain::BoxMenu(HWND box, POINT at, const std::function<int(HMENU)>& choose) {
  const std::optional<MenuBox> kind = MenuBoxOf(box);
  if (!kind) return 0;
  BoxMenuState state{*kind};
  if (*kind == MenuBox::PreviewText || *kind == MenuBox::AboutText) {
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // An empty selection has equal ends: a caret at 5 gives 5 and 5, so nothing counts as
    // selected.
    state.selected = start != end;
    state.canUndo = SendMessageW(box, EM_CANUNDO, 0, 0) != 0;
    state.canPaste = IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
  }
  if (const PreviewPage* page = PageOf(box)) state.showingPicture = page->ShowingPicture();
  state.look = pictures_.Look();
  state.viewPage = ViewCodePage();

  HMENU menu = MakeBoxMenu(state);
  const int chosen =
      choose ? choose(menu)
             : static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
  DestroyMenu(menu);
  // The menu is destroyed before its command runs, and the command runs inside Guard.
  if (chosen != 0) Guard([this, box, chosen] { MenuCommand(box, chosen); });
  return chosen;
}

void TfmMain::MenuCommand(HWND box, int id) {
  PreviewPage* page = PageOf(box);
  // Each range maps an id onto its table by subtracting the range's first id: kMenuLookVga + 1
  // picks the second entry of kPictureFontChoices, so ids and table entries must run in the same
  // order.
  if (id >= kMenuLookVga && id <= kMenuLookModern) {
    SetPictureLook(kPictureFontChoices[static_cast<size_t>(id - kMenuLookVga)].value);
    return;
  }
  if (id >= kMenuPage437 && id <= kMenuPage1251) {
    SetViewCodePage(kCodePageChoices[static_cast<size_t>(id - kMenuPage437)].value);
    return;
  }
  if (id >= kMenuSaveUtf8 && id <= kMenuSaveHtml) {
    const TextExport format = kExportEntries[static_cast<size_t>(id - kMenuSaveUtf8)].value;
    // A preview saves its bytes, the file view saves the viewed file, and any other box does
    // nothing.
    if (page != nullptr)
      SaveTextExport(dialogs_, format, page->Bytes(), page->DisplayCodePage(), session_->OutputFolder());
    else if (box == fileView_->Picture())
      viewed_.SaveAs(dialogs_, format, ViewCodePage());
    return;
  }
  switch (id) {
    case kMenuUndo: SendMessageW(box, EM_UNDO, 0, 0); break;
    case kMenuCut: SendMessageW(box, WM_CUT, 0, 0); break;
    case kMenuCopy: SendMessageW(box, WM_COPY, 0, 0); break;
    case kMenuPaste: SendMessageW(box, WM_PASTE, 0, 0); break;
    case kMenuDelete: SendMessageW(box, WM_CLEAR, 0, 0); break;
    case kMenuSelectAll: SendMessageW(box, EM_SETSEL, 0, -1); break;
    case kMenuSavePng:
      if (page != nullptr) pictures_.SavePicture(page->Bytes(), page->DisplayCodePage(), session_->OutputFolder());
      break;
    case kMenuShowPicture:
      if (page == nullptr) break;
      if (page->ShowingPicture())
        page->ShowText();
      else
        ShowPagePicture(*page);
      break;
    case kMenuOpenView: OpenNfoToView(); break;
    default: break;
  }
}

}  // namespace varnock::win32
