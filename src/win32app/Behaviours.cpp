// Subclassed behaviour of the system's controls.
#include "win32app/Behaviours.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <set>

#include "win32app/Ui.h"

namespace varnock::win32 {
namespace {

// The subclass ids, one for each procedure, so that each subclass can be added to a window and
// removed from it on its own; RemoveWindowSubclass matches both the procedure and the id.
constexpr UINT_PTR kWheelId = 1;
constexpr UINT_PTR kTabId = 2;
constexpr UINT_PTR kKeyUpId = 3;
constexpr UINT_PTR kMenuId = 4;
constexpr UINT_PTR kDateId = 5;

// The box, or the combo box the box is the edit field of.
HWND OwningBox(HWND window) {
  // A class name longer than the buffer is cut short and fails the comparison, so such a parent is
  // never taken for a combo box and the window itself counts as the box.
  wchar_t name[32] = {};
  HWND parent = GetParent(window);
  if (parent != nullptr && GetClassNameW(parent, name, 32) > 0 && lstrcmpiW(name, WC_COMBOBOXW) == 0) return parent;
  return window;
}

// True when the box itself or any window inside it, such as an editable combo box's field, holds
// the focus.
bool HasFocusWithin(HWND box) {
  HWND focus = GetFocus();
  return focus != nullptr && (focus == box || IsChild(box, focus));
}

LRESULT CALLBACK WheelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  // Without the focus, a wheel message is answered with 0 and goes neither to the control nor
  // onwards, so it changes no value; focus in either the combo box or its field lets the wheel
  // through to both.
  if ((message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL) && !HasFocusWithin(OwningBox(window))) return 0;
  // Each procedure removes its own subclass on WM_NCDESTROY, the last message a window is sent.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, WheelProc, kWheelId);
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK TabProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_GETDLGCODE) {
    // The control's own dialog code comes first, and only the bits that keep the Tab are cleared
    // from it, so every other key still reaches the memo.
    LRESULT code = DefSubclassProc(window, message, wParam, lParam);
    const auto* asked = reinterpret_cast<const MSG*>(lParam);
    // Only the Control key is tested, so Tab and Shift+Tab go to the dialog manager, while
    // Ctrl+Tab is left to the memo.
    if (asked != nullptr && asked->message == WM_KEYDOWN && asked->wParam == VK_TAB &&
        (GetKeyState(VK_CONTROL) & 0x8000) == 0)
      code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
    return code;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, TabProc, kTabId);
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK KeyUpProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  // The keys pressed while the box had the focus; the set is made in ReportKeyUp and freed here on
  // WM_NCDESTROY.
  auto* down = reinterpret_cast<std::set<WPARAM>*>(data);
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: down->insert(wParam); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      // The control handles the release first. A key pressed while another window had the focus is
      // not in the set, so erase returns 0 and nothing is sent: an Enter pressed in a dialog and
      // released after the focus came back goes unreported.
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      if (down->erase(wParam) > 0)
        SendMessageW(GetAncestor(window, GA_ROOT), kBoxKeyUp, static_cast<WPARAM>(GetDlgCtrlID(window)),
                     reinterpret_cast<LPARAM>(window));
      return result;
    }
    // Losing the focus forgets the keys still held, so their releases after the focus returns are
    // not reported.
    case WM_KILLFOCUS: down->clear(); break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, KeyUpProc, kKeyUpId);
      // The set is freed only after the subclass is gone, so this procedure never reads it again.
      delete down;
      break;
    default: break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

constexpr const wchar_t* kDateDropClass = L"VarnockDateDrop";

LRESULT CALLBACK DateDropProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(button, &paint);
      RECT face;
      GetClientRect(button, &face);
      // As the combo boxes' buttons are drawn: themed where there is a
      // theme.
      if (HTHEME theme = OpenThemeData(button, L"COMBOBOX")) {
        // Only the normal state is drawn; the button has no hot or pressed look.
        DrawThemeBackground(theme, dc, CP_DROPDOWNBUTTON, CBXS_NORMAL, &face, nullptr);
        CloseThemeData(theme);
      } else {
        DrawFrameControl(dc, &face, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
      }
      EndPaint(button, &paint);
      return 0;
    }
    // The click does not activate the button; the focus is given to the date box below instead.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_LBUTTONDOWN: {
      // The date box's own button lies under this one, at its right edge.
      HWND date = GetParent(button);
      RECT box;
      GetClientRect(date, &box);
      // Three pixels in from the box's right edge at half its height: a 120×24 client area gives
      // (117, 12), which lies on the date box's own button, so the press and release sent there
      // drop its calendar.
      const LPARAM at = MAKELPARAM(box.right - 3, box.bottom / 2);
      SetFocus(date);
      SendMessageW(date, WM_LBUTTONDOWN, MK_LBUTTON, at);
      SendMessageW(date, WM_LBUTTONUP, 0, at);
      return 0;
    }
    default: return DefWindowProcW(button, message, wParam, lParam);
  }
}

// The drop button at the date box's right edge, as wide as a combo box's
// at the box's scale.
void PlaceDateDrop(HWND date, HWND button) {
  RECT box;
  GetClientRect(date, &box);
  // The scroll bar width is scaled by the box's dpi over WindowDpi(nullptr): if these are 144 and
  // 96, a 20-pixel metric becomes 30.
  const int width = MulDiv(GetSystemMetrics(SM_CXVSCROLL), WindowDpi(date), WindowDpi(nullptr));
  // HWND_TOP keeps the button above the date box's own, across the full height of its client area.
  SetWindowPos(button, HWND_TOP, box.right - width, 0, width, box.bottom, SWP_NOACTIVATE);
}

// Keeps the drop button in its place whenever the box is sized.
LRESULT CALLBACK DateBoxProc(HWND date, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  if (message == WM_SIZE) {
    // The default handling runs first, so the client area read in PlaceDateDrop is already the new
    // one.
    const LRESULT result = DefSubclassProc(date, message, wParam, lParam);
    // The data is the button that WidenDateDropButton passed in when it added this subclass.
    PlaceDateDrop(date, reinterpret_cast<HWND>(data));
    return result;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(date, DateBoxProc, kDateId);
  return DefSubclassProc(date, message, wParam, lParam);
}

LRESULT CALLBACK MenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_CONTEXTMENU) {
    // The message is not passed on, so the system's own edit menu never opens; lParam goes on
    // unchanged, (-1, -1) when the menu key asked.
    SendMessageW(GetAncestor(window, GA_ROOT), kBoxMenu, reinterpret_cast<WPARAM>(window), lParam);
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, MenuProc, kMenuId);
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

void TakeWheelOnlyWithFocus(HWND box) {
  SetWindowSubclass(box, WheelProc, kWheelId, 0);
  // An editable combo box's field is a window of its own under the mouse.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  // When the box is not a combo box, the call fails and only the box itself is subclassed; a
  // drop-down list reports itself as its item, which the comparison skips.
  if (GetComboBoxInfo(box, &info)) {
    if (info.hwndItem != nullptr && info.hwndItem != box) SetWindowSubclass(info.hwndItem, WheelProc, kWheelId, 0);
  }
}

void TabLeavesMemo(HWND memo) { SetWindowSubclass(memo, TabProc, kTabId, 0); }

void ReportKeyUp(HWND box) {
  // Each box gets its own set, which KeyUpProc frees with the window.
  SetWindowSubclass(box, KeyUpProc, kKeyUpId, reinterpret_cast<DWORD_PTR>(new std::set<WPARAM>));
}

void ReportContextMenu(HWND box) { SetWindowSubclass(box, MenuProc, kMenuId, 0); }

void WidenDateDropButton(HWND date) {
  // The class must be registered before the first button of that class can be made.
  RegisterWindowClass(kDateDropClass, DateDropProc);
  HWND button = CreateWindowExW(0, kDateDropClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, date, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  // If the button cannot be made, the date box keeps its own button and is not subclassed.
  if (button == nullptr) return;
  SetWindowSubclass(date, DateBoxProc, kDateId, reinterpret_cast<DWORD_PTR>(button));
  // Placed at once: a box that keeps its size is sent no WM_SIZE.
  PlaceDateDrop(date, button);
}

// The first child of the button's class; null when WidenDateDropButton made none.
HWND DateDropButton(HWND date) { return FindWindowExW(date, nullptr, kDateDropClass, nullptr); }

}  // namespace varnock::win32
