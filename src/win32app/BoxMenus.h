// The menus of the preview boxes, their pictures, the About box and the file
// view, as the right button or the menu key opens them; labels and choices
// from the table both windows share.
#pragma once

#include <windows.h>

#include "platform/CodePage.h"
#include "png/PictureFont.h"

namespace varnock::win32 {

enum class MenuBox { PreviewText, PreviewPicture, AboutText, FileView };

// What the menu of a box offers, and which choices it shows checked.
struct BoxMenuState {
  MenuBox box;
  bool canUndo = false;
  bool selected = false;
  bool canPaste = false;
  bool showingPicture = false;
  PictureLook look = PictureLook::Vga;
  CodePage viewPage = CodePage::Cp866;
};

// The menu, owned by the caller (DestroyMenu takes its submenus too).
HMENU MakeBoxMenu(const BoxMenuState& state);

}  // namespace varnock::win32
