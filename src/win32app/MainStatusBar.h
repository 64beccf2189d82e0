// The status bar: the hint panel, the clock (the locale's time separator)
// and today's date in the locale's long form, as wide as it needs.
#pragma once

#include <windows.h>

#include <string>

#include "win32app/Ui.h"

namespace varnock::win32 {

class MainStatusBar {
 public:
  explicit MainStatusBar(HWND parent);

  HWND Window() const { return bar_; }
  // Font and panels for a scale; returns the bar's height.
  int ApplyScale(const Scale& scale, const UiFonts& fonts);
  // The first panel's text.
  void SetHint(const std::wstring& hint);
  const std::wstring& Hint() const { return hint_; }
  // The clock and the date, as they are now; the panels follow a new date.
  void Tick();

 private:
  void SetParts();
  // Today as the date panel shows it.
  static std::wstring TodayText();

  HWND bar_;
  Scale scale_;
  HFONT font_ = nullptr;
  std::wstring hint_;
  std::wstring shownDate_;
};

}  // namespace varnock::win32
