// The NFO and DIZ preview pages and the picture view.
#include "win32app/PreviewPage.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "win32app/Behaviours.h"
#include "win32app/PreviewText.h"
#include "win32app/Ui.h"

namespace varnock::win32 {
namespace {

// The class name that RegisterPictureClass registers and that the PreviewPage constructor gives
// its picture child.
constexpr const wchar_t* kPictureClass = L"VarnockPicture";

// Per-window state of a picture view, made at WM_NCCREATE and deleted at WM_NCDESTROY. Top and
// left are the scroll position in picture pixels. DismissId is the id Dismiss reports to the
// parent. WheelRest is handed to TakeWheelNotches on every wheel message.
struct PictureState {
  GreyPicture picture;
  int top = 0;
  int left = 0;
  int dismissId = 0;
  int wheelRest = 0;
};

// StateOf returns null before WM_NCCREATE has stored the pointer, after WM_NCDESTROY has cleared
// it, or for a window with nothing stored there.
PictureState* StateOf(HWND window) { return reinterpret_cast<PictureState*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

// Picture pixels are the design's: at a larger scale each shows larger, but
// by a whole number of screen pixels, so that every stroke of a glyph stays
// as wide as the others (150 % shows them as at 100 %, 200 % doubled).
int ZoomFactor(HWND window) { return std::max(1, WindowDpi(window) / 96); }
// Unzoom truncates: a client 251 screen pixels tall at factor 2 shows 125 picture rows.
int Zoom(HWND window, int pixels) { return pixels * ZoomFactor(window); }
// Screen pixels of the view back to picture pixels.
int Unzoom(HWND window, int pixels) { return pixels / ZoomFactor(window); }

// UpdateBars first pulls the position back so the view never runs past the picture's end, then
// sets both bars in picture pixels. The range is 0 to size - 1 and the page is the view's size.
// For example, with a picture 400 rows tall and a view of 150 rows, top can be at most 250, so 300
// becomes 250. A picture smaller than the view keeps its position at 0, and SIF_DISABLENOSCROLL
// leaves that bar shown but disabled.
void UpdateBars(HWND window, PictureState& state) {
  RECT client;
  GetClientRect(window, &client);
  const int viewWidth = Unzoom(window, client.right);
  const int viewHeight = Unzoom(window, client.bottom);
  state.top = std::clamp(state.top, 0, std::max(0, state.picture.height - viewHeight));
  state.left = std::clamp(state.left, 0, std::max(0, state.picture.width - viewWidth));
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMax = std::max(0, state.picture.height - 1);
  info.nPage = static_cast<UINT>(viewHeight);
  info.nPos = state.top;
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  info.nMax = std::max(0, state.picture.width - 1);
  info.nPage = static_cast<UINT>(viewWidth);
  info.nPos = state.left;
  SetScrollInfo(window, SB_HORZ, &info, TRUE);
}

// Scroll moves one bar's position by a line of 16 picture pixels, or by a page the size of the
// view, or to the thumb. It leaves clamping to UpdateBars, so an overshoot such as a line up at 0
// lands back in range.
void Scroll(HWND window, PictureState& state, int bar, int code) {
  RECT client;
  GetClientRect(window, &client);
  const int page = Unzoom(window, bar == SB_VERT ? client.bottom : client.right);
  int& position = bar == SB_VERT ? state.top : state.left;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  // The only thing read here is the track position, the thumb's place during and at the end of a
  // drag. It is in the picture-pixel units UpdateBars set the range in.
  GetScrollInfo(window, bar, &info);
  switch (code) {
    case SB_LINEUP: position -= 16; break;
    case SB_LINEDOWN: position += 16; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = state.picture.height; break;
    // Other codes, such as SB_ENDSCROLL, move nothing and need no repaint.
    default: return;
  }
  UpdateBars(window, state);
  // No erase: Paint covers the client itself, and WM_ERASEBKGND is swallowed as well, so the view
  // is not first blanked.
  InvalidateRect(window, nullptr, FALSE);
}

// Paint copies the picture into an 8-bit DIB whose palette entry i is grey level i. It stretches
// the DIB by the zoom factor and shifts it left and up by the zoomed scroll position, so the
// visible part starts at the client's origin. The negative biHeight makes the rows top-down, in
// the picture's own order. A width of 10 gives a stride of 12, so each row goes into a 12-byte
// slot.
void Paint(HWND window, PictureState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const GreyPicture& picture = state.picture;
  // Rows of a DIB are 4-byte aligned; the picture's are not.
  const int stride = (picture.width + 3) & ~3;
  // An empty picture draws nothing; with top and left at 0, the two fills below then blacken the
  // whole view.
  if (picture.width > 0 && picture.height > 0) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[256];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = picture.width;
    info.header.biHeight = -picture.height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = 256;
    for (int i = 0; i < 256; ++i) {
      const auto level = static_cast<BYTE>(i);
      info.colours[i] = RGBQUAD{level, level, level, 0};
    }
    // The padding bytes at the end of each row stay zero; only the first width bytes of each slot
    // are copied.
    std::vector<unsigned char> rows(static_cast<size_t>(stride) * static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
      std::copy_n(picture.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width), picture.width,
                  rows.data() + static_cast<size_t>(y) * static_cast<size_t>(stride));
    // At a whole zoom factor, COLORONCOLOR stretching repeats each picture pixel as a square block
    // of the same grey.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, -Zoom(window, state.left), -Zoom(window, state.top), Zoom(window, picture.width),
                  Zoom(window, picture.height), 0, 0, picture.width, picture.height, rows.data(),
                  reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
  }
  // What the picture leaves of the view is black, as the text box is.
  const RECT right{Zoom(window, picture.width - state.left), 0, client.right, client.bottom};
  const RECT below{0, Zoom(window, picture.height - state.top), client.right, client.bottom};
  FillRect(dc, &right, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  FillRect(dc, &below, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EndPaint(window, &paint);
}

// Dismiss reports a click from the button whose id is dismissId. SetPicture makes that id one
// below the view's own, which is the toggle in PreviewPage's numbering.
void Dismiss(HWND window, const PictureState& state) {
  SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(state.dismissId, BN_CLICKED), 0);
}

LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PictureState* state = StateOf(window);
  switch (message) {
    // The state is owned through the window from here on. Breaking to DefWindowProcW lets creation
    // go on.
    case WM_NCCREATE: {
      auto owned = std::make_unique<PictureState>();
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owned.release()));
      break;
    }
    // The pointer is cleared so that any later StateOf sees null rather than freed memory.
    case WM_NCDESTROY:
      delete state;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      break;
    case WM_PAINT:
      if (state != nullptr) {
        Paint(window, *state);
        return 0;
      }
      break;
    // Returning nonzero marks the background as erased, so the class's black brush is never
    // painted here; Paint fills every pixel.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
      // A new size changes the page in picture pixels, and may need top and left pulled back into
      // range.
      if (state != nullptr) UpdateBars(window, *state);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      if (state != nullptr) Scroll(window, *state, message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      if (state != nullptr) {
        // Each notch that TakeWheelNotches reports scrolls three lines, 48 picture pixels. A
        // positive count, the wheel turned forward, scrolls up.
        const int notches = TakeWheelNotches(state->wheelRest, GET_WHEEL_DELTA_WPARAM(wParam));
        for (int i = 0; i < 3 * std::abs(notches); ++i)
          Scroll(window, *state, SB_VERT, notches > 0 ? SB_LINEUP : SB_LINEDOWN);
      }
      return 0;
    // Asking for every key keeps Tab, Escape and Enter from being taken by the dialog key
    // handling, so each one reaches WM_KEYDOWN and dismisses the view.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      switch (wParam) {
        // A modifier pressed alone leaves the view as it is.
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_LWIN:
        case VK_RWIN: return 0;
        default:
          if (state != nullptr) Dismiss(window, *state);
          return 0;
      }
    case WM_LBUTTONDOWN:
      if (state != nullptr) Dismiss(window, *state);
      return 0;
    // The right button keeps the view and asks for its menu.
    case WM_RBUTTONDOWN: return 0;
    // The top-level window gets kBoxMenu with this view as wParam and the click's screen position,
    // as WM_CONTEXTMENU carried it, as lParam.
    case WM_CONTEXTMENU:
      SendMessageW(GetAncestor(window, GA_ROOT), kBoxMenu, reinterpret_cast<WPARAM>(window), lParam);
      return 0;
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void RegisterPictureClass() {
  RegisterWindowClass(kPictureClass, PictureProc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// SetPicture does nothing for a window without state. The given top is kept, and UpdateBars clamps
// it to the new picture. With the ids firstId to firstId + 3, the picture view is firstId + 3, so
// dismissId becomes firstId + 2, the toggle.
void SetPicture(HWND window, GreyPicture picture, int top) {
  PictureState* state = StateOf(window);
  if (state == nullptr) return;
  state->picture = std::move(picture);
  state->top = top;
  state->left = 0;
  state->dismissId = GetDlgCtrlID(window) - 1;
  UpdateBars(window, *state);
  InvalidateRect(window, nullptr, FALSE);
}

SIZE PictureSize(HWND window) {
  const PictureState* state = StateOf(window);
  return state == nullptr ? SIZE{0, 0} : SIZE{state->picture.width, state->picture.height};
}

int PictureTop(HWND window) {
  const PictureState* state = StateOf(window);
  return state == nullptr ? 0 : state->top;
}

// Each child is made 10 by 10 at the origin; Layout gives it its real place. The note and the
// picture start hidden.
PreviewPage::PreviewPage(HWND page, int firstId, const char* memoName) : page_(page), memoName_(memoName) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  auto child = [&](const wchar_t* type, const wchar_t* text, DWORD style, DWORD exStyle, int id) {
    return CreateWindowExW(exStyle, type, text, WS_CHILD | style, 0, 0, 10, 10, page,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), instance, nullptr);
  };
  // Out of the Tab order; the keys and the wheel reach it from the window.
  // Enter starts a new line: without ES_WANTRETURN a box under the loop's
  // dialog keys drops it, and the user's edit with it.
  memo_ = child(WC_EDITW, L"",
                WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL, 0, firstId);
  // A limit of 0 lifts the edit control's default text limit.
  SendMessageW(memo_, EM_SETLIMITTEXT, 0, 0);
  ReportContextMenu(memo_);
  note_ = child(WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, 0, firstId + 1);
  toggle_ = child(WC_BUTTONW, L"Picture", WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE, 0, firstId + 2);
  picture_ = child(kPictureClass, L"", WS_VSCROLL | WS_HSCROLL, 0, firstId + 3);
}

void PreviewPage::Layout(HFONT windowFont, HFONT fixedFont, int dpi) {
  windowFont_ = windowFont;
  fixedFont_ = fixedFont;
  dpi_ = dpi;
  // The bytes are read through the current code page before the box is emptied, so the same bytes
  // are shown again afterwards.
  if (reinterpret_cast<HFONT>(SendMessageW(memo_, WM_GETFONT, 0, 0)) != fixedFont) {
    // The text goes in again after its font: the box measures a text it
    // holds again for a new font, which takes seconds for a long NFO.
    const std::string bytes = Bytes();
    SetWindowTextW(memo_, L"");
    SendMessageW(memo_, WM_SETFONT, reinterpret_cast<WPARAM>(fixedFont), FALSE);
    SetWindowTextW(memo_, ScreenText(bytes, codePage_).c_str());
  }
  SendMessageW(note_, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont), FALSE);
  SendMessageW(toggle_, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont), FALSE);
  RECT client;
  GetClientRect(page_, &client);
  // The design sizes are at 96 DPI: at 144 DPI a row is 30 pixels and the toggle is 96 wide.
  const int row = MulDiv(20, dpi, 96);
  const int toggleWidth = MulDiv(64, dpi, 96);
  // The note takes the width beside the toggle and as many lines as it
  // needs there; the box gives up the height.
  int noteHeight = row;
  // DT_CALCRECT keeps the given width and returns the height the wrapped note needs in
  // needed.bottom. A note measuring 36 pixels at 96 DPI takes 40, and any note takes at least one
  // row.
  if (!noteText_.empty()) {
    HDC dc = GetDC(note_);
    HGDIOBJ old = SelectObject(dc, windowFont);
    RECT needed{0, 0, client.right - toggleWidth - MulDiv(8, dpi, 96), 0};
    const std::wstring text = Wide(noteText_);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(note_, dc);
    noteHeight = std::max(row, static_cast<int>(needed.bottom) + MulDiv(4, dpi, 96));
  }
  // The box and the picture share the height left above the note, and this is zero when the page
  // is shorter than the note. Both get the same rectangle, so either one shows in the other's
  // place.
  const int boxHeight = std::max(0, static_cast<int>(client.bottom) - noteHeight);
  SetWindowPos(memo_, nullptr, 0, 0, client.right, boxHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(picture_, nullptr, 0, 0, client.right, boxHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  // The note sits 4 pixels in from the left and 2 below the box, and ends 8 pixels short of the
  // toggle at the right.
  SetWindowPos(note_, nullptr, MulDiv(4, dpi, 96), boxHeight + MulDiv(2, dpi, 96),
               client.right - toggleWidth - MulDiv(8, dpi, 96), noteHeight - MulDiv(2, dpi, 96),
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(toggle_, nullptr, client.right - toggleWidth, boxHeight, toggleWidth, row,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Bytes reads the box's current text, with any edits, and encodes it back through the current code
// page.
std::string PreviewPage::Bytes() const { return ScreenTextBytes(ControlWideText(memo_), codePage_); }

// ShowBytes sends the bytes through the current code page into the box.
void PreviewPage::ShowBytes(const std::string& bytes) {
  SetWindowTextW(memo_, ScreenText(bytes, codePage_).c_str());
  // New text makes a picture of the old one stale.
  if (showingPicture_) ShowText();
}

void PreviewPage::SetLines(const LineList& lines) { ShowBytes(JoinLinesCrLf(lines)); }

// The bytes are read through the old page before codePage_ changes, then shown through the new
// one. Choosing the same page again returns before any round trip.
void PreviewPage::SetCodePage(CodePage page) {
  if (page == codePage_) return;
  const std::string bytes = Bytes();
  codePage_ = page;
  ShowBytes(bytes);
}

// SetNote lays the page out again only once a first Layout has supplied the fonts and DPI.
void PreviewPage::SetNote(const std::string& note) {
  noteText_ = note;
  SetWindowTextW(note_, Wide(note).c_str());
  ShowWindow(note_, note.empty() ? SW_HIDE : SW_SHOW);
  if (windowFont_ != nullptr) Layout(windowFont_, fixedFont_, dpi_);
}

void PreviewPage::ShowPicture(GreyPicture picture, int lineHeight) {
  const int topLine = static_cast<int>(SendMessageW(memo_, EM_GETFIRSTVISIBLELINE, 0, 0));
  SetPicture(picture_, std::move(picture), topLine * lineHeight);
  ShowWindow(picture_, SW_SHOW);
  ShowWindow(memo_, SW_HIDE);
  SendMessageW(toggle_, BM_SETCHECK, BST_CHECKED, 0);
  showingPicture_ = true;
  SetFocus(picture_);
}

void PreviewPage::ShowText() {
  // Focus moves to the box only if the picture had it, so focus held elsewhere stays where it is.
  const bool pictureHadFocus = GetFocus() == picture_;
  ShowWindow(memo_, SW_SHOW);
  ShowWindow(picture_, SW_HIDE);
  SendMessageW(toggle_, BM_SETCHECK, BST_UNCHECKED, 0);
  showingPicture_ = false;
  if (pictureHadFocus) SetFocus(memo_);
}

}  // namespace varnock::win32
