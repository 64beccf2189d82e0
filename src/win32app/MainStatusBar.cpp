// The status bar's panels, clock and date.
#include "win32app/MainStatusBar.h"

#include <commctrl.h>

#include <algorithm>

#include "win32app/ControlIds.h"

namespace varnock::win32 {

MainStatusBar::MainStatusBar(HWND parent) {
  bar_ =
      CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                      reinterpret_cast<HMENU>(static_cast<intptr_t>(kStatusBar)), GetModuleHandleW(nullptr), nullptr);
}

int MainStatusBar::ApplyScale(const Scale& scale, const UiFonts& fonts) {
  scale_ = scale;
  font_ = fonts.Font(FontKind::Window);
  SendMessageW(bar_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  SendMessageW(bar_, SB_SETMINHEIGHT, static_cast<WPARAM>(scale.Px(19)), 0);
  SendMessageW(bar_, WM_SIZE, 0, 0);
  RECT status;
  GetWindowRect(bar_, &status);
  SetParts();
  return status.bottom - status.top;
}

void MainStatusBar::SetHint(const std::wstring& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  SendMessageW(bar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(hint_.c_str()));
}

void MainStatusBar::SetParts() {
  // The date panel is 100 pixels wide, or as wide as today's date needs in
  // the bar's font: a long month name needs more in some fonts. The hint
  // panel gives up the width.
  RECT bar;
  GetClientRect(bar_, &bar);
  int dateWidth = scale_.Px(100);
  const std::wstring date = TodayText();
  if (!date.empty() && font_ != nullptr) dateWidth = std::max(dateWidth, TextExtent(bar_, font_, date) + scale_.Px(12));
  const int parts[3] = {std::min(scale_.Px(370), static_cast<int>(bar.right) - dateWidth - scale_.Px(80)),
                        static_cast<int>(bar.right) - dateWidth, -1};
  SendMessageW(bar_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
}

std::wstring MainStatusBar::TodayText() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  wchar_t date[255] = L"";
  if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_USE_ALT_CALENDAR, &now, L"ddd, dd MMMM yyyy", date, 255) <= 0) return {};
  return date;
}

void MainStatusBar::Tick() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  wchar_t separator[8] = L":";
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, 8) <= 1) lstrcpyW(separator, L":");
  wchar_t clock[64];
  wsprintfW(clock, L"\t\t%02u%s%02u%s%02u", now.wHour, separator, now.wMinute, separator, now.wSecond);
  SendMessageW(bar_, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(clock));
  const std::wstring date = TodayText();
  if (date != shownDate_) {
    shownDate_ = date;
    SetParts();
  }
  const std::wstring panel = L"\t\t" + date;
  SendMessageW(bar_, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(panel.c_str()));
}

}  // namespace varnock::win32
