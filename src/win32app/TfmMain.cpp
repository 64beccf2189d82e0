// The main window's frame: its classes, making and laying out the controls
// for the monitor's scale, the window procedure, the message loop and the
// keys and wheel it sees before the boxes do.
#include "win32app/TfmMain.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "output/ErrorReport.h"
#include "platform/Win32Text.h"
#include "png/FontFiles.h"
#include "win32app/AboutPage.h"
#include "win32app/Behaviours.h"
#include "win32app/PreviewPage.h"
#include "win32app/ReleaseInfoPage.h"
#include "win32app/TeamInfoPage.h"

namespace varnock::win32 {
namespace {

constexpr const wchar_t* kMainClass = L"VarnockMain";
constexpr const wchar_t* kPageClass = L"VarnockPage";

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* main = reinterpret_cast<TfmMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (main != nullptr && main->Handle() == window) return main->WindowMessage(message, wParam, lParam);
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
      session_(std::make_unique<ReleaseSession>(SessionPlace{std::move(exeFolder), std::move(settingsPath)}, dialogs_)),
      pictures_(dialogs_, DefaultScreenFontPath()) {
  RegisterClasses();
  BuildWindow();
  FormCreate();
}

TfmMain::~TfmMain() {
  if (window_ != nullptr && IsWindow(window_)) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void TfmMain::BuildWindow() {
  // Fixed single border: minimise and close, never maximise or resize.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kMainClass, Wide(kProgramTitle).c_str(), style, 0, 0, kOuterWidth,
                            kOuterHeight, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) throw std::runtime_error("The main window could not be made: " + Win32Reason(GetLastError()));
  scale_ = Scale(WindowDpi(window_));
  fonts_.Make(scale_);

  toolBar_ = std::make_unique<MainToolBar>(window_);
  MakePages();
  // "Open NFO to view..." shows a file here, in place of the pages.
  fileView_ = std::make_unique<FileViewPane>(window_);
  statusBar_ = std::make_unique<MainStatusBar>(window_);

  ApplyScale(scale_.Dpi());
  // The record's start values; the data files refine them in start-up.
  ApplyRecord(session_->StartRecord());
  ShowPage(Page::ReleaseInfo);
  SetTimer(window_, kClockTimer, 1000, nullptr);
}

void TfmMain::MakePages() {
  // Pages first, so that they lie above the tab control they stand in.
  HINSTANCE instance = GetModuleHandleW(nullptr);
  for (HWND& page : pages_)
    page = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 10, 10, window_,
                           nullptr, instance, nullptr);
  pageControl_ = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 10, 10, window_,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(kPageControl)), instance, nullptr);
  SetWindowPos(pageControl_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (size_t i = 0; i < kPageCaptions.size(); ++i) {
    std::wstring caption = Wide(kPageCaptions[i]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    SendMessageW(pageControl_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  releasePage_ = std::make_unique<ReleaseInfoPage>(controls_, PageWindow(Page::ReleaseInfo));
  teamPage_ = std::make_unique<TeamInfoPage>(controls_, PageWindow(Page::TeamInfo));
  nfoPage_ = std::make_unique<PreviewPage>(PageWindow(Page::NfoPreview), kNfoMemo, "memNFOPreview");
  dizPage_ = std::make_unique<PreviewPage>(PageWindow(Page::DizPreview), kDizMemo, "memDIZPreview");
  aboutPage_ = std::make_unique<AboutPage>(PageWindow(Page::About));
}

void TfmMain::ApplyScale(int dpi) {
  scale_ = Scale(dpi);
  fonts_.Make(scale_);
  SendMessageW(pageControl_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Font(FontKind::Window)), FALSE);
  // The outer width is fixed; the tool bar is laid out in what the frame
  // leaves of it.
  SetWindowPos(window_, nullptr, 0, 0, scale_.Px(kOuterWidth), scale_.Px(kOuterHeight),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client;
  GetClientRect(window_, &client);
  toolBar_->ApplyScale(scale_, fonts_, client.right);
  // The captions under the tool images make the bar taller than the 34
  // pixels the pages were measured with: the window grows by that much, so
  // that no page loses its bottom.
  const int taller = toolBar_->Height(scale_) - scale_.Px(34);
  SetWindowPos(window_, nullptr, 0, 0, scale_.Px(kOuterWidth), scale_.Px(kOuterHeight) + taller,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
  // The pages have their size now: a frame fitted to its page sees it.
  controls_.Place(scale_, fonts_);
}

void TfmMain::Layout() {
  RECT client;
  GetClientRect(window_, &client);
  const int toolHeight = toolBar_->Height(scale_);
  SetWindowPos(toolBar_->Window(), nullptr, 0, 0, client.right, toolHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  const int statusHeight = statusBar_->ApplyScale(scale_, fonts_);

  const int pagesHeight = std::max(0, static_cast<int>(client.bottom) - toolHeight - statusHeight);
  SetWindowPos(pageControl_, nullptr, 0, toolHeight, client.right, pagesHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT display{0, 0, client.right, pagesHeight};
  SendMessageW(pageControl_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  for (HWND page : pages_)
    SetWindowPos(page, HWND_TOP, display.left, toolHeight + display.top, display.right - display.left,
                 display.bottom - display.top, SWP_NOACTIVATE);
  fileView_->Place(fonts_.Font(FontKind::Window), RECT{0, toolHeight, client.right, toolHeight + pagesHeight},
                   scale_.Px(18), scale_.Px(4));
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
      statusBar_->SetHint(HintAt(message.hwnd, at));
      break;
    }
    default: break;
  }
  return IsDialogMessageW(window_, &message) != FALSE;
}

std::wstring TfmMain::HintAt(HWND window, POINT screenPoint) const {
  if (window == toolBar_->Window()) {
    const wchar_t* hint = toolBar_->HintAt(screenPoint);
    return hint != nullptr ? hint : L"";
  }
  if (window == nfoPage_->Memo() || window == dizPage_->Memo()) return Wide(kPreviewHint);
  if (window == nfoPage_->Toggle() || window == dizPage_->Toggle()) return Wide(kPictureToggleHint);
  if (window == Control("chkWriteSfv")) return Wide(kWriteSfvHint);
  return {};
}

void TfmMain::Command(int id, int code, HWND control) {
  if (const std::optional<ToolCommand> command = ToolCommandOf(id)) {
    // A command of the tool bar works on the pages: they come back first.
    CloseFileView();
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
  // The loop's dialog keys: Enter in a box sends IDOK, Esc IDCANCEL. The
  // window is no dialog; neither closes or changes anything.
  if (id == IDOK || id == IDCANCEL) return;
  ControlCommand(id, code, control);
}

std::optional<LRESULT> TfmMain::Notify(const NMHDR& header, LPARAM lParam) {
  if (header.hwndFrom == pageControl_ && header.code == TCN_SELCHANGE) {
    ShowPage(ActivePage());
    return 0;
  }
  if (header.code == TTN_GETDISPINFOW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    if (const wchar_t* hint = MainToolBar::HintOf(static_cast<int>(header.idFrom)))
      info->lpszText = const_cast<wchar_t*>(hint);
    return 0;
  }
  return std::nullopt;
}

std::optional<LRESULT> TfmMain::BoxColours(HDC dc, HWND box) const {
  if (box != nfoPage_->Memo() && box != dizPage_->Memo() && box != aboutPage_->Memo()) return std::nullopt;
  SetTextColor(dc, kSilver);
  SetBkColor(dc, kBlack);
  return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
}

std::optional<LRESULT> TfmMain::Activated(WPARAM wParam) {
  // The box that had the focus has it again when the window comes back.
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(window_, focus)) focusBeforeLeaving_ = focus;
  } else if (focusBeforeLeaving_ != nullptr && IsWindow(focusBeforeLeaving_) && IsWindowVisible(focusBeforeLeaving_)) {
    SetFocus(focusBeforeLeaving_);
    return 0;
  }
  return std::nullopt;
}

void TfmMain::Closing() {
  if (!closed_) {
    // Typed work is saved, dropped or kept open as the user says.
    if (!session_->ConfirmLeavingRecord(Record())) return;
    closed_ = true;
    // A failed settings write has been reported by now; the window closes
    // all the same, as the user asked.
    Guard([this] { FormClose(); });
  }
  DestroyWindow(window_);
}

LRESULT TfmMain::WindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  std::optional<LRESULT> result;
  switch (message) {
    case WM_COMMAND: Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)); return 0;
    case WM_NOTIFY: result = Notify(*reinterpret_cast<const NMHDR*>(lParam), lParam); break;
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
    case WM_CTLCOLORSTATIC: result = BoxColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)); break;
    case WM_TIMER:
      if (wParam == kClockTimer) statusBar_->Tick();
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->hwndItem != statusBar_->Window()) break;
      statusBar_->Draw(*item);
      return TRUE;
    }
    case WM_NCMOUSEMOVE: statusBar_->SetHint({}); break;
    case WM_ACTIVATE: result = Activated(wParam); break;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      ApplyScale(HIWORD(wParam));
      return 0;
    }
    case WM_CLOSE: Closing(); return 0;
    case WM_DESTROY:
      KillTimer(window_, kClockTimer);
      if (quitOnClose_) PostQuitMessage(0);
      return 0;
    default: break;
  }
  return result ? *result : DefWindowProcW(window_, message, wParam, lParam);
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
