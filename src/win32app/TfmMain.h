// The main window on the system's own controls: tool bar, five pages and
// status bar; start-up, close and the handlers, each a call into the
// session. The user is asked only through the Dialogs and PackProgress it
// is given. Its members are spread over TfmMain.cpp (frame, layout,
// messages, keys), TfmMainCommands.cpp (the handlers), TfmMainRecord.cpp
// (the record's boxes and the pages) and TfmMainPictures.cpp (pictures,
// the file view and the boxes' menus).
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "output/Dialogs.h"
#include "output/PackProgress.h"
#include "release/ReleaseInfo.h"
#include "session/PictureCommands.h"
#include "session/ReleaseSession.h"
#include "session/WindowTexts.h"
#include "win32app/BoxMenus.h"
#include "win32app/ControlIds.h"
#include "win32app/FileViewPane.h"
#include "win32app/MainStatusBar.h"
#include "win32app/MainToolBar.h"
#include "win32app/Ui.h"

namespace varnock::win32 {

class AboutPage;
class PreviewPage;
class ReleaseInfoPage;
class TeamInfoPage;

// Makes the progress a Pack shows, owned by the main window.
using PackProgressMaker = std::function<std::unique_ptr<PackProgress>(HWND owner)>;

class TfmMain {
 public:
  // Outer size of the window at 96 dpi, frame included.
  static constexpr int kOuterWidth = 584;
  static constexpr int kOuterHeight = 555;

  // The classes of the window; once per process, before the first window.
  static void RegisterClasses();

  // `exeFolder` ends in a separator; `settingsPath` is read now and written
  // at close. Start-up runs here; an error in one of its steps is reported
  // and skips the steps after it, and the window is still made (hidden:
  // Show shows it).
  TfmMain(std::string exeFolder, std::string settingsPath, Dialogs& dialogs, PackProgressMaker packProgress);
  ~TfmMain();
  TfmMain(const TfmMain&) = delete;
  TfmMain& operator=(const TfmMain&) = delete;

  HWND Handle() const { return window_; }
  void Show(int showCommand);
  // The program's window ends the message loop when it goes.
  void QuitOnClose(bool quit) { quitOnClose_ = quit; }
  // What the message loop does with a message before it is dispatched:
  // the preview keys and wheel (wherever the focus is) and the hints.
  // Returns true when the message was taken (a dialog key).
  bool PreTranslate(MSG& message);
  // The message loop, to the window's end.
  int Run();
  // The window procedure's work for the main window.
  LRESULT WindowMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Handlers. Each runs to its end; whatever it throws is shown as the
  // generic error report.
  void FormClose();
  void btLoadNFOClick();
  void btLoadDIZClick();
  void btPreviewNFOClick();
  void btSaveClick();
  void btPackClick();
  void btSaveProjectClick();
  void btOpenProjectClick();
  void btExitClick();
  void btAboutClick();
  void edAppNameKeyUp();
  // The user changed the name by other means than keys released in it.
  void edAppNameChange();
  void edInsteadSpaceExit();
  void chkLowerCaseClick();
  void cbReleaseTypeSelect();
  // "varnock.exe FILE.vkp": opened as Open Project opens a chosen file.
  void OpenProjectFile(const std::string& path);
  bool Guard(const std::function<void()>& handler);

  // The record as the boxes hold it, and all its fields set.
  TReleaseInfo Record() const;
  void ApplyRecord(const TReleaseInfo& record);
  CodePage PreviewCodePage() const;
  // The previews show their bytes through the page the charset and the DOS
  // page now name.
  void FollowPreviewCodePage();

  ReleaseSession& Session() const { return *session_; }
  // A control by the name the record and the pages give it.
  HWND Control(std::string_view name) const;
  HWND PageWindow(Page page) const { return pages_[static_cast<size_t>(page)]; }
  HWND ToolBar() const { return toolBar_->Window(); }
  HWND PageControl() const { return pageControl_; }
  HWND StatusBar() const { return statusBar_->Window(); }
  const MainStatusBar& Status() const { return *statusBar_; }
  Page ActivePage() const;
  void ShowPage(Page page);
  PreviewPage& NfoPage() const { return *nfoPage_; }
  PreviewPage& DizPage() const { return *dizPage_; }
  TeamInfoPage& TeamPage() const { return *teamPage_; }
  // The box the preview keys and the wheel scroll on the page shown; null
  // on the record's pages.
  HWND ScrollTarget() const;
  // The first status panel's text.
  std::wstring Hint() const { return statusBar_->Hint(); }

  // Draws the page's text as its picture and shows it in place of the text.
  void ShowPagePicture(PreviewPage& page);

  // The look of the pictures shown and saved, kept for this session; a
  // picture shown now is drawn again in the new look.
  PictureLook CurrentPictureLook() const { return pictures_.Look(); }
  void SetPictureLook(PictureLook look);
  // "Open NFO to view...": a file chooser, then ViewFile; cancelling shows
  // nothing.
  void OpenNfoToView();
  // Shows any file as its picture in place of the pages, read-only, its
  // bytes through ViewCodePage in the current look; the record, the
  // previews and the templates stay as they are. Any key or a left click
  // returns. Throws FileError for a file that cannot be read and
  // TextPictureError for a picture past the bounds; the view is then as it
  // was.
  void ViewFile(const std::string& path);
  bool ShowingFileView() const { return fileView_->Showing(); }
  void CloseFileView();
  HWND FileView() const { return fileView_->Picture(); }
  std::string FileViewLine() const { return fileView_->Line(); }
  // The "View NFO files as" choice, and until one is made the DOS page of Team
  // Info & Options.
  CodePage ViewCodePage() const;
  void SetViewCodePage(CodePage page);
  // The menu of a preview box, the About box or a picture, as the right
  // button opens it; returns the entry chosen (0 for none) once it has
  // been carried out. `choose` stands in for the user in tests.
  int BoxMenu(HWND box, POINT at, const std::function<int(HMENU)>& choose = {});

 private:
  void BuildWindow();
  void MakePages();
  void FormCreate();
  void ShowStart();
  // The options Team Info & Options shows, handed to the session before a
  // command that reads them.
  void HandOverOptions();
  void Layout();
  void ApplyScale(int dpi);
  void Command(int id, int code, HWND control);
  void ToolClick(ToolCommand command);
  // A notification of a box of the record or a preview page.
  void ControlCommand(int id, int code, HWND control);
  void PictureToggleClicked(PreviewPage& page);
  std::optional<LRESULT> Notify(const NMHDR& header, LPARAM lParam);
  std::optional<LRESULT> BoxColours(HDC dc, HWND box) const;
  std::optional<LRESULT> Activated(WPARAM wParam);
  void Closing();
  std::wstring HintAt(HWND window, POINT screenPoint) const;
  void ShowTemplate(const LineList& lines, PreviewPage& page);
  void ShowPass(const PreviewPass& pass, PreviewPage& page);
  void ApplyOpenedProject(const std::optional<TReleaseInfo>& record);
  void LowerFileName(HWND edit);
  void DrawFileView(int topRow);
  void MenuCommand(HWND box, int id);
  std::optional<MenuBox> MenuBoxOf(HWND box) const;
  // The preview page a box or picture is on; null for another.
  PreviewPage* PageOf(HWND box) const;

  Dialogs& dialogs_;
  PackProgressMaker packProgress_;
  std::unique_ptr<ReleaseSession> session_;
  PictureState pictures_;
  HWND window_ = nullptr;
  std::unique_ptr<MainToolBar> toolBar_;
  HWND pageControl_ = nullptr;
  std::unique_ptr<MainStatusBar> statusBar_;
  std::unique_ptr<FileViewPane> fileView_;
  std::array<HWND, kPageCount> pages_{};
  Scale scale_;
  UiFonts fonts_;
  ControlTable controls_;
  std::unique_ptr<ReleaseInfoPage> releasePage_;
  std::unique_ptr<TeamInfoPage> teamPage_;
  std::unique_ptr<PreviewPage> nfoPage_;
  std::unique_ptr<PreviewPage> dizPage_;
  std::unique_ptr<AboutPage> aboutPage_;
  HWND focusBeforeLeaving_ = nullptr;
  int wheelRest_ = 0;
  bool closed_ = false;
  bool quitOnClose_ = false;
  bool fileNameLower_ = false;
  bool lowering_ = false;
  // Set while the program fills the boxes: a change then is none of the
  // user's.
  bool applyingRecord_ = false;
  ViewedFile viewed_;
};

}  // namespace varnock::win32
