// Scale, fonts, text and places of the window's controls.
#include "win32app/Ui.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/Win32Text.h"

namespace varnock::win32 {
namespace {

// What a frame fitted to its parent leaves free at the parent's right edge.
constexpr int kParentMargin = 2;

// Resolved at run time: older systems (and some Wine versions) lack them.
template <typename Function>
Function User32Function(const char* name) {
  // GetModuleHandleW does not load the module; a missing module or a missing export both give
  // null, which callers test before any call.
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 == nullptr ? nullptr
                           : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Returning 0 stops the enumeration at the first match, since one is enough to know the family
  // exists.
  return 0;
}

bool FamilyInstalled(const wchar_t* family) {
  HDC screen = GetDC(nullptr);
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  // lstrcpynW cuts a longer name to fit LF_FACESIZE, terminator included.
  lstrcpynW(wanted.lfFaceName, family, LF_FACESIZE);
  bool found = false;
  EnumFontFamiliesExW(screen, &wanted, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

int WindowDpi(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  // Looked up once for the process; a null window, a missing function or a zero answer all fall
  // back to the screen's vertical dpi, and to 96 when that is not positive.
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (getDpiForWindow != nullptr && window != nullptr) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi != 0) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

void BecomeDpiAware() {
  using SetContextFn = BOOL(WINAPI*)(HANDLE);
  using SetAwareFn = BOOL(WINAPI*)();
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
  if (const auto setContext = User32Function<SetContextFn>("SetProcessDpiAwarenessContext")) {
    // -4 is the per-monitor v2 context; when the call fails, as it does where the awareness is
    // already set, the process asks for system awareness instead.
    if (setContext(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)))) return;
  }
  if (const auto setAware = User32Function<SetAwareFn>("SetProcessDPIAware")) setAware();
}

HFONT MakeMessageFont(int dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  LOGFONTW message{};
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    message = metrics.lfMessageFont;
    // The system's height is at the dpi WindowDpi(nullptr) reports, so it is rescaled to `dpi`:
    // -12 at 96 becomes -18 at 144.
    message.lfHeight = MulDiv(message.lfHeight, dpi, WindowDpi(nullptr));
  } else {
    // A negative height asks for the character height: 11 pixels at 96 dpi, 14 at 120.
    message.lfHeight = -MulDiv(11, dpi, 96);
    lstrcpynW(message.lfFaceName, L"Tahoma", LF_FACESIZE);
  }
  return CreateFontIndirectW(&message);
}

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background, HICON icon, HICON smallIcon) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = procedure;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground =
      background != nullptr ? background : reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  type.hIcon = icon;
  type.hIconSm = smallIcon;
  type.lpszClassName = name;
  RegisterClassExW(&type);
}

int TakeWheelNotches(int& rest, int delta) {
  // Division truncates toward zero: deltas of 60 and 60 give 0 notches and then 1, leaving 0; a
  // rest of -180 gives -1 notch and keeps -60.
  rest += delta;
  const int notches = rest / WHEEL_DELTA;
  rest -= notches * WHEEL_DELTA;
  return notches;
}

UiFonts::~UiFonts() { Free(); }

void UiFonts::Free() {
  if (window_ != nullptr) DeleteObject(window_);
  if (fixed_ != nullptr) DeleteObject(fixed_);
  // Cleared so a later Free, as from the destructor after Make, does not delete the same fonts
  // twice.
  window_ = fixed_ = nullptr;
}

void UiFonts::Make(const Scale& scale) {
  Free();
  window_ = MakeMessageFont(scale.Dpi());

  // The record's font, or the first fixed-pitch family here that has the
  // box-drawing glyphs the notes are drawn with.
  if (fixedFamily_.empty()) {
    // Chosen only on the first Make and reused at every later scale; the first family of the list
    // that is installed wins, and Courier New is kept when none is.
    fixedFamily_ = L"Courier New";
    for (const wchar_t* family : {L"Lucida Console", L"Consolas", L"DejaVu Sans Mono", L"Liberation Mono"}) {
      if (FamilyInstalled(family)) {
        fixedFamily_ = family;
        break;
      }
    }
  }
  LOGFONTW fixed{};
  // 11 design pixels scaled to the monitor, negative so the height is the characters', not the
  // cell's.
  fixed.lfHeight = -scale.Px(11);
  fixed.lfCharSet = DEFAULT_CHARSET;
  fixed.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  fixed.lfQuality = CLEARTYPE_QUALITY;
  lstrcpynW(fixed.lfFaceName, fixedFamily_.c_str(), LF_FACESIZE);
  fixed_ = CreateFontIndirectW(&fixed);
}

std::wstring Wide(std::string_view utf8) { return Utf16From(std::string(utf8)); }

std::string Narrow(std::wstring_view wide) { return Utf8From(std::wstring(wide)); }

std::wstring ControlWideText(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(control, text.data(), length + 1);
  // The length reported is only an upper bound, so the text is cut to what GetWindowTextW copied,
  // and to empty on 0.
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

std::string ControlText(HWND control) { return Narrow(ControlWideText(control)); }

int TextExtent(HWND window, HFONT font, std::wstring_view text) {
  HDC dc = GetDC(window);
  // The font is put into the window's device context for the measure and the old one restored
  // before the context is released.
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size.cx;
}

void SetControlText(HWND control, const std::string& text) { SetWindowTextW(control, Wide(text).c_str()); }

void SelectListedText(HWND control, const std::string& text) {
  wchar_t windowClass[16] = {};
  // A class name longer than the buffer is cut and so never matches the combo box class.
  GetClassNameW(control, windowClass, 16);
  if (std::wstring_view(windowClass) != WC_COMBOBOXW) return;
  const std::wstring wanted = Wide(text);
  const LRESULT count = SendMessageW(control, CB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    const LRESULT length = SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // Entries of another length are skipped without reading their text.
    if (length < 0 || static_cast<size_t>(length) != wanted.size()) continue;
    std::wstring entry(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(static_cast<size_t>(length));
    // The system's own search ignores letter case; a box in small letters
    // must keep them, so only the very same text is selected.
    if (entry == wanted) {
      SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
      return;
    }
  }
}

HWND ControlTable::Make(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle, HWND parent,
                        const RECT& design, FontKind font, int id, const char* name) {
  // The design rectangle is used unscaled at first; Place later gives the real position and size.
  // WS_CHILD is always added, and `id` travels in the menu argument as the child's id.
  HWND window = CreateWindowExW(exStyle, windowClass, text.c_str(), style | WS_CHILD, design.left, design.top,
                                design.right - design.left, design.bottom - design.top, parent,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), GetModuleHandleW(nullptr), nullptr);
  // A control that failed to be made is not kept, so the table holds only real windows.
  if (window != nullptr) Keep(window, design, font, name);
  return window;
}

HWND ControlTable::MakeCombo(HWND parent, const RECT& design, bool editable, int id, const char* name) {
  const DWORD style =
      WS_TABSTOP | WS_GROUP | WS_VISIBLE | WS_VSCROLL | CBS_AUTOHSCROLL | (editable ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
  HWND combo = Make(WC_COMBOBOXW, L"", style, 0, parent, design, FontKind::Fixed, id, name);
  // The entry Keep just added is the last one; a failed control added none, so then nothing is
  // changed.
  if (combo != nullptr) placed_.back().dropHeight = 160;
  return combo;
}

void ControlTable::Keep(HWND window, const RECT& design, FontKind font, const char* name) {
  placed_.push_back(Placed{window, design, font});
  // Named returns the first window kept under a name, so a later one under the same name is never
  // found.
  if (name != nullptr) names_.emplace_back(name, window);
}

HWND ControlTable::Named(std::string_view name) const {
  for (const auto& [known, window] : names_)
    if (known == name) return window;
  return nullptr;
}

void ControlTable::Move(HWND window, const RECT& design) {
  for (Placed& placed : placed_)
    if (placed.window == window) placed.design = design;
}

void ControlTable::Place(const Scale& scale, const UiFonts& fonts) const {
  for (const Placed& placed : placed_) {
    const RECT& d = placed.design;
    // The height is the difference of the scaled edges, not the scaled height, so controls that
    // touch in the design still touch after rounding.
    const int height = scale.Px(d.bottom) - scale.Px(d.top);
    int width = scale.Px(d.right) - scale.Px(d.left);
    if (placed.fitText)
      width = TextExtent(placed.window, fonts.Font(placed.font), ControlWideText(placed.window)) + scale.Px(4);
    if (placed.fitParent) {
      RECT parent;
      GetClientRect(GetParent(placed.window), &parent);
      // At 96 dpi, a parent 300 pixels wide and a left edge of 10 cap the width at 288.
      width = std::min(width, static_cast<int>(parent.right) - scale.Px(kParentMargin) - scale.Px(d.left));
    }
    // A combo box's window takes its drop-down list's height as well, so the list has room below
    // the field.
    SetWindowPos(placed.window, nullptr, scale.Px(d.left), scale.Px(d.top), width, height + scale.Px(placed.dropHeight),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(placed.window, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.Font(placed.font)), FALSE);
    // A combo box's own height follows its font; its field is set to the
    // height the design gives the box, less the frame.
    if (placed.dropHeight > 0) SendMessageW(placed.window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height - 6);
  }
}

}  // namespace varnock::win32
