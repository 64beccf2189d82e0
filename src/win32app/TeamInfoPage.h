// The "Team Info & Options" page: the team's memos and the options.
#pragma once

#include <windows.h>

#include <string>

#include "release/ReleaseInfo.h"
#include "session/ReleaseOptions.h"
#include "win32app/Ui.h"

namespace varnock::win32 {

class TeamInfoPage {
 public:
  TeamInfoPage(ControlTable& controls, HWND page);

  // The charset group: item 0 Windows-1251, 1 the DOS charset; -1 for none.
  int CharsetItem() const;
  void SelectCharsetItem(int item);
  varnock::DosPage DosPage() const;
  void SetDosPage(varnock::DosPage page);
  bool Utf8ArchiveNames() const;
  void ChooseUtf8ArchiveNames(bool utf8);
  std::string InsteadSpaceText() const { return ControlText(edInsteadSpace_); }
  void SetInsteadSpaceText(const std::string& text) { SetControlText(edInsteadSpace_, text); }
  bool LowerCaseTicked() const { return Ticked(chkLowerCase_); }
  void SetLowerCaseTicked(bool ticked) { Tick(chkLowerCase_, ticked); }
  bool WriteSfvTicked() const { return Ticked(chkWriteSfv_); }
  void SetWriteSfvTicked(bool ticked) { Tick(chkWriteSfv_, ticked); }
  // Every option the page shows, read and shown at once.
  ReleaseOptions Options() const;
  void ShowOptions(const ReleaseOptions& options);
  // The DOS page rests while Windows-1251 is chosen.
  void FollowCharset();

  HWND InsteadSpace() const { return edInsteadSpace_; }

 private:
  static bool Ticked(HWND button);
  static void Tick(HWND button, bool ticked);

  HWND charset_[2] = {};
  HWND cbDosPage_ = nullptr;
  HWND edInsteadSpace_ = nullptr;
  HWND chkLowerCase_ = nullptr;
  HWND chkWriteSfv_ = nullptr;
  HWND names_[2] = {};
};

}  // namespace varnock::win32
