// "Open NFO to view...": a file shown as its picture in place of the pages,
// read-only, under a line that names it and its code page. The window
// decides when it shows; this keeps the two controls and the focus to give
// back.
#pragma once

#include <windows.h>

#include <string>

#include "png/GreyPicture.h"

namespace varnock::win32 {

class FileViewPane {
 public:
  explicit FileViewPane(HWND parent);

  HWND Picture() const { return picture_; }
  HWND LineWindow() const { return line_; }
  bool Showing() const { return showing_; }
  // Where the line and the picture stand in the parent's client area.
  void Place(HFONT lineFont, const RECT& area, int lineHeight, int margin);
  // The picture with `top` rows of pixels scrolled away, and its line.
  void Draw(GreyPicture picture, int top, const std::string& line);
  // The pixel row at the top of the picture.
  int Top() const;
  // Shows the view and gives it the focus; the focus it had (a control of
  // `owner`) comes back on Close.
  void Open(HWND owner);
  // Hides the view; returns the control that had the focus before, or null.
  HWND Close();
  std::string Line() const;

 private:
  HWND line_;
  HWND picture_;
  bool showing_ = false;
  HWND focusBefore_ = nullptr;
};

}  // namespace varnock::win32
