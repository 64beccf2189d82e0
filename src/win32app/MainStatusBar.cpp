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
  // The panels draw their own text, with a margin inside their borders that
  // the system's drawing does not keep on every system.
  for (int part = 0; part < kParts; ++part) SendMessageW(bar_, SB_SETTEXTW, part | SBT_OWNERDRAW, 0);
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
  if (hint == texts_[0]) return;
  SetText(0, hint);
}

void MainStatusBar::SetText(int part, const std::wstring& text) {
  texts_[part] = text;
  SendMessageW(bar_, SB_SETTEXTW, static_cast<WPARAM>(part) | SBT_OWNERDRAW, 0);
}

int MainStatusBar::PanelWidth(const std::wstring& text) const {
  // The text, a margin on either side, the panel's borders and the gap the
  // bar leaves between panels (or at its own edge).
  return TextExtent(bar_, font_, text) + 2 * Margin() + scale_.Px(8);
}

void MainStatusBar::SetParts() {
  // The clock and the date as wide as their texts in the bar's font (a long
  // month name needs more in some fonts, every clock the same); the hint
  // panel takes the rest of the fixed window's width.
  RECT bar;
  GetClientRect(bar_, &bar);
  int dateWidth = scale_.Px(100), clockWidth = scale_.Px(56);
  if (font_ != nullptr) {
    const std::wstring date = TodayText();
    if (!date.empty()) dateWidth = std::max(dateWidth, PanelWidth(date));
    // Every time of day fits: each digit as wide as the widest.
    WORD widest = 0;
    for (WORD digit = 1; digit < 10; ++digit)
      if (TextExtent(bar_, font_, std::to_wstring(digit)) > TextExtent(bar_, font_, std::to_wstring(widest)))
        widest = digit;
    const auto twice = static_cast<WORD>(widest * 11);
    clockWidth = PanelWidth(ClockText(SYSTEMTIME{2000, 1, 0, 1, twice, twice, twice, 0}));
  }
  const int right = static_cast<int>(bar.right);
  const int parts[kParts] = {std::max(0, right - dateWidth - clockWidth), std::max(0, right - dateWidth), -1};
  SendMessageW(bar_, SB_SETPARTS, kParts, reinterpret_cast<LPARAM>(parts));
  // Setting the parts forgets how they are drawn.
  for (int part = 0; part < kParts; ++part) SendMessageW(bar_, SB_SETTEXTW, part | SBT_OWNERDRAW, 0);
}

std::wstring MainStatusBar::TodayText() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  wchar_t date[255] = L"";
  if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_USE_ALT_CALENDAR, &now, L"ddd, dd MMMM yyyy", date, 255) <= 0) return {};
  return date;
}

std::wstring MainStatusBar::ClockText(const SYSTEMTIME& time) {
  wchar_t separator[8] = L":";
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, 8) <= 1) lstrcpyW(separator, L":");
  wchar_t clock[64];
  wsprintfW(clock, L"%02u%s%02u%s%02u", time.wHour, separator, time.wMinute, separator, time.wSecond);
  return clock;
}

void MainStatusBar::Tick() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  SetText(1, ClockText(now));
  const std::wstring date = TodayText();
  if (date != shownDate_) {
    shownDate_ = date;
    SetParts();
  }
  SetText(2, date);
}

void MainStatusBar::Draw(const DRAWITEMSTRUCT& item) const {
  if (item.itemID >= static_cast<UINT>(kParts)) return;
  const int part = static_cast<int>(item.itemID);
  RECT room = item.rcItem;
  InflateRect(&room, -Margin(), 0);
  HGDIOBJ old = SelectObject(item.hDC, font_);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
  // A hint too long for its panel ends at a whole word, never mid-word.
  const UINT alignment = part == 0 ? DT_LEFT | DT_WORD_ELLIPSIS : DT_RIGHT;
  DrawTextW(item.hDC, texts_[part].c_str(), static_cast<int>(texts_[part].size()), &room,
            alignment | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(item.hDC, old);
}

}  // namespace varnock::win32
