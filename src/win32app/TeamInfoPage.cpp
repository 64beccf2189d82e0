// The "Team Info & Options" page.
#include "win32app/TeamInfoPage.h"

#include <commctrl.h>

#include "win32app/Behaviours.h"
#include "win32app/ControlIds.h"
#include "win32app/ReleaseInfoPage.h"

namespace varnock::win32 {
namespace {

// MakeButton makes a visible button in the window font, with its own id and field name, through
// the shared control table.
HWND MakeButton(ControlTable& controls, HWND page, const wchar_t* text, DWORD style, const RECT& design, int id,
                const char* name) {
  return controls.Make(WC_BUTTONW, text, WS_VISIBLE | style, 0, page, design, FontKind::Window, id, name);
}

}  // namespace

// The constructor makes each control through the control table, frames first and then the rest in
// Tab order. The charset radios start with neither ticked, so CharsetItem reads -1 until
// SelectCharsetItem or ShowOptions ticks one.
TeamInfoPage::TeamInfoPage(ControlTable& controls, HWND page) {
  const int x = kPageInset;
  // Frames first, below what they hold.
  MakeFrame(controls, page, FieldCaption("memTeamInfo"), Box(0, 2, 567, 171));
  MakeFrame(controls, page, FieldCaption("memGreets"), Box(0, 174, 567, 171));
  MakeFrame(controls, page, L"Options", Box(0, 346, 567, 48));
  // The system's font is wider than the one the pages were drawn for: the
  // charset frame and the options row give their captions the room.
  MakeFrame(controls, page, L"Additional Options (Russian language only)", Box(0, 396, 258, 44));
  MakeFrame(controls, page, L"DOS page:", Box(262, 396, 90, 44));
  MakeFrame(controls, page, L"Names in archive:", Box(356, 396, 211, 44));
  MakeCaption(controls, page, L"Instead of Spaces in Release filename", x + 54, 346 + 14, 124, 30);

  // In the Tab order: the memos, the charset, its DOS page, the options,
  // the names in the archive.
  MakeRecordMemo(controls, page, "memTeamInfo", Box(x + 12, 2 + 16, 547, 141));
  MakeRecordMemo(controls, page, "memGreets", Box(x + 12, 174 + 16, 547, 141));
  // WS_GROUP on the first radio starts the group, and auto radio buttons untick the others of
  // their group when one is clicked. The second radio has no Tab stop until FollowCharset moves it
  // there.
  charset_[0] = MakeButton(controls, page, L"cp1251 (Windows)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                           Box(x + 12, 396 + 18, 124, 17), kCharsetWindows, "rgrCharsetItem0");
  charset_[1] = MakeButton(controls, page, L"cp866 (DOS)", BS_AUTORADIOBUTTON, Box(x + 140, 396 + 18, 112, 17),
                           kCharsetDos, "rgrCharsetItem1");
  // Index 0 is CP866 and index 1 is CP437; DosPage and SetDosPage rely on that order.
  cbDosPage_ = controls.MakeCombo(page, Box(x + 262 + 9, 396 + 17, 72, 19), false, kDosPage, "cbDosPage");
  SendMessageW(cbDosPage_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"CP866"));
  SendMessageW(cbDosPage_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"CP437"));
  SendMessageW(cbDosPage_, CB_SETCURSEL, 0, 0);
  TakeWheelOnlyWithFocus(cbDosPage_);
  edInsteadSpace_ = MakeRecordEdit(controls, page, "edInsteadSpace", Box(x + 12, 346 + 18, 37, 21), kInsteadSpace);
  // The field takes at most one character.
  SendMessageW(edInsteadSpace_, EM_SETLIMITTEXT, 1, 0);
  chkLowerCase_ =
      MakeButton(controls, page, L"Use lower case in Release filename", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP,
                 Box(x + 182, 346 + 20, 224, 17), kLowerCase, "chkLowerCase");
  chkWriteSfv_ = MakeButton(controls, page, L"Write SFV file", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP,
                            Box(x + 412, 346 + 20, 146, 17), kWriteSfv, "chkWriteSfv");
  names_[0] = MakeButton(controls, page, L"cp866 (DOS)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                         Box(x + 356 + 12, 396 + 18, 100, 17), kNamesDos, "rgrArchiveNamesItem0");
  names_[1] = MakeButton(controls, page, L"utf-8", BS_AUTORADIOBUTTON, Box(x + 356 + 118, 396 + 18, 86, 17), kNamesUtf8,
                         "rgrArchiveNamesItem1");
  // The names group starts on the DOS item.
  Tick(names_[0], true);
}

bool TeamInfoPage::Ticked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TeamInfoPage::Tick(HWND button, bool ticked) {
  SendMessageW(button, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// CharsetItem returns -1 when neither radio is ticked.
int TeamInfoPage::CharsetItem() const {
  if (Ticked(charset_[0])) return 0;
  if (Ticked(charset_[1])) return 1;
  return -1;
}

// The item goes through ClampCharsetItem before the radios are ticked to match it. FollowCharset
// then brings the DOS page list and the Tab stops into line with the new state.
void TeamInfoPage::SelectCharsetItem(int item) {
  const int clamped = ClampCharsetItem(item);
  Tick(charset_[0], clamped == 0);
  Tick(charset_[1], clamped == 1);
  FollowCharset();
}

void TeamInfoPage::FollowCharset() {
  // The DOS page list is disabled only while the Windows item, 0, is ticked; with none ticked it
  // stays enabled.
  EnableWindow(cbDosPage_, CharsetItem() != 0);
  // Tab enters the group at its ticked item, as a radio group does.
  for (int i = 0; i < 2; ++i) {
    // Exactly one radio keeps the stop: the ticked one, or item 0 when neither is ticked. For
    // example, with item 1 ticked, button 1 gains WS_TABSTOP and button 0 loses it.
    const bool stop = CharsetItem() == i || (CharsetItem() < 0 && i == 0);
    LONG_PTR style = GetWindowLongPtrW(charset_[i], GWL_STYLE);
    style = stop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrW(charset_[i], GWL_STYLE, style);
  }
}

varnock::DosPage TeamInfoPage::DosPage() const {
  // Any selection but index 1 reads as CP866, including no selection at all.
  return SendMessageW(cbDosPage_, CB_GETCURSEL, 0, 0) == 1 ? varnock::DosPage::Cp437 : varnock::DosPage::Cp866;
}

void TeamInfoPage::SetDosPage(varnock::DosPage page) {
  SendMessageW(cbDosPage_, CB_SETCURSEL, page == varnock::DosPage::Cp437 ? 1 : 0, 0);
}

bool TeamInfoPage::Utf8ArchiveNames() const { return Ticked(names_[1]); }

void TeamInfoPage::ChooseUtf8ArchiveNames(bool utf8) {
  Tick(names_[0], !utf8);
  Tick(names_[1], utf8);
}

// The values are listed in the order of ReleaseOptions' members: charset item, DOS page, lower
// case, UTF-8 names, SFV.
ReleaseOptions TeamInfoPage::Options() const {
  return {CharsetItem(), DosPage(), LowerCaseTicked(), Utf8ArchiveNames(), WriteSfvTicked()};
}

// ShowOptions goes through the same setters the page uses, so the charset's effects on the DOS
// page list and the Tab stops follow too.
void TeamInfoPage::ShowOptions(const ReleaseOptions& options) {
  SelectCharsetItem(options.charsetItem);
  SetDosPage(options.dosPage);
  ChooseUtf8ArchiveNames(options.utf8ArchiveNames);
  SetLowerCaseTicked(options.lowerCase);
  SetWriteSfvTicked(options.writeSfv);
}

}  // namespace varnock::win32
