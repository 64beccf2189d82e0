// The tool bar: the nine command buttons of the shared table, captions under
// their images, each as wide as its caption; the images drawn for the
// monitor's scale.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "win32app/Ui.h"

namespace varnock::win32 {

class MainToolBar {
 public:
  explicit MainToolBar(HWND parent);
  ~MainToolBar();
  MainToolBar(const MainToolBar&) = delete;
  MainToolBar& operator=(const MainToolBar&) = delete;

  HWND Window() const { return bar_; }
  // The buttons again for a scale: the images of the nearest size below
  // it, the captions measured in its font, the separators giving up width
  // where the captions need more than `clientWidth`.
  void ApplyScale(const Scale& scale, const UiFonts& fonts, int clientWidth);
  // The bar's height as the system lays it out, never less than the design's.
  int Height(const Scale& scale) const;
  // The hint of the button under a point of the screen; null for none.
  const wchar_t* HintAt(POINT screenPoint) const;
  // The hint of a command's button; null for an id that is none.
  static const wchar_t* HintOf(int commandId);

 private:
  void LoadImages(const Scale& scale);
  void AddButtons(const Scale& scale, const UiFonts& fonts, int clientWidth);

  HWND bar_;
  HIMAGELIST normalImages_ = nullptr;
  HIMAGELIST hotImages_ = nullptr;
};

}  // namespace varnock::win32
