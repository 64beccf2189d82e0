// The "Release Information" page: the record's application, members and
// release boxes.
#pragma once

#include <windows.h>

#include "release/StartRecord.h"
#include "win32app/Ui.h"

namespace varnock::win32 {

class ReleaseInfoPage {
 public:
  // Makes the page's controls on `page`, in their Tab order.
  ReleaseInfoPage(ControlTable& controls, HWND page);

  void SetLists(const PickLists& lists);
  HWND AppName() const { return edAppName_; }
  HWND ReleaseType() const { return cbReleaseType_; }

 private:
  HWND edAppName_ = nullptr;
  HWND cbReleaseType_ = nullptr;
  HWND cbTeamName_ = nullptr;
  HWND cbSupplied_ = nullptr;
  HWND cbCracked_ = nullptr;
  HWND cbPackaged_ = nullptr;
  HWND cbProtection_ = nullptr;
  HWND cbOS_ = nullptr;
  HWND cbReleaseSize_ = nullptr;
  HWND cbSuffix_ = nullptr;
};

// Frames stand this far in from the page's left edge.
inline constexpr int kPageInset = 5;

// Shared by both record pages: a frame, a caption, a record edit and a
// record memo, at places within the page.
HWND MakeFrame(ControlTable& controls, HWND page, const std::wstring& title, const RECT& design);
HWND MakeCaption(ControlTable& controls, HWND page, const std::wstring& text, int left, int top, int width = 0,
                 int height = 14);
HWND MakeRecordEdit(ControlTable& controls, HWND page, const char* field, const RECT& design, int id = 0);
HWND MakeRecordMemo(ControlTable& controls, HWND page, const char* field, const RECT& design);
// "Name {A}:" for the field whose control has this name.
std::wstring FieldCaption(const char* name);
// The drop-down list, replacing what it held; the typed text stays.
void SetComboList(HWND combo, const LineList& entries);

}  // namespace varnock::win32
