// The About page.
#include "win32app/AboutPage.h"

#include <commctrl.h>

#include "platform/CodePage.h"
#include "win32app/Behaviours.h"
#include "win32app/ControlIds.h"
#include "win32app/PreviewText.h"
#include "win32app/Resources.h"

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

std::string AboutPage::AboutBytes() {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDR_ABOUT), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded == nullptr ? nullptr : LockResource(loaded);
  if (bytes == nullptr) return {};
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

AboutPage::AboutPage(HWND page) : page_(page) {
  memo_ = CreateWindowExW(
      0, WC_EDITW, L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_CENTER | ES_READONLY | ES_AUTOVSCROLL, 0, 0, 10, 10,
      page, reinterpret_cast<HMENU>(static_cast<intptr_t>(kAboutMemo)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(memo_, EM_SETLIMITTEXT, 0, 0);
  SetWindowTextW(memo_, ScreenText(AboutBytes(), CodePage::Cp866).c_str());
  SetWindowSubclass(memo_, ArrowProc, 1, 0);
  ReportContextMenu(memo_);
}

void AboutPage::Layout(HFONT fixedFont) {
  SendMessageW(memo_, WM_SETFONT, reinterpret_cast<WPARAM>(fixedFont), TRUE);
  RECT client;
  GetClientRect(page_, &client);
  SetWindowPos(memo_, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace varnock::win32
