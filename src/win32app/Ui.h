// What every part of the window shares: the scale of the monitor the
// window is on, the two fonts, UTF-8 text in and out of controls, and the
// place of every control in 96-dpi pixels, so that a move to a monitor of
// another scale lays the window out again.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace varnock::win32 {

// Pixels of the design (96 dpi) on the current monitor.
class Scale {
 public:
  explicit Scale(int dpi = 96) : dpi_(dpi) {}
  int Dpi() const { return dpi_; }
  int Px(int designPixels) const { return MulDiv(designPixels, dpi_, 96); }

 private:
  int dpi_;
};

// The dpi of the window's monitor; 96 where the system cannot say.
int WindowDpi(HWND window);
// Per-monitor awareness for this process, where the manifest did not set it.
void BecomeDpiAware();
// The system's message font at `dpi` (the system gives it at the scale the
// session started with); Tahoma 11 pixels high where it cannot say.
HFONT MakeMessageFont(int dpi);
// A window class of this program's: arrow cursor, button-face background
// unless `background` says otherwise.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background = nullptr, HICON icon = nullptr,
                         HICON smallIcon = nullptr);
// Wheel movement gathered until it makes whole notches: the notches turned
// away from the user (negative towards), the rest kept in `rest`.
int TakeWheelNotches(int& rest, int delta);

enum class FontKind { Window, Fixed };

// The window's font (the system's message font) and the record's
// fixed-pitch font, 11 pixels high, with box-drawing glyphs.
class UiFonts {
 public:
  UiFonts() = default;
  ~UiFonts();
  UiFonts(const UiFonts&) = delete;
  UiFonts& operator=(const UiFonts&) = delete;
  // Made again for a scale; the old ones go once nothing shows them.
  void Make(const Scale& scale);
  HFONT Font(FontKind kind) const { return kind == FontKind::Fixed ? fixed_ : window_; }
  // The family the fixed font was found as.
  const std::wstring& FixedFamily() const { return fixedFamily_; }

 private:
  void Free();
  HFONT window_ = nullptr;
  HFONT fixed_ = nullptr;
  std::wstring fixedFamily_;
};

// The text of a control, as the system holds it and as UTF-8, both ways.
std::wstring ControlWideText(HWND control);
std::string ControlText(HWND control);
void SetControlText(HWND control, const std::string& text);
// In a combo box whose list holds exactly `text` (letter case included),
// that entry becomes the one selected, so the arrow keys go on from it;
// any other text, and any other control, is left as it is.
void SelectListedText(HWND control, const std::string& text);
std::wstring Wide(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
// How wide `text` is in `font`, as drawn in `window`.
int TextExtent(HWND window, HFONT font, std::wstring_view text);

// One control and where it stands in its parent, at 96 dpi.
struct Placed {
  HWND window;
  RECT design;
  FontKind font;
  // A combo box's list below its box, at 96 dpi; 0 for other controls.
  int dropHeight = 0;
  // A caption as wide as its text in its font, whatever the design says.
  bool fitText = false;
  // A frame that ends inside its parent, whatever the design says: the
  // system's borders may leave a page narrower than the design's.
  bool fitParent = false;
};

// Every control the window made, by name where it has one.
class ControlTable {
 public:
  // Makes a child control of `parent` at `design` (left, top, width,
  // height at 96 dpi) and keeps it.
  HWND Make(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle, HWND parent,
            const RECT& design, FontKind font, int id = 0, const char* name = nullptr);
  // A combo box whose box is `design` and whose list drops below it;
  // editable, or a list to pick from only.
  HWND MakeCombo(HWND parent, const RECT& design, bool editable, int id, const char* name);
  // The control last made takes the width of its text.
  void FitLastToText() { placed_.back().fitText = true; }
  // The control last made ends inside its parent, where the parent is
  // narrower than the design.
  void FitLastToParent() { placed_.back().fitParent = true; }
  // A window made elsewhere, placed and kept all the same.
  void Keep(HWND window, const RECT& design, FontKind font, const char* name = nullptr);
  // The control with this name; null for none.
  HWND Named(std::string_view name) const;
  // Moves and sizes every control for `scale` and gives it its font; the
  // parents are sized by then.
  void Place(const Scale& scale, const UiFonts& fonts) const;
  // Where a control stands now, at 96 dpi: kept controls may be moved.
  void Move(HWND window, const RECT& design);

 private:
  std::vector<Placed> placed_;
  std::vector<std::pair<std::string, HWND>> names_;
};

// Design rectangle from left, top, width, height.
inline RECT Box(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

}  // namespace varnock::win32
