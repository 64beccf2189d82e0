// Pack's progress window.
#include "win32app/Win32PackProgress.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/Win32Text.h"
#include "win32app/Ui.h"

namespace varnock {
namespace {

// Sizes at 96 dots per inch, scaled to the window's.
constexpr int kMargin = 11;
constexpr int kLineGap = 4;
constexpr int kGroupGap = 7;
constexpr int kBarHeight = 15;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kBaseDpi = 96;
// Messages served per Report at most: a window that never stops asking to
// be painted must not hold the Pack.
constexpr int kMessagesPerReport = 1000;

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

// The class is registered on the first call only, with the procedure passed then; a function-local
// static is initialised once even when several threads reach it.
void RegisterProgressClass(WNDPROC procedure) {
  static const bool registered = [procedure] {
    win32::RegisterWindowClass(Win32PackProgress::kWindowClass, procedure);
    return true;
  }();
  static_cast<void>(registered);
}

// Controls are made at zero size because Layout places and sizes them. Labels and bars take id -1
// since nothing addresses them, while the button's IDCANCEL is what its clicks bring to Handle.
HWND Control(HWND parent, const wchar_t* controlClass, DWORD style, int id) {
  return ::CreateWindowExW(0, controlClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
}

// The step's word alone ends in "..."; with a file, the word, a space and the name.
std::wstring NameText(PackProgress::Step step, const std::string& fileName) {
  const std::wstring what = Utf16From(PackStepWord(step));
  if (fileName.empty()) return what + L"...";
  return what + L' ' + Utf16From(fileName);
}

// Messages that are not input: painting, timers, posted and sent ones.
void ServeMessagesWithoutInput() {
  MSG message;
  for (int served = 0; served < kMessagesPerReport; ++served) {
    // The PM_QS_* flags leave keys and clicks in the queue, so input meant for the disabled-less
    // main window is not acted on mid-Pack.
    if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE)) {
      break;
    }
    // Stopping here keeps anything queued behind the quit for the main loop.
    if (message.message == WM_QUIT) {
      // For the loop that owns it, once Pack is over.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

}  // namespace

Win32PackProgress::Win32PackProgress(HWND owner, int showAfterMilliseconds)
    : owner_(owner), clock_(showAfterMilliseconds) {}

Win32PackProgress::~Win32PackProgress() { End(); }

void Win32PackProgress::Begin() { clock_.Start(); }

// WM_NCCREATE is the first message carrying the `this` passed to CreateWindowExW in Show; earlier
// messages find user data 0 and go to DefWindowProcW.
LRESULT CALLBACK Win32PackProgress::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<Win32PackProgress*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    created->window_ = window;
  }
  auto* self = reinterpret_cast<Win32PackProgress*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // Once End clears window_, the messages DestroyWindow sends also go to DefWindowProcW instead of
  // an object that is tearing down.
  if (self == nullptr || self->window_ != window) return ::DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT Win32PackProgress::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // The Cancel button, Escape and Enter (the button is the default one).
      if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) clock_.Cancel();
      return 0;
    case WM_CLOSE:
      // The window stays until Pack has stopped and End takes it away.
      clock_.Cancel();
      return 0;
    case DM_GETDEFID: return MAKELRESULT(IDCANCEL, DC_HASDEFID);
    case WM_DPICHANGED: {
      // Layout makes the font for the new scale first; then the window takes the position and size
      // the system suggests.
      Layout();
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      ::SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    default: break;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

void Win32PackProgress::Layout() {
  const int dpi = win32::WindowDpi(window_);
  const auto scaled = [dpi](int size) { return ::MulDiv(size, dpi, kBaseDpi); };
  const HFONT font = win32::MakeMessageFont(dpi);
  // The controls get the new font before the old one is deleted; deleting first would leave them
  // holding a dead font.
  for (HWND control : {nameLabel_, filePercentLabel_, cancelButton_}) {
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  if (font_ != nullptr) ::DeleteObject(font_);
  font_ = font;

  // Used when no device context or metrics are available.
  int lineHeight = scaled(16);
  if (const HDC dc = ::GetDC(window_)) {
    const HGDIOBJ before = ::SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    if (::GetTextMetricsW(dc, &metrics)) lineHeight = metrics.tmHeight;
    ::SelectObject(dc, before);
    ::ReleaseDC(window_, dc);
  }

  // At 96 dpi with a 15-pixel line: labels at y 11 and 30, bars at 49 and 71, the button at 97 and
  // x 11 + 398 − 75 = 334, giving a client height of 97 + 23 + 11 = 131.
  const int margin = scaled(kMargin);
  const int width = scaled(kClientWidth) - 2 * margin;
  int y = margin;
  ::MoveWindow(nameLabel_, margin, y, width, lineHeight, TRUE);
  y += lineHeight + scaled(kLineGap);
  ::MoveWindow(filePercentLabel_, margin, y, width, lineHeight, TRUE);
  y += lineHeight + scaled(kLineGap);
  ::MoveWindow(fileBar_, margin, y, width, scaled(kBarHeight), TRUE);
  y += scaled(kBarHeight) + scaled(kGroupGap);
  ::MoveWindow(overallBar_, margin, y, width, scaled(kBarHeight), TRUE);
  y += scaled(kBarHeight) + scaled(kGroupGap) + scaled(kLineGap);
  const int buttonWidth = scaled(kButtonWidth);
  ::MoveWindow(cancelButton_, margin + width - buttonWidth, y, buttonWidth, scaled(kButtonHeight), TRUE);
  y += scaled(kButtonHeight) + margin;

  // The frame is grown from the client size with the same styles the window is made with, so the
  // client area is exactly what was laid out.
  RECT frame{0, 0, scaled(kClientWidth), y};
  ::AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  ::SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32PackProgress::Show() {
  ::InitCommonControls();
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  RegisterProgressClass(&WindowProc);

  // The root of the owner is used, so a window inside the main window still makes the main window
  // the owner; a destroyed owner gives none.
  const HWND owner = owner_ != nullptr && ::IsWindow(owner_) ? ::GetAncestor(owner_, GA_ROOT) : nullptr;
  window_ = ::CreateWindowExW(kExStyle, kWindowClass, L"Packing", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner,
                              nullptr, ::GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) {
    // Pack goes on without it, and does not try again on every report.
    clock_.Stop();
    return;
  }

  nameLabel_ = Control(window_, WC_STATICW, SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, -1);
  filePercentLabel_ = Control(window_, WC_STATICW, SS_LEFT | SS_NOPREFIX, -1);
  fileBar_ = Control(window_, PROGRESS_CLASSW, 0, -1);
  overallBar_ = Control(window_, PROGRESS_CLASSW, 0, -1);
  cancelButton_ = Control(window_, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, IDCANCEL);
  ::SetWindowTextW(cancelButton_, L"Cancel");
  // The range 0 to 100 matches the clamping in Report.
  for (HWND bar : {fileBar_, overallBar_}) ::SendMessageW(bar, PBM_SETRANGE32, 0, 100);
  // Cleared so a new window gets its text even when it equals what an earlier window showed.
  nameShown_.clear();
  filePercentShown_.clear();
  Layout();

  // Centred over the window it belongs to, and kept on that monitor.
  RECT frame{};
  ::GetWindowRect(window_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT over{};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(owner != nullptr ? owner : window_, MONITOR_DEFAULTTONEAREST), &monitor);
  if (owner == nullptr || !::GetWindowRect(owner, &over)) over = monitor.rcWork;
  // Example: an owner 800 wide at left 100 and a window 440 wide give x = 100 + (800 − 440) / 2 =
  // 280.
  int x = over.left + (over.right - over.left - width) / 2;
  int y = over.top + (over.bottom - over.top - height) / 2;
  // The upper bound never falls below the lower one, so a window wider than the work area still
  // meets std::clamp's rule and sits at the left edge.
  x = std::clamp(x, static_cast<int>(monitor.rcWork.left),
                 std::max<int>(monitor.rcWork.left, monitor.rcWork.right - width));
  y = std::clamp(y, static_cast<int>(monitor.rcWork.top),
                 std::max<int>(monitor.rcWork.top, monitor.rcWork.bottom - height));
  ::SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  // Modal to the window: it takes no input while Pack runs.
  focusBefore_ = ::GetFocus();
  // EnableWindow answers zero when the window was enabled before, so this is true only then; End
  // re-enables the owner only in that case.
  ownerWasEnabled_ = owner != nullptr && !::EnableWindow(owner, FALSE);
  ::ShowWindow(window_, SW_SHOW);
  ::SetFocus(cancelButton_);
  ::UpdateWindow(window_);
}

void Win32PackProgress::SetText(HWND control, std::wstring& shown, const std::wstring& text) {
  // Skipping unchanged text avoids repainting the labels on every report.
  if (shown == text) return;
  shown = text;
  ::SetWindowTextW(control, text.c_str());
}

bool Win32PackProgress::Report(Step step, const std::string& fileName, int filePercent, int overallPercent) {
  // The clock decides per report: skip, show the window now, or update it.
  const PackProgressClock::Turn turn = clock_.TurnOf(overallPercent, window_ != nullptr);
  // A skipped report serves no messages at all.
  if (turn == PackProgressClock::Turn::kSkip) return clock_.Cancelled();
  if (turn == PackProgressClock::Turn::kShow) Show();
  // Reached when the window could not be made.
  if (window_ == nullptr) {
    ServeMessagesWithoutInput();
    return clock_.Cancelled();
  }
  // After a cancel the labels and bars stay as they were, but messages are still served so the
  // window keeps painting.
  if (!clock_.Cancelled()) {
    filePercent = std::clamp(filePercent, 0, 100);
    overallPercent = std::clamp(overallPercent, 0, 100);
    SetText(nameLabel_, nameShown_, NameText(step, fileName));
    SetText(filePercentLabel_, filePercentShown_,
            fileName.empty() ? std::wstring() : Utf16From(FilePercentText(filePercent)));
    ::SendMessageW(fileBar_, PBM_SETPOS, static_cast<WPARAM>(filePercent), 0);
    ::SendMessageW(overallBar_, PBM_SETPOS, static_cast<WPARAM>(overallPercent), 0);
  }
  // The owner is disabled: only this window takes input now.
  MSG message;
  // The loop stops as soon as window_ is cleared.
  for (int served = 0; served < kMessagesPerReport && window_ != nullptr; ++served) {
    if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) break;
    if (message.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    // This gives Tab, Enter and Escape their dialog meaning; a message it handled must not be
    // dispatched again.
    if (::IsDialogMessageW(window_, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return clock_.Cancelled();
}

void Win32PackProgress::End() noexcept {
  clock_.Stop();
  if (window_ != nullptr) {
    // The owner is read from the window itself, which is the root window Show passed.
    const HWND owner = ::GetWindow(window_, GW_OWNER);
    // The owner takes input again before this window goes, so that the
    // system hands the activation back to it and not to another program.
    if (owner != nullptr && ownerWasEnabled_) ::EnableWindow(owner, TRUE);
    const HWND window = window_;
    // window_ is cleared before DestroyWindow so the procedure stops forwarding to Handle.
    window_ = nullptr;
    ::DestroyWindow(window);
    if (owner != nullptr) {
      if (::GetActiveWindow() != owner) ::SetActiveWindow(owner);
      // Focus goes back to where it was if that window still lives inside the owner, otherwise to
      // the owner.
      const bool focusStays = focusBefore_ != nullptr && ::IsWindow(focusBefore_) && ::IsChild(owner, focusBefore_);
      ::SetFocus(focusStays ? focusBefore_ : owner);
    }
  }
  // Everything is reset, so a second End (the destructor calls it too) does nothing and Show can
  // build a new window.
  nameLabel_ = filePercentLabel_ = fileBar_ = overallBar_ = cancelButton_ = nullptr;
  focusBefore_ = nullptr;
  ownerWasEnabled_ = false;
  // The font is deleted only after the controls using it are gone.
  if (font_ != nullptr) ::DeleteObject(font_);
  font_ = nullptr;
}

}  // namespace varnock
