// The "Release Information" page.
#include "win32app/ReleaseInfoPage.h"

#include <commctrl.h>

#include "release/ReleaseFields.h"
#include "win32app/Behaviours.h"
#include "win32app/ControlIds.h"

namespace varnock::win32 {

std::wstring FieldCaption(const char* name) { return Wide(FieldNamed(name).caption) + L":"; }

HWND MakeFrame(ControlTable& controls, HWND page, const std::wstring& title, const RECT& design) {
  RECT inset = design;
  OffsetRect(&inset, kPageInset, 0);
  HWND frame = controls.Make(WC_BUTTONW, title, WS_VISIBLE | BS_GROUPBOX, 0, page, inset, FontKind::Window);
  // The page the tab control leaves may be narrower than the design's:
  // the frame's right edge stays on it.
  if (frame != nullptr) controls.FitLastToParent();
  return frame;
}

HWND MakeCaption(ControlTable& controls, HWND page, const std::wstring& text, int left, int top, int width,
                 int height) {
  HWND caption = controls.Make(WC_STATICW, text, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, page,
                               Box(left, top, width, height), FontKind::Window);
  // Without a width of its own a caption is as wide as its text.
  if (width == 0 && caption != nullptr) controls.FitLastToText();
  return caption;
}

HWND MakeRecordEdit(ControlTable& controls, HWND page, const char* field, const RECT& design, int id) {
  return controls.Make(WC_EDITW, L"", WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, page,
                       design, FontKind::Fixed, id == 0 ? kOtherControl : id, field);
}

HWND MakeRecordMemo(ControlTable& controls, HWND page, const char* field, const RECT& design) {
  // A memo whose lines wrap at the template's width wraps at the box's.
  const DWORD wrap = FieldNamed(field).wraps ? 0 : ES_AUTOHSCROLL;
  HWND memo = controls.Make(WC_EDITW, L"",
                            WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | wrap,
                            WS_EX_CLIENTEDGE, page, design, FontKind::Fixed, kOtherControl, field);
  // No limit but memory, as in the record.
  SendMessageW(memo, EM_SETLIMITTEXT, 0, 0);
  TabLeavesMemo(memo);
  return memo;
}

void SetComboList(HWND combo, const LineList& entries) {
  const std::string text = ControlText(combo);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& entry : entries)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry).c_str()));
  SetControlText(combo, text);
}

namespace {

HWND MakeFieldCombo(ControlTable& controls, HWND page, const char* field, const RECT& design, int id = 0) {
  HWND combo = controls.MakeCombo(page, design, true, id == 0 ? kOtherControl : id, field);
  TakeWheelOnlyWithFocus(combo);
  return combo;
}

}  // namespace

ReleaseInfoPage::ReleaseInfoPage(ControlTable& controls, HWND page) {
  const int x = kPageInset;
  // Frames first: they are drawn below the boxes they hold. Each ends a
  // row above the next, so that neither draws over the other's edge.
  MakeFrame(controls, page, L"Application", Box(0, 0, 567, 60));
  MakeFrame(controls, page, L"Members info", Box(0, 60, 567, 66));
  MakeFrame(controls, page, L"Release Info", Box(0, 126, 567, 313));

  // Application: labelled edits, each caption 3 pixels above its box.
  const int appTop = 0 + 30;
  const char* appFields[] = {"edAppName", "edCopyright", "edURL"};
  const int appLefts[] = {12, 195, 378};
  for (int i = 0; i < 3; ++i) MakeCaption(controls, page, FieldCaption(appFields[i]), x + appLefts[i], appTop - 16);
  // Members and release: two rows of four captions, 138 pixels apart.
  const char* memberFields[] = {"cbTeamName", "cbSupplied", "cbCracked", "cbPackaged"};
  const char* releaseFields[] = {"cbReleaseType", "cbProtection", "cbOS", "dtReleaseDate"};
  for (int i = 0; i < 4; ++i) {
    MakeCaption(controls, page, FieldCaption(memberFields[i]), x + 12 + 138 * i, 60 + 18, 134);
    MakeCaption(controls, page, FieldCaption(releaseFields[i]), x + 12 + 138 * i, 126 + 18, 134);
  }
  const int r = 126;  // the release frame's top
  MakeCaption(controls, page, FieldCaption("cbReleaseSize"), x + 12, r + 66);
  MakeCaption(controls, page, FieldCaption("edFileName"), x + 272, r + 66);
  MakeCaption(controls, page, FieldCaption("cbSuffix"), x + 478, r + 66, 60);
  MakeCaption(controls, page, L".zip", x + 538, r + 90 - 2, 24);
  MakeCaption(controls, page, FieldCaption("memDesc"), x + 12, r + 108);
  MakeCaption(controls, page, FieldCaption("memInstall"), x + 12, r + 210);

  // The boxes, made in the Tab order: cbSuffix comes last, after the memos.
  edAppName_ = MakeRecordEdit(controls, page, "edAppName", Box(x + 12, appTop, 179, 19), kAppName);
  ReportKeyUp(edAppName_);
  MakeRecordEdit(controls, page, "edCopyright", Box(x + 195, appTop, 179, 19));
  MakeRecordEdit(controls, page, "edURL", Box(x + 378, appTop, 179, 19));
  cbTeamName_ = MakeFieldCombo(controls, page, "cbTeamName", Box(x + 12, 60 + 36, 133, 19));
  cbSupplied_ = MakeFieldCombo(controls, page, "cbSupplied", Box(x + 150, 60 + 36, 133, 19));
  cbCracked_ = MakeFieldCombo(controls, page, "cbCracked", Box(x + 288, 60 + 36, 133, 19));
  cbPackaged_ = MakeFieldCombo(controls, page, "cbPackaged", Box(x + 426, 60 + 36, 133, 19));
  cbReleaseType_ = MakeFieldCombo(controls, page, "cbReleaseType", Box(x + 12, r + 36, 133, 19), kReleaseType);
  cbProtection_ = MakeFieldCombo(controls, page, "cbProtection", Box(x + 150, r + 36, 133, 19));
  cbOS_ = MakeFieldCombo(controls, page, "cbOS", Box(x + 288, r + 36, 133, 19));
  HWND date = controls.Make(DATETIMEPICK_CLASSW, L"", WS_VISIBLE | WS_TABSTOP | WS_GROUP | DTS_SHORTDATEFORMAT, 0, page,
                            Box(x + 426, r + 36, 133, 21), FontKind::Fixed, kOtherControl, "dtReleaseDate");
  // Days of the neighbouring months in teal.
  SendMessageW(date, DTM_SETMCCOLOR, MCSC_TRAILINGTEXT, RGB(0, 128, 128));
  TakeWheelOnlyWithFocus(date);
  WidenDateDropButton(date);
  cbReleaseSize_ = MakeFieldCombo(controls, page, "cbReleaseSize", Box(x + 12, r + 84, 110, 19));
  MakeRecordEdit(controls, page, "edFileName", Box(x + 127, r + 84, 257, 19), kFileName);
  MakeRecordEdit(controls, page, "edFileNameType", Box(x + 384, r + 84, 73, 19), kFileNameType);
  MakeRecordMemo(controls, page, "memDesc", Box(x + 12, r + 124, 547, 80));
  MakeRecordMemo(controls, page, "memInstall", Box(x + 12, r + 226, 547, 80));
  cbSuffix_ = MakeFieldCombo(controls, page, "cbSuffix", Box(x + 462, r + 84, 73, 19));
}

void ReleaseInfoPage::SetLists(const PickLists& lists) {
  SetComboList(cbTeamName_, lists.teamNames);
  SetComboList(cbSupplied_, lists.members);
  SetComboList(cbCracked_, lists.members);
  SetComboList(cbPackaged_, lists.members);
  SetComboList(cbReleaseType_, lists.releaseTypes);
  SetComboList(cbReleaseSize_, lists.releaseSizes);
  SetComboList(cbProtection_, lists.protections);
  SetComboList(cbOS_, lists.operatingSystems);
  SetComboList(cbSuffix_, lists.suffixes);
}

}  // namespace varnock::win32
