// The About page.
#include "win32app/AboutPage.h"

#include <commctrl.h>

#include "platform/CodePage.h"
#include "session/AboutArt.h"
#include "win32app/Behaviours.h"
#include "win32app/ControlIds.h"
#include "win32app/PreviewText.h"

namespace varnock::win32 {
namespace {

// The art is to be read, not edited: an arrow, not the text cursor.
LRESULT CALLBACK ArrowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return TRUE;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, ArrowProc, 1);
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

void AboutPage::Fill() {
  // Measuring the art takes a third of a second: not at start, but when
  // the page is first shown.
  if (filled_) return;
  filled_ = true;
  SetWindowTextW(memo_, text_.c_str());
}

std::string AboutPage::AboutBytes() { return std::string(AboutArt()); }

AboutPage::AboutPage(HWND page) : page_(page) {
  memo_ = CreateWindowExW(
      0, WC_EDITW, L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_CENTER | ES_READONLY | ES_AUTOVSCROLL, 0, 0, 10, 10,
      page, reinterpret_cast<HMENU>(static_cast<intptr_t>(kAboutMemo)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(memo_, EM_SETLIMITTEXT, 0, 0);
  text_ = ScreenText(AboutBytes(), CodePage::Cp866);
  SetWindowSubclass(memo_, ArrowProc, 1, 0);
  ReportContextMenu(memo_);
}

void AboutPage::Layout(HFONT fixedFont) {
  // The text goes in after its font: the box measures a text it holds
  // again for a new font, which took more than a second for the art.
  if (reinterpret_cast<HFONT>(SendMessageW(memo_, WM_GETFONT, 0, 0)) != fixedFont) {
    SetWindowTextW(memo_, L"");
    SendMessageW(memo_, WM_SETFONT, reinterpret_cast<WPARAM>(fixedFont), FALSE);
    if (filled_) SetWindowTextW(memo_, text_.c_str());
  }
  RECT client;
  GetClientRect(page_, &client);
  SetWindowPos(memo_, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace varnock::win32
