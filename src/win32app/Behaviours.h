// Small changes to how the system's controls behave, made by subclassing
// them, so that they behave as the window's users expect of each box.
#pragma once

#include <windows.h>

namespace varnock::win32 {

// Sent to the top-level window when a key pressed in a box is released
// there: wParam is the box's control id.
inline constexpr UINT kBoxKeyUp = WM_APP + 1;
// Sent to the top-level window when a box's menu is asked for: wParam is the
// box, lParam the screen point as WM_CONTEXTMENU gives it.
inline constexpr UINT kBoxMenu = WM_APP + 2;

// A combo or date box takes the wheel only while it has the focus: resting
// the mouse over it and scrolling must not change the record.
void TakeWheelOnlyWithFocus(HWND box);
// Tab and Shift+Tab leave a multi-line box instead of typing a tab.
void TabLeavesMemo(HWND memo);
// The box tells its window (kBoxKeyUp) of a key released that was also
// pressed in it: the Enter that closed a dialog is released after the focus
// came back, and does not count.
void ReportKeyUp(HWND box);
// The box's menu is the window's (kBoxMenu), not the system's.
void ReportContextMenu(HWND box);
// A date box's drop button as wide as a combo box's at every scale: some
// systems keep the date box's own at its 96-dpi width. A click on it drops
// the box's calendar as a click on its own button does.
void WidenDateDropButton(HWND date);
// The button WidenDateDropButton put over the date box; null for none.
HWND DateDropButton(HWND date);

}  // namespace varnock::win32
