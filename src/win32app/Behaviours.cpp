// Subclassed behaviour of the system's controls.
#include "win32app/Behaviours.h"

#include <commctrl.h>

#include <set>

namespace varnock::win32 {
namespace {

constexpr UINT_PTR kWheelId = 1;
constexpr UINT_PTR kTabId = 2;
constexpr UINT_PTR kKeyUpId = 3;
constexpr UINT_PTR kMenuId = 4;

// The box, or the combo box the box is the edit field of.
HWND OwningBox(HWND window) {
  wchar_t name[32] = {};
  HWND parent = GetParent(window);
  if (parent != nullptr && GetClassNameW(parent, name, 32) > 0 && lstrcmpiW(name, WC_COMBOBOXW) == 0) return parent;
  return window;
}

bool HasFocusWithin(HWND box) {
  HWND focus = GetFocus();
  return focus != nullptr && (focus == box || IsChild(box, focus));
}

LRESULT CALLBACK WheelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if ((message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL) && !HasFocusWithin(OwningBox(window))) return 0;
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, WheelProc, kWheelId);
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK TabProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_GETDLGCODE) {
    LRESULT code = DefSubclassProc(window, message, wParam, lParam);
    const auto* asked = reinterpret_cast<const MSG*>(lParam);
    if (asked != nullptr && asked->message == WM_KEYDOWN && asked->wParam == VK_TAB &&
        (GetKeyState(VK_CONTROL) & 0x8000) == 0)
      code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
    return code;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, TabProc, kTabId);
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK KeyUpProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* down = reinterpret_cast<std::set<WPARAM>*>(data);
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: down->insert(wParam); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      if (down->erase(wParam) > 0)
        SendMessageW(GetAncestor(window, GA_ROOT), kBoxKeyUp, static_cast<WPARAM>(GetDlgCtrlID(window)),
                     reinterpret_cast<LPARAM>(window));
      return result;
    }
    case WM_KILLFOCUS: down->clear(); break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, KeyUpProc, kKeyUpId);
      delete down;
      break;
    default: break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK MenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_CONTEXTMENU) {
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
  if (GetComboBoxInfo(box, &info)) {
    if (info.hwndItem != nullptr && info.hwndItem != box) SetWindowSubclass(info.hwndItem, WheelProc, kWheelId, 0);
  }
}

void TabLeavesMemo(HWND memo) { SetWindowSubclass(memo, TabProc, kTabId, 0); }

void ReportKeyUp(HWND box) {
  SetWindowSubclass(box, KeyUpProc, kKeyUpId, reinterpret_cast<DWORD_PTR>(new std::set<WPARAM>));
}

void ReportContextMenu(HWND box) { SetWindowSubclass(box, MenuProc, kMenuId, 0); }

}  // namespace varnock::win32
