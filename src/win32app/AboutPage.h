// The About page: the program's art in CP866, centred, silver on black,
// read-only, scrolled by the window's keys and wheel.
#pragma once

#include <windows.h>

#include <string>

namespace varnock::win32 {

class AboutPage {
 public:
  explicit AboutPage(HWND page);
  HWND Memo() const { return memo_; }
  void Layout(HFONT fixedFont);
  // Puts the art in the box; the page calls it before it shows.
  void Fill();
  // The art's bytes, with the version in its frame.
  static std::string AboutBytes();

 private:
  HWND page_;
  HWND memo_;
  std::wstring text_;
  bool filled_ = false;
};

}  // namespace varnock::win32
