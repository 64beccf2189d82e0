// The main window: its frame, start-up, close and the handlers that tie the
// controls to the session.
#include "win32app/TfmMain.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>

#include "output/ErrorReport.h"
#include "platform/Win32Text.h"
#include "png/FontFiles.h"
#include "png/TextPicture.h"
#include "release/ReleaseFields.h"
#include "session/OsVersion.h"
#include "session/PictureCommands.h"
#include "win32app/AboutPage.h"
#include "win32app/Behaviours.h"
#include "win32app/ControlIds.h"
#include "win32app/PreviewPage.h"
#include "win32app/ReleaseInfoPage.h"
#include "win32app/Resources.h"
#include "win32app/TeamInfoPage.h"

namespace varnock::win32 {
namespace {

constexpr const wchar_t* kMainClass = L"VarnockMain";
constexpr const wchar_t* kPageClass = L"VarnockPage";
constexpr const wchar_t* kCaption = L"Varnock v1.23";
constexpr const wchar_t* kEditHint = L"You may edit it manually";
constexpr int kToolTipMilliseconds = 5000;

struct ToolButton {
  ToolCommand command;
  int image;  // -1 for a separator
  const wchar_t* caption;
  const wchar_t* hint;
};

constexpr ToolButton kSeparator{ToolCommand{}, -1, nullptr, nullptr};

constexpr std::array<ToolButton, 12> kToolButtons{{
    {ToolCommand::OpenProject, 0, L"Open Project", L"Open project"},
    {ToolCommand::SaveProject, 5, L"Save Project", L"Save project"},
    kSeparator,
    {ToolCommand::LoadNfo, 2, L"1. Load NFO", L"Load NFO template"},
    {ToolCommand::LoadDiz, 3, L"2. Load DIZ", L"Load DIZ template"},
    {ToolCommand::PreviewNfo, 4, L"3. Preview", L"Make NFO & DIZ preview"},
    {ToolCommand::Save, 1, L"4. Save", L"Save NFO & DIZ"},
    {ToolCommand::Pack, 6, L"5. Pack it!", L"Create ZIP archive"},
    kSeparator,
    {ToolCommand::Exit, 7, L"Exit", L"Exit"},
    kSeparator,
    {ToolCommand::About, 8, L"About", L"About"},
}};

const wchar_t* const kPageCaptions[TfmMain::kPageCount] = {L"Release Information", L"Team Info && Options",
                                                           L"NFO Preview", L"DIZ Preview", L"About"};

const wchar_t* ToolHint(int id) {
  const std::optional<ToolCommand> command = ToolCommandOf(id);
  if (!command) return nullptr;
  for (const ToolButton& button : kToolButtons)
    if (button.image >= 0 && button.command == *command) return button.hint;
  return nullptr;
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* main = reinterpret_cast<TfmMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (main != nullptr && main->Handle() == window) return main->Handle(message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

// A page passes what its controls say on to the window.
LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // A multi-line box posts this to its parent for Esc once the loop's
    // dialog keys have reached it; the system would destroy the page and
    // every box on it, typed work and all. A page lives as long as the
    // window.
    case WM_CLOSE: return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: return SendMessageW(GetAncestor(window, GA_ROOT), message, wParam, lParam);
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

HIMAGELIST LoadImages(int resource, int size) {
  HBITMAP strip = static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32, 9, 0);
  if (strip != nullptr) {
    ImageList_Add(list, strip, nullptr);
    DeleteObject(strip);
  }
  return list;
}

SYSTEMTIME SystemTimeOf(const Date& date) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(date.year);
  time.wMonth = static_cast<WORD>(date.month);
  time.wDay = static_cast<WORD>(date.day);
  return time;
}

}  // namespace

void TfmMain::RegisterClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_TAB_CLASSES |
                                                     ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(kMainClass, MainProc, nullptr, LoadIconW(instance, L"MAINICON"),
                      static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                    GetSystemMetrics(SM_CYSMICON), 0)));
  RegisterWindowClass(kPageClass, PageProc);
  RegisterPictureClass();
}

TfmMain::TfmMain(std::string exeFolder, std::string settingsPath, Dialogs& dialogs, PackProgressMaker packProgress)
    : dialogs_(dialogs),
      packProgress_(std::move(packProgress)),
      session_(
          std::make_unique<ReleaseSession>(SessionPlace{std::move(exeFolder), std::move(settingsPath)}, dialogs_)) {
  RegisterClasses();
  BuildWindow();
  FormCreate();
}

TfmMain::~TfmMain() {
  if (window_ != nullptr && IsWindow(window_)) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (normalImages_ != nullptr) ImageList_Destroy(normalImages_);
  if (hotImages_ != nullptr) ImageList_Destroy(hotImages_);
}

void TfmMain::BuildWindow() {
  // Fixed single border: minimise and close, never maximise or resize.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kMainClass, kCaption, style, 0, 0, kOuterWidth, kOuterHeight, nullptr,
                            nullptr, GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) throw std::runtime_error("The main window could not be made: " + Win32Reason(GetLastError()));
  scale_ = Scale(WindowDpi(window_));
  fonts_.Make(scale_);

  MakeToolBar();
  // Pages first, so that they lie above the tab control they stand in.
  HINSTANCE instance = GetModuleHandleW(nullptr);
  for (HWND& page : pages_)
    page = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 10, 10, window_,
                           nullptr, instance, nullptr);
  pageControl_ = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 10, 10, window_,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(kPageControl)), instance, nullptr);
  SetWindowPos(pageControl_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (int i = 0; i < kPageCount; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(kPageCaptions[i]);
    SendMessageW(pageControl_, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  // "Open NFO to view..." shows a file here, in place of the pages.
  fileViewLine_ =
      CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, 0, 10, 10, window_,
                      reinterpret_cast<HMENU>(static_cast<intptr_t>(kFileViewLine)), instance, nullptr);
  fileView_ = CreateWindowExW(0, L"VarnockPicture", L"", WS_CHILD | WS_VSCROLL | WS_HSCROLL, 0, 0, 10, 10, window_,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(kFileView)), instance, nullptr);
  statusBar_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(kStatusBar)), instance, nullptr);

  releasePage_ = std::make_unique<ReleaseInfoPage>(controls_, PageWindow(Page::ReleaseInfo));
  teamPage_ = std::make_unique<TeamInfoPage>(controls_, PageWindow(Page::TeamInfo));
  nfoPage_ = std::make_unique<PreviewPage>(PageWindow(Page::NfoPreview), kNfoMemo, "memNFOPreview");
  dizPage_ = std::make_unique<PreviewPage>(PageWindow(Page::DizPreview), kDizMemo, "memDIZPreview");
  aboutPage_ = std::make_unique<AboutPage>(PageWindow(Page::About));

  ApplyScale(scale_.Dpi());
  // The record's start values; the data files refine them in start-up.
  ApplyRecord(session_->StartRecord());
  ShowPage(Page::ReleaseInfo);
  SetTimer(window_, kClockTimer, 1000, nullptr);
}

void TfmMain::MakeToolBar() {
  toolBar_ = CreateWindowExW(
      0, TOOLBARCLASSNAMEW, L"",
      WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_TOP, 0, 0, 0,
      0, window_, reinterpret_cast<HMENU>(static_cast<intptr_t>(kToolBar)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(toolBar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  if (HWND tips = reinterpret_cast<HWND>(SendMessageW(toolBar_, TB_GETTOOLTIPS, 0, 0))) {
    SendMessageW(tips, TTM_SETDELAYTIME, TTDT_AUTOPOP, kToolTipMilliseconds);
    // "Make NFO & DIZ preview" shows its "&".
    SetWindowLongPtrW(tips, GWL_STYLE, GetWindowLongPtrW(tips, GWL_STYLE) | TTS_NOPREFIX);
  }
}

void TfmMain::MakeImageLists() {
  // The strip drawn for the scale nearest below the monitor's.
  const int dpi = scale_.Dpi();
  const int size = dpi >= 144 + 24 ? 48 : dpi >= 120 ? 36 : 24;
  const int normal = size == 48 ? IDB_TOOLS_NORMAL_48 : size == 36 ? IDB_TOOLS_NORMAL_36 : IDB_TOOLS_NORMAL_24;
  const int hot = size == 48 ? IDB_TOOLS_HOT_48 : size == 36 ? IDB_TOOLS_HOT_36 : IDB_TOOLS_HOT_24;
  HIMAGELIST oldNormal = normalImages_, oldHot = hotImages_;
  normalImages_ = LoadImages(normal, size);
  hotImages_ = LoadImages(hot, size);
  SendMessageW(toolBar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(normalImages_));
  SendMessageW(toolBar_, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hotImages_));
  if (oldNormal != nullptr) ImageList_Destroy(oldNormal);
  if (oldHot != nullptr) ImageList_Destroy(oldHot);

  // The buttons again, so that separators take the new width and the
  // captions are measured in the font of this scale.
  SendMessageW(toolBar_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Font(FontKind::Window)), FALSE);
  while (SendMessageW(toolBar_, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(toolBar_, TB_DELETEBUTTON, 0, 0);

  // Each button as wide as its caption: the system makes them all as wide
  // as the widest, which the window has no room for. Where the captions
  // need more than the window has, the separators give up their width.
  std::array<int, kToolButtons.size()> widths{};
  int buttonsWidth = 0, separators = 0;
  for (size_t i = 0; i < kToolButtons.size(); ++i) {
    if (kToolButtons[i].image < 0) {
      ++separators;
      continue;
    }
    const int text = TextExtent(toolBar_, fonts_.Font(FontKind::Window), kToolButtons[i].caption);
    widths[i] = std::max(text, size) + scale_.Px(6);
    buttonsWidth += widths[i];
  }
  RECT client;
  GetClientRect(window_, &client);
  const int room = static_cast<int>(client.right) - buttonsWidth - scale_.Px(4);
  const int separator = std::clamp(room / std::max(separators, 1), scale_.Px(6), scale_.Px(20));

  std::array<TBBUTTON, kToolButtons.size()> buttons{};
  for (size_t i = 0; i < kToolButtons.size(); ++i) {
    const ToolButton& tool = kToolButtons[i];
    TBBUTTON& button = buttons[i];
    if (tool.image < 0) {
      button.iBitmap = separator;
      button.fsStyle = BTNS_SEP;
      continue;
    }
    button.iBitmap = tool.image;
    button.idCommand = CommandId(tool.command);
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON;
    button.iString = reinterpret_cast<INT_PTR>(tool.caption);
  }
  SendMessageW(toolBar_, TB_SETPADDING, 0, MAKELPARAM(scale_.Px(6), scale_.Px(4)));
  SendMessageW(toolBar_, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  for (size_t i = 0; i < kToolButtons.size(); ++i) {
    if (kToolButtons[i].image < 0) continue;
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_SIZE;
    info.cx = static_cast<WORD>(widths[i]);
    SendMessageW(toolBar_, TB_SETBUTTONINFOW, static_cast<WPARAM>(CommandId(kToolButtons[i].command)),
                 reinterpret_cast<LPARAM>(&info));
  }
  SendMessageW(toolBar_, TB_AUTOSIZE, 0, 0);
}

void TfmMain::ApplyScale(int dpi) {
  scale_ = Scale(dpi);
  fonts_.Make(scale_);
  SendMessageW(pageControl_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Font(FontKind::Window)), FALSE);
  SendMessageW(statusBar_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Font(FontKind::Window)), FALSE);
  // The outer width is fixed; the tool bar is laid out in what the frame
  // leaves of it.
  SetWindowPos(window_, nullptr, 0, 0, scale_.Px(kOuterWidth), scale_.Px(kOuterHeight),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  MakeImageLists();
  controls_.Place(scale_, fonts_);
  // The captions under the tool images make the bar taller than the 34
  // pixels the pages were measured with: the window grows by that much, so
  // that no page loses its bottom.
  SendMessageW(toolBar_, TB_AUTOSIZE, 0, 0);
  RECT tools;
  GetWindowRect(toolBar_, &tools);
  const int taller = std::max(0, static_cast<int>(tools.bottom - tools.top) - scale_.Px(34));
  SetWindowPos(window_, nullptr, 0, 0, scale_.Px(kOuterWidth), scale_.Px(kOuterHeight) + taller,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
}

void TfmMain::Layout() {
  RECT client;
  GetClientRect(window_, &client);
  SendMessageW(toolBar_, TB_AUTOSIZE, 0, 0);
  RECT tools;
  GetWindowRect(toolBar_, &tools);
  const int toolHeight = std::max(static_cast<int>(tools.bottom - tools.top), scale_.Px(34));
  SetWindowPos(toolBar_, nullptr, 0, 0, client.right, toolHeight, SWP_NOZORDER | SWP_NOACTIVATE);

  SendMessageW(statusBar_, SB_SETMINHEIGHT, static_cast<WPARAM>(scale_.Px(19)), 0);
  SendMessageW(statusBar_, WM_SIZE, 0, 0);
  RECT status;
  GetWindowRect(statusBar_, &status);
  const int statusHeight = status.bottom - status.top;
  SetStatusParts();

  const int pagesHeight = std::max(0, static_cast<int>(client.bottom) - toolHeight - statusHeight);
  SetWindowPos(pageControl_, nullptr, 0, toolHeight, client.right, pagesHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT display{0, 0, client.right, pagesHeight};
  SendMessageW(pageControl_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  for (HWND page : pages_)
    SetWindowPos(page, HWND_TOP, display.left, toolHeight + display.top, display.right - display.left,
                 display.bottom - display.top, SWP_NOACTIVATE);
  const int lineHeight = scale_.Px(18);
  SendMessageW(fileViewLine_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Font(FontKind::Window)), FALSE);
  SetWindowPos(fileViewLine_, nullptr, scale_.Px(4), toolHeight + scale_.Px(2), client.right - scale_.Px(8),
               lineHeight - scale_.Px(2), SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(fileView_, nullptr, 0, toolHeight + lineHeight, client.right, std::max(0, pagesHeight - lineHeight),
               SWP_NOZORDER | SWP_NOACTIVATE);
  const HFONT windowFont = fonts_.Font(FontKind::Window), fixedFont = fonts_.Font(FontKind::Fixed);
  nfoPage_->Layout(windowFont, fixedFont, scale_.Dpi());
  dizPage_->Layout(windowFont, fixedFont, scale_.Dpi());
  aboutPage_->Layout(fixedFont);
}

void TfmMain::Show(int showCommand) {
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
  SetFocus(Control("edAppName"));
}

bool TfmMain::Guard(const std::function<void()>& handler) { return RunHandler(dialogs_, handler); }

void TfmMain::FormCreate() {
  // A step of start-up that fails is reported and skips the steps after
  // it; what the steps before it made is shown all the same.
  Guard([this] {
    try {
      session_->Start(OsVersionClassFor(QueryOsVersion()));
    } catch (...) {
      ShowStart();
      throw;
    }
    ShowStart();
  });
}

void TfmMain::ShowStart() {
  const ReleaseSession& session = *session_;
  teamPage_->SelectCharsetItem(session.CharsetItem());
  teamPage_->SetDosPage(session.DosPage());
  teamPage_->ChooseUtf8ArchiveNames(session.Utf8ArchiveNames());
  nfoPage_->SetCodePage(PreviewCodePage());
  dizPage_->SetCodePage(PreviewCodePage());
  SetWindowPos(window_, nullptr, session.Settings().left, session.Settings().top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  teamPage_->SetInsteadSpaceText(session.InsteadSpace());
  teamPage_->SetLowerCaseTicked(session.LowerCase());
  teamPage_->SetWriteSfvTicked(session.WriteSfv());
  releasePage_->SetLists(session.Lists());
  ApplyRecord(session.StartRecord());
  nfoPage_->SetLines(session.NfoTemplate());
  dizPage_->SetLines(session.DizTemplate());
}

void TfmMain::FormClose() {
  // The options as the boxes hold them now.
  session_->SetLowerCase(teamPage_->LowerCaseTicked());
  session_->SetCharsetItem(teamPage_->CharsetItem());
  session_->SetDosPage(teamPage_->DosPage());
  session_->SetUtf8ArchiveNames(teamPage_->Utf8ArchiveNames());
  session_->SetWriteSfv(teamPage_->WriteSfvTicked());
  // Where the window stands when it is not minimised.
  RECT place;
  GetWindowRect(window_, &place);
  if (IsIconic(window_)) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(window_, &placement)) place = placement.rcNormalPosition;
  }
  session_->Close(place.top, place.left);
}

void TfmMain::btExitClick() { SendMessageW(window_, WM_CLOSE, 0, 0); }

void TfmMain::btAboutClick() { ShowPage(Page::About); }

void TfmMain::ShowTemplate(const LineList& lines, PreviewPage& page) {
  // Art drawn in the page chosen now shows right before the first Preview.
  page.SetCodePage(PreviewCodePage());
  page.SetLines(lines);
  page.SetNote({});
  ShowPage(&page == nfoPage_.get() ? Page::NfoPreview : Page::DizPreview);
}

void TfmMain::btLoadNFOClick() {
  if (session_->LoadNfoTemplate()) ShowTemplate(session_->NfoTemplate(), *nfoPage_);
}

void TfmMain::btLoadDIZClick() {
  if (session_->LoadDizTemplate()) ShowTemplate(session_->DizTemplate(), *dizPage_);
}

void TfmMain::ShowPass(const PreviewPass& pass, PreviewPage& page) {
  if (!pass.rendered) return;
  page.SetLines(pass.lines);
  page.SetNote(pass.note);
}

void TfmMain::btPreviewNFOClick() {
  session_->SetCharsetItem(teamPage_->CharsetItem());
  session_->SetDosPage(teamPage_->DosPage());
  const CodePage page = PreviewCodePage();
  nfoPage_->SetCodePage(page);
  dizPage_->SetCodePage(page);
  const PreviewResult result = session_->Preview(Record());
  ShowPass(result.nfo, *nfoPage_);
  ShowPass(result.diz, *dizPage_);
  ShowPage(Page::NfoPreview);
}

void TfmMain::btSaveClick() { session_->Save(Record().cbSuffix, nfoPage_->Bytes(), dizPage_->Bytes()); }

void TfmMain::btPackClick() {
  std::unique_ptr<PackProgress> progress = packProgress_ ? packProgress_(window_) : nullptr;
  session_->SetUtf8ArchiveNames(teamPage_->Utf8ArchiveNames());
  session_->SetWriteSfv(teamPage_->WriteSfvTicked());
  session_->Pack(Record(), progress.get());
}

void TfmMain::btSaveProjectClick() { session_->SaveProject(Record()); }

void TfmMain::btOpenProjectClick() { ApplyOpenedProject(session_->OpenProject()); }

void TfmMain::OpenProjectFile(const std::string& path) {
  Guard([this, &path] { ApplyOpenedProject(session_->OpenProjectFile(path)); });
}

void TfmMain::ApplyOpenedProject(const std::optional<TReleaseInfo>& record) {
  // Setting the boxes runs none of the typing handlers: the release file
  // name and the installation notes come from the file as saved.
  if (record) ApplyRecord(*record);
}

void TfmMain::edAppNameKeyUp() {
  // Both boxes of the file name follow the option from now on, the type
  // included, as it stands.
  fileNameLower_ = session_->LowerCase();
  LowerFileName(Control("edFileNameType"));
  SetControlText(Control("edFileName"), session_->ReleaseFileNameFor(ControlText(Control("edAppName"))));
}

void TfmMain::edInsteadSpaceExit() { session_->SetInsteadSpace(teamPage_->InsteadSpaceText()); }

void TfmMain::chkLowerCaseClick() { session_->SetLowerCase(teamPage_->LowerCaseTicked()); }

void TfmMain::cbReleaseTypeSelect() {
  TReleaseInfo record = Record();
  session_->PickReleaseType(record);
  // Only what the type decides changes; every other box keeps its place.
  SetControlText(Control("memInstall"), record.memInstall);
  SetControlText(Control("edFileNameType"), record.edFileNameType);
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
  for (const ReleaseField& field : kReleaseFields) {
    HWND control = Control(field.name);
    if (control == nullptr) continue;
    if (field.kind == FieldKind::Date) {
      const Date date = IsValidDate(record.dtReleaseDate) ? record.dtReleaseDate : session_->TodayDate();
      SYSTEMTIME time = SystemTimeOf(date);
      SendMessageW(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    } else {
      SetControlText(control, record.*field.text);
      // A box filled in shows its text from the start.
      if (field.kind == FieldKind::Line) SendMessageW(control, EM_SETSEL, 0, 0);
    }
  }
}

CodePage TfmMain::PreviewCodePage() const {
  return NotesCodePage(CharsetFromItem(teamPage_->CharsetItem(), teamPage_->DosPage()));
}

HWND TfmMain::Control(std::string_view name) const { return controls_.Named(name); }

TfmMain::Page TfmMain::ActivePage() const {
  const auto index = static_cast<int>(SendMessageW(pageControl_, TCM_GETCURSEL, 0, 0));
  return index >= 0 && index < kPageCount ? static_cast<Page>(index) : Page::ReleaseInfo;
}

void TfmMain::ShowPage(Page page) {
  if (page == Page::About) aboutPage_->Fill();
  const int shown = static_cast<int>(page);
  SendMessageW(pageControl_, TCM_SETCURSEL, static_cast<WPARAM>(shown), 0);
  for (int i = 0; i < kPageCount; ++i) ShowWindow(pages_[i], i == shown ? SW_SHOW : SW_HIDE);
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
  if (showingFileView_) return fileView_;
  switch (ActivePage()) {
    case Page::NfoPreview: return nfoPage_->ShowingPicture() ? nfoPage_->PictureWindow() : nfoPage_->Memo();
    case Page::DizPreview: return dizPage_->ShowingPicture() ? dizPage_->PictureWindow() : dizPage_->Memo();
    case Page::About: return aboutPage_->Memo();
    case Page::ReleaseInfo:
    case Page::TeamInfo: break;
  }
  return nullptr;
}

const PictureFont& TfmMain::CurrentPictureFont() {
  if (!pictureFont_) {
    std::string note;
    pictureFont_ = ChoosePictureFont(pictureLook_, DefaultScreenFontPath(), note);
    if (!note.empty() && !fontNoteShown_) {
      fontNoteShown_ = true;
      dialogs_.ShowMessage(note + ".", "Information", MessageButtons::Ok, MessageIcon::Information);
    }
  }
  return *pictureFont_;
}

void TfmMain::ShowPagePicture(PreviewPage& page) {
  const PictureFont& font = CurrentPictureFont();
  page.ShowPicture(TextPictureImage(SplitLines(page.Bytes()), page.DisplayCodePage(), font), PictureCell(font).height);
}

void TfmMain::SetPictureLook(PictureLook look) {
  pictureLook_ = look;
  pictureFont_.reset();
  for (PreviewPage* page : {nfoPage_.get(), dizPage_.get()})
    if (page->ShowingPicture()) ShowPagePicture(*page);
  if (showingFileView_) DrawFileView(PictureTop(fileView_) / viewCellHeight_);
}

void TfmMain::OpenNfoToView() {
  const std::optional<std::string> path = viewed_.Choose(dialogs_, session_->OutputFolder());
  if (path) ViewFile(*path);
}

void TfmMain::ViewFile(const std::string& path) {
  // A file that fails leaves the window as it was.
  viewed_.Show(path, [this] { DrawFileView(0); });
  if (!showingFileView_) {
    HWND focus = GetFocus();
    focusBeforeView_ = focus != nullptr && IsChild(window_, focus) ? focus : nullptr;
    showingFileView_ = true;
    ShowWindow(pageControl_, SW_HIDE);
    for (HWND page : pages_) ShowWindow(page, SW_HIDE);
    ShowWindow(fileViewLine_, SW_SHOW);
    ShowWindow(fileView_, SW_SHOW);
  }
  SetFocus(fileView_);
}

void TfmMain::DrawFileView(int topRow) {
  const PictureFont& font = CurrentPictureFont();
  const CodePage page = ViewCodePage();
  viewCellHeight_ = std::max(1, PictureCell(font).height);
  SetPicture(fileView_, viewed_.Picture(page, font), topRow * viewCellHeight_);
  SetControlText(fileViewLine_, viewed_.Line(page));
}

void TfmMain::CloseFileView() {
  if (!showingFileView_) return;
  showingFileView_ = false;
  ShowWindow(fileView_, SW_HIDE);
  ShowWindow(fileViewLine_, SW_HIDE);
  ShowWindow(pageControl_, SW_SHOW);
  ShowPage(ActivePage());
  if (focusBeforeView_ != nullptr && IsWindow(focusBeforeView_) && IsWindowVisible(focusBeforeView_))
    SetFocus(focusBeforeView_);
}

CodePage TfmMain::ViewCodePage() const {
  if (viewCodePage_) return *viewCodePage_;
  return teamPage_->DosPage() == DosPage::Cp437 ? CodePage::Cp437 : CodePage::Cp866;
}

void TfmMain::SetViewCodePage(CodePage page) {
  viewCodePage_ = page;
  if (showingFileView_) DrawFileView(PictureTop(fileView_) / viewCellHeight_);
}

PreviewPage* TfmMain::PageOf(HWND box) const {
  for (PreviewPage* page : {nfoPage_.get(), dizPage_.get()})
    if (box == page->Memo() || box == page->PictureWindow()) return page;
  return nullptr;
}

int TfmMain::BoxMenu(HWND box, POINT at, const std::function<int(HMENU)>& choose) {
  PreviewPage* page = PageOf(box);
  const bool about = box == aboutPage_->Memo();
  if (page == nullptr && !about && box != fileView_) return 0;

  HMENU menu = CreatePopupMenu();
  auto add = [](HMENU to, int id, const wchar_t* text, bool enabled = true, bool checked = false) {
    AppendMenuW(to, MF_STRING | (enabled ? 0u : MF_GRAYED) | (checked ? MF_CHECKED : 0u), static_cast<UINT_PTR>(id),
                text);
  };
  if (page != nullptr && box == page->Memo()) {
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool selected = start != end;
    add(menu, kMenuUndo, L"&Undo", SendMessageW(box, EM_CANUNDO, 0, 0) != 0);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(menu, kMenuCut, L"Cu&t", selected);
    add(menu, kMenuCopy, L"&Copy", selected);
    add(menu, kMenuPaste, L"&Paste", IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE);
    add(menu, kMenuDelete, L"&Delete", selected);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(menu, kMenuSelectAll, L"Select &All");
  } else if (about) {
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    add(menu, kMenuCopy, L"&Copy", start != end);
    add(menu, kMenuSelectAll, L"Select &All");
  }
  if (page != nullptr) {
    if (GetMenuItemCount(menu) > 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(menu, kMenuSavePng, L"Save as PNG...");
    add(menu, kMenuShowPicture, L"Show as picture", true, page->ShowingPicture());
  }
  if (GetMenuItemCount(menu) > 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(menu, kMenuOpenView, L"Open NFO to view...");
  HMENU looks = CreatePopupMenu();
  add(looks, kMenuLookVga, L"VGA 8x16", true, pictureLook_ == PictureLook::Vga);
  add(looks, kMenuLookVga9, L"VGA 9x16", true, pictureLook_ == PictureLook::Vga9);
  add(looks, kMenuLookModern, L"Modern (DejaVu Sans Mono)", true, pictureLook_ == PictureLook::Modern);
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(looks), L"Picture font");
  HMENU pages = CreatePopupMenu();
  const CodePage viewPage = ViewCodePage();
  add(pages, kMenuPage437, L"CP437 (DOS, IBM PC)", true, viewPage == CodePage::Cp437);
  add(pages, kMenuPage866, L"CP866 (DOS, Cyrillic)", true, viewPage == CodePage::Cp866);
  add(pages, kMenuPage1251, L"Windows-1251", true, viewPage == CodePage::Cp1251);
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(pages), L"Code page");

  const int chosen =
      choose ? choose(menu)
             : static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
  DestroyMenu(menu);
  if (chosen != 0) Guard([this, box, chosen] { MenuCommand(box, chosen); });
  return chosen;
}

void TfmMain::MenuCommand(HWND box, int id) {
  PreviewPage* page = PageOf(box);
  switch (id) {
    case kMenuUndo: SendMessageW(box, EM_UNDO, 0, 0); break;
    case kMenuCut: SendMessageW(box, WM_CUT, 0, 0); break;
    case kMenuCopy: SendMessageW(box, WM_COPY, 0, 0); break;
    case kMenuPaste: SendMessageW(box, WM_PASTE, 0, 0); break;
    case kMenuDelete: SendMessageW(box, WM_CLEAR, 0, 0); break;
    case kMenuSelectAll: SendMessageW(box, EM_SETSEL, 0, -1); break;
    case kMenuSavePng:
      if (page != nullptr)
        SaveTextPicture(dialogs_, page->Bytes(), page->DisplayCodePage(), session_->OutputFolder(),
                        CurrentPictureFont());
      break;
    case kMenuShowPicture:
      if (page != nullptr) {
        if (page->ShowingPicture())
          page->ShowText();
        else
          ShowPagePicture(*page);
      }
      break;
    case kMenuOpenView: OpenNfoToView(); break;
    case kMenuLookVga: SetPictureLook(PictureLook::Vga); break;
    case kMenuLookVga9: SetPictureLook(PictureLook::Vga9); break;
    case kMenuLookModern: SetPictureLook(PictureLook::Modern); break;
    case kMenuPage437: SetViewCodePage(CodePage::Cp437); break;
    case kMenuPage866: SetViewCodePage(CodePage::Cp866); break;
    case kMenuPage1251: SetViewCodePage(CodePage::Cp1251); break;
    default: break;
  }
}

bool TfmMain::PreTranslate(MSG& message) {
  if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
  switch (message.message) {
    case WM_KEYDOWN:
      // The window sees the four scrolling keys before the focused box does,
      // and passes them on unchanged.
      if (HWND target = ScrollTarget()) {
        int code = -1;
        switch (message.wParam) {
          case VK_PRIOR: code = SB_PAGEUP; break;
          case VK_NEXT: code = SB_PAGEDOWN; break;
          case VK_UP: code = SB_LINEUP; break;
          case VK_DOWN: code = SB_LINEDOWN; break;
          default: break;
        }
        if (code >= 0) SendMessageW(target, WM_VSCROLL, MAKEWPARAM(code, 0), 0);
      }
      break;
    case WM_MOUSEWHEEL:
      if (HWND target = ScrollTarget()) {
        // Three lines a notch, wherever the focus is; the box under the
        // focus then takes the wheel as it always does.
        const int notches = TakeWheelNotches(wheelRest_, GET_WHEEL_DELTA_WPARAM(message.wParam));
        for (int i = 0; i < 3 * std::abs(notches); ++i)
          SendMessageW(target, WM_VSCROLL, MAKEWPARAM(notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0), 0);
        // The box scrolls once more by itself only when it has the focus
        // (the system gives the wheel to the window under the mouse).
        if (message.hwnd != target || GetFocus() != target) return true;
      }
      break;
    case WM_MOUSEMOVE: {
      POINT at{static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam))};
      ClientToScreen(message.hwnd, &at);
      SetHint(HintAt(message.hwnd, at));
      break;
    }
    default: break;
  }
  return IsDialogMessageW(window_, &message) != FALSE;
}

std::wstring TfmMain::HintAt(HWND window, POINT screenPoint) const {
  if (window == toolBar_) {
    POINT at = screenPoint;
    ScreenToClient(toolBar_, &at);
    const auto index = static_cast<int>(SendMessageW(toolBar_, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&at)));
    if (index >= 0) {
      TBBUTTON button{};
      SendMessageW(toolBar_, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
      if (const wchar_t* hint = ToolHint(button.idCommand)) return hint;
    }
    return {};
  }
  if (window == nfoPage_->Memo() || window == dizPage_->Memo()) return kEditHint;
  if (window == nfoPage_->Toggle() || window == dizPage_->Toggle())
    return L"Shows the text as its picture; any key or a click returns to the text";
  if (window == Control("chkWriteSfv")) return L"Pack it! also writes the archive's SFV checksum file beside it";
  return {};
}

void TfmMain::SetHint(const std::wstring& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  SendMessageW(statusBar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(hint_.c_str()));
}

std::wstring TfmMain::Hint() const { return hint_; }

void TfmMain::SetStatusParts() {
  // The date panel is 100 pixels wide, or as wide as today's date needs in
  // the bar's font: a long month name needs more in some fonts. The hint
  // panel gives up the width.
  RECT bar;
  GetClientRect(statusBar_, &bar);
  int dateWidth = scale_.Px(100);
  const std::wstring date = TodayText();
  if (!date.empty())
    dateWidth = std::max(dateWidth, TextExtent(statusBar_, fonts_.Font(FontKind::Window), date) + scale_.Px(12));
  const int parts[3] = {std::min(scale_.Px(370), static_cast<int>(bar.right) - dateWidth - scale_.Px(80)),
                        static_cast<int>(bar.right) - dateWidth, -1};
  SendMessageW(statusBar_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
}

std::wstring TfmMain::TodayText() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  wchar_t date[255] = L"";
  if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_USE_ALT_CALENDAR, &now, L"ddd, dd MMMM yyyy", date, 255) <= 0) return {};
  return date;
}

void TfmMain::Tick() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  wchar_t separator[8] = L":";
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, 8) <= 1) lstrcpyW(separator, L":");
  wchar_t clock[64];
  wsprintfW(clock, L"\t\t%02u%s%02u%s%02u", now.wHour, separator, now.wMinute, separator, now.wSecond);
  SendMessageW(statusBar_, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(clock));
  const std::wstring date = TodayText();
  if (date != shownDate_) {
    shownDate_ = date;
    SetStatusParts();
  }
  const std::wstring panel = L"\t\t" + date;
  SendMessageW(statusBar_, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(panel.c_str()));
}

void TfmMain::ToolClick(ToolCommand command) {
  // A command of the tool bar works on the pages: they come back first.
  CloseFileView();
  switch (command) {
    case ToolCommand::OpenProject: Guard([this] { btOpenProjectClick(); }); return;
    case ToolCommand::SaveProject: Guard([this] { btSaveProjectClick(); }); return;
    case ToolCommand::LoadNfo: Guard([this] { btLoadNFOClick(); }); return;
    case ToolCommand::LoadDiz: Guard([this] { btLoadDIZClick(); }); return;
    case ToolCommand::PreviewNfo: Guard([this] { btPreviewNFOClick(); }); return;
    case ToolCommand::Save: Guard([this] { btSaveClick(); }); return;
    case ToolCommand::Pack: Guard([this] { btPackClick(); }); return;
    case ToolCommand::Exit: Guard([this] { btExitClick(); }); return;
    case ToolCommand::About: Guard([this] { btAboutClick(); }); return;
  }
}

void TfmMain::Command(int id, int code, HWND control) {
  if (const std::optional<ToolCommand> command = ToolCommandOf(id)) {
    ToolClick(*command);
    return;
  }
  // A combo box left shows its text from the start, unselected, as a box
  // filled in does (the system leaves it selected and scrolled to its end).
  // So does a one-line box.
  if ((code == CBN_KILLFOCUS || code == EN_KILLFOCUS) && control != nullptr) {
    wchar_t type[32] = {};
    GetClassNameW(control, type, 32);
    if (code == CBN_KILLFOCUS && lstrcmpiW(type, WC_COMBOBOXW) == 0)
      SendMessageW(control, CB_SETEDITSEL, 0, MAKELPARAM(0, 0));
    if (code == EN_KILLFOCUS && lstrcmpiW(type, WC_EDITW) == 0 &&
        (GetWindowLongPtrW(control, GWL_STYLE) & ES_MULTILINE) == 0)
      SendMessageW(control, EM_SETSEL, 0, 0);
  }
  switch (id) {
    // The loop's dialog keys: Enter in a box sends IDOK, Esc IDCANCEL. The
    // window is no dialog; neither closes or changes anything.
    case IDOK:
    case IDCANCEL: return;
    case kReleaseType:
      if (code == CBN_SELCHANGE) {
        // The box shows the picked entry only after this; the record reads it now.
        const auto picked = SendMessageW(control, CB_GETCURSEL, 0, 0);
        if (picked != CB_ERR) {
          const auto length = SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(picked), 0);
          std::wstring text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
          SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(picked), reinterpret_cast<LPARAM>(text.data()));
          text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
          SetWindowTextW(control, text.c_str());
        }
        Guard([this] { cbReleaseTypeSelect(); });
      }
      return;
    case kFileName:
    case kFileNameType:
      if (code == EN_CHANGE) LowerFileName(control);
      return;
    case kInsteadSpace:
      if (code == EN_KILLFOCUS) {
        // Leaving the window for another window or a dialog has not left
        // the box.
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) Guard([this] { edInsteadSpaceExit(); });
      }
      return;
    case kLowerCase:
      if (code == BN_CLICKED) Guard([this] { chkLowerCaseClick(); });
      return;
    case kCharsetWindows:
    case kCharsetDos:
      if (code == BN_CLICKED) teamPage_->FollowCharset();
      return;
    case kFileViewClose: CloseFileView(); return;
    case kNfoToggle:
    case kDizToggle:
      if (code == BN_CLICKED) {
        PreviewPage& page = id == kNfoToggle ? *nfoPage_ : *dizPage_;
        if (page.ShowingPicture()) {
          page.ShowText();
        } else {
          // The toggle shows the picture only once it is drawn.
          SendMessageW(page.Toggle(), BM_SETCHECK, BST_UNCHECKED, 0);
          Guard([this, &page] { ShowPagePicture(page); });
        }
      }
      return;
    default: return;
  }
}

LRESULT TfmMain::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)); return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == pageControl_ && header->code == TCN_SELCHANGE) {
        ShowPage(ActivePage());
        return 0;
      }
      if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        if (const wchar_t* hint = ToolHint(static_cast<int>(header->idFrom)))
          info->lpszText = const_cast<wchar_t*>(hint);
        return 0;
      }
      break;
    }
    case kBoxMenu: {
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      const auto box = reinterpret_cast<HWND>(wParam);
      // From the keyboard (Shift+F10, the menu key): at the box's corner.
      if (lParam == -1) {
        at = POINT{0, 0};
        ClientToScreen(box, &at);
      }
      BoxMenu(box, at);
      return 0;
    }
    case kBoxKeyUp:
      if (static_cast<int>(wParam) == kAppName) Guard([this] { edAppNameKeyUp(); });
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      const auto box = reinterpret_cast<HWND>(lParam);
      if (box == nfoPage_->Memo() || box == dizPage_->Memo() || box == aboutPage_->Memo()) {
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, kSilver);
        SetBkColor(dc, kBlack);
        return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
      }
      break;
    }
    case WM_TIMER:
      if (wParam == kClockTimer) Tick();
      return 0;
    case WM_NCMOUSEMOVE: SetHint({}); break;
    case WM_ACTIVATE:
      // The box that had the focus has it again when the window comes back.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) focusBeforeLeaving_ = focus;
      } else if (focusBeforeLeaving_ != nullptr && IsWindow(focusBeforeLeaving_) &&
                 IsWindowVisible(focusBeforeLeaving_)) {
        SetFocus(focusBeforeLeaving_);
        return 0;
      }
      break;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      ApplyScale(HIWORD(wParam));
      return 0;
    }
    case WM_CLOSE:
      if (!closed_) {
        closed_ = true;
        // A failed settings write has been reported by now; the window
        // closes all the same, as the user asked.
        Guard([this] { FormClose(); });
      }
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      KillTimer(window_, kClockTimer);
      if (quitOnClose_) PostQuitMessage(0);
      return 0;
    default: break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

int TfmMain::Run() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (PreTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace varnock::win32
