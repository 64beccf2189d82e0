// The file view's controls.
#include "win32app/FileViewPane.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "win32app/ControlIds.h"
#include "win32app/PreviewPage.h"
#include "win32app/Ui.h"

namespace varnock::win32 {

FileViewPane::FileViewPane(HWND parent) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // Both controls are made without WS_VISIBLE; they stay hidden until Open shows them.
  line_ = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, 0, 10, 10, parent,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(kFileViewLine)), instance, nullptr);
  // The "VarnockPicture" class must already be registered, or CreateWindowExW returns null.
  picture_ = CreateWindowExW(0, L"VarnockPicture", L"", WS_CHILD | WS_VSCROLL | WS_HSCROLL, 0, 0, 10, 10, parent,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(kFileView)), instance, nullptr);
}

void FileViewPane::Place(HFONT lineFont, const RECT& area, int lineHeight, int margin) {
  SendMessageW(line_, WM_SETFONT, reinterpret_cast<WPARAM>(lineFont), FALSE);
  // With an area 800 wide at (0, 0), a margin of 8 and a line height of 24, the line stands at (8,
  // 4), 784×20, and the picture starts at y 24.
  SetWindowPos(line_, nullptr, area.left + margin, area.top + margin / 2, area.right - area.left - 2 * margin,
               lineHeight - margin / 2, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(picture_, nullptr, area.left, area.top + lineHeight, area.right - area.left,
               std::max(0, static_cast<int>(area.bottom - area.top) - lineHeight), SWP_NOZORDER | SWP_NOACTIVATE);
}

void FileViewPane::Draw(GreyPicture picture, int top, const std::string& line) {
  SetPicture(picture_, std::move(picture), top);
  SetControlText(line_, line);
}

int FileViewPane::Top() const { return PictureTop(picture_); }

void FileViewPane::Open(HWND owner) {
  if (!showing_) {
    HWND focus = GetFocus();
    // Only a focus inside `owner` is kept, so Close never hands back a window outside it.
    focusBefore_ = focus != nullptr && IsChild(owner, focus) ? focus : nullptr;
    showing_ = true;
    ShowWindow(line_, SW_SHOW);
    ShowWindow(picture_, SW_SHOW);
  }
  // The focus goes to the picture even when the view is already showing.
  SetFocus(picture_);
}

HWND FileViewPane::Close() {
  if (!showing_) return nullptr;
  showing_ = false;
  ShowWindow(picture_, SW_HIDE);
  ShowWindow(line_, SW_HIDE);
  // The remembered focus is handed back once and cleared, and the next Open records it afresh.
  return std::exchange(focusBefore_, nullptr);
}

std::string FileViewPane::Line() const { return ControlText(line_); }

}  // namespace varnock::win32
