// The main window's record and pages: the boxes read into the record and
// set from it through the shared field table, the notifications of the
// boxes that raise a handler, and which page shows.
#include <algorithm>

#include "release/ReleaseFields.h"
#include "win32app/AboutPage.h"
#include "win32app/PreviewPage.h"
#include "win32app/ReleaseInfoPage.h"
#include "win32app/TeamInfoPage.h"
#include "win32app/TfmMain.h"

namespace varnock::win32 {
namespace {

SYSTEMTIME SystemTimeOf(const Date& date) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(date.year);
  time.wMonth = static_cast<WORD>(date.month);
  time.wDay = static_cast<WORD>(date.day);
  return time;
}

// The entry a combo box's list has picked; the box shows it only after the
// notification, and the record reads it now.
void ShowPickedEntry(HWND combo) {
  const auto picked = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (picked == CB_ERR) return;
  const auto length = std::max<LRESULT>(SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(picked), 0), 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(picked), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  SetWindowTextW(combo, text.c_str());
}

}  // namespace

void TfmMain::ControlCommand(int id, int code, HWND control) {
  switch (id) {
    case kReleaseType:
      if (code != CBN_SELCHANGE) return;
      ShowPickedEntry(control);
      Guard([this] { cbReleaseTypeSelect(); });
      return;
    case kAppName:
      // The box tells of every change, the program's own included.
      if (code == EN_CHANGE && !applyingRecord_) Guard([this] { edAppNameChange(); });
      return;
    case kFileName:
    case kFileNameType:
      if (code == EN_CHANGE) LowerFileName(control);
      return;
    case kInsteadSpace:
      // Leaving the window for another window or a dialog has not left the
      // box.
      if (code == EN_KILLFOCUS && GetFocus() != nullptr && IsChild(window_, GetFocus()))
        Guard([this] { edInsteadSpaceExit(); });
      return;
    case kLowerCase:
      if (code == BN_CLICKED) Guard([this] { chkLowerCaseClick(); });
      return;
    case kCharsetWindows:
    case kCharsetDos:
      if (code != BN_CLICKED) return;
      teamPage_->FollowCharset();
      FollowPreviewCodePage();
      return;
    case kDosPage:
      if (code == CBN_SELCHANGE) FollowPreviewCodePage();
      return;
    case kFileViewClose: CloseFileView(); return;
    case kNfoToggle:
    case kDizToggle:
      if (code == BN_CLICKED) PictureToggleClicked(id == kNfoToggle ? *nfoPage_ : *dizPage_);
      return;
    default: return;
  }
}

void TfmMain::PictureToggleClicked(PreviewPage& page) {
  if (page.ShowingPicture()) {
    page.ShowText();
    return;
  }
  // The toggle shows the picture only once it is drawn.
  SendMessageW(page.Toggle(), BM_SETCHECK, BST_UNCHECKED, 0);
  Guard([this, &page] { ShowPagePicture(page); });
}

void TfmMain::LowerFileName(HWND edit) {
  // The same small letters as the names the core makes.
  if (!fileNameLower_ || lowering_) return;
  const std::string text = ControlText(edit);
  const std::string lowered = FoldLetterCase(text);
  if (lowered == text) return;
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  lowering_ = true;
  SetControlText(edit, lowered);
  lowering_ = false;
  SendMessageW(edit, EM_SETSEL, start, end);
}

TReleaseInfo TfmMain::Record() const {
  TReleaseInfo record;
  for (const ReleaseField& field : kReleaseFields) {
    HWND control = Control(field.name);
    if (control == nullptr) continue;
    if (field.kind == FieldKind::Date) {
      SYSTEMTIME shown{};
      if (SendMessageW(control, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)) == GDT_VALID)
        record.dtReleaseDate = Date{shown.wYear, shown.wMonth, shown.wDay};
    } else {
      record.*field.text = ControlText(control);
    }
  }
  return record;
}

void TfmMain::ApplyRecord(const TReleaseInfo& record) {
  applyingRecord_ = true;
  for (const ReleaseField& field : kReleaseFields) {
    HWND control = Control(field.name);
    if (control == nullptr) continue;
    if (field.kind == FieldKind::Date) {
      const Date date = IsValidDate(record.dtReleaseDate) ? record.dtReleaseDate : session_->TodayDate();
      SYSTEMTIME time = SystemTimeOf(date);
      SendMessageW(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    } else {
      SetControlText(control, record.*field.text);
      SelectListedText(control, record.*field.text);
      // A box filled in shows its text from the start.
      if (field.kind == FieldKind::Line) SendMessageW(control, EM_SETSEL, 0, 0);
    }
  }
  applyingRecord_ = false;
}

CodePage TfmMain::PreviewCodePage() const { return PreviewCodePageOf(teamPage_->Options()); }

void TfmMain::FollowPreviewCodePage() {
  // The same bytes through the page now chosen, as a Preview would show
  // them: nothing is rendered again, so edits made in the previews stay; a
  // picture shown is stale and gives way to the text, as on new text.
  nfoPage_->SetCodePage(PreviewCodePage());
  dizPage_->SetCodePage(PreviewCodePage());
}

HWND TfmMain::Control(std::string_view name) const { return controls_.Named(name); }

Page TfmMain::ActivePage() const {
  const auto index = static_cast<int>(SendMessageW(pageControl_, TCM_GETCURSEL, 0, 0));
  return index >= 0 && index < kPageCount ? static_cast<Page>(index) : Page::ReleaseInfo;
}

void TfmMain::ShowPage(Page page) {
  if (page == Page::About) aboutPage_->Fill();
  const auto shown = static_cast<size_t>(page);
  SendMessageW(pageControl_, TCM_SETCURSEL, shown, 0);
  for (size_t i = 0; i < pages_.size(); ++i) ShowWindow(pages_[i], i == shown ? SW_SHOW : SW_HIDE);
  // The focus does not stay in a box that is no longer shown: it goes to
  // the first box of the page, or to the window, which hands the preview
  // keys on.
  HWND focus = GetFocus();
  if (focus != nullptr && IsChild(window_, focus) && !IsWindowVisible(focus)) {
    HWND first = GetNextDlgTabItem(PageWindow(page), nullptr, FALSE);
    SetFocus(first != nullptr && IsWindowVisible(first) ? first : window_);
  }
}

HWND TfmMain::ScrollTarget() const {
  if (ShowingFileView()) return fileView_->Picture();
  switch (ActivePage()) {
    case Page::NfoPreview: return nfoPage_->ShowingPicture() ? nfoPage_->PictureWindow() : nfoPage_->Memo();
    case Page::DizPreview: return dizPage_->ShowingPicture() ? dizPage_->PictureWindow() : dizPage_->Memo();
    case Page::About: return aboutPage_->Memo();
    case Page::ReleaseInfo:
    case Page::TeamInfo: break;
  }
  return nullptr;
}

}  // namespace varnock::win32
