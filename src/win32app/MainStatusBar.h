// The status bar: the hint panel, the clock (the locale's time separator)
// and today's date in the locale's long form, as wide as it needs.
#pragma once

#include <windows.h>

#include <string>

#include "win32app/Ui.h"

namespace varnock::win32 {

class MainStatusBar {
 public:
  static constexpr int kParts = 3;

  explicit MainStatusBar(HWND parent);

  HWND Window() const { return bar_; }
  // Font and panels for a scale; returns the bar's height.
  int ApplyScale(const Scale& scale, const UiFonts& fonts);
  // The first panel's text.
  void SetHint(const std::wstring& hint);
  const std::wstring& Hint() const { return texts_[0]; }
  // The clock and the date, as they are now; the panels follow a new date.
  void Tick();
  // A panel's text as it is drawn: the hint, the clock, the date.
  const std::wstring& Text(int part) const { return texts_[part]; }
  // The space kept between a panel's text and its borders.
  int Margin() const { return scale_.Px(4); }
  // Draws a panel's text, for the window's WM_DRAWITEM.
  void Draw(const DRAWITEMSTRUCT& item) const;

 private:
  void SetParts();
  void SetText(int part, const std::wstring& text);
  int PanelWidth(const std::wstring& text) const;
  // Today as the date panel shows it.
  static std::wstring TodayText();
  // A time as the clock shows it, with the locale's separator.
  static std::wstring ClockText(const SYSTEMTIME& time);

  HWND bar_;
  Scale scale_;
  HFONT font_ = nullptr;
  std::wstring texts_[kParts];
  std::wstring shownDate_;
};

}  // namespace varnock::win32
