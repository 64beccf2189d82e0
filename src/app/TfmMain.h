// The main window: tool bar, five pages and status bar; start-up, close and
// the handlers of the record, templates and Preview.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "output/Dialogs.h"
#include "output/PackProgressClock.h"
#include "platform/CodePage.h"
#include "platform/Text.h"
#include "png/FontFiles.h"
#include "png/PictureFont.h"
#include "png/PsfFont.h"
#include "release/ReleaseInfo.h"
#include "session/PictureCommands.h"
#include "session/ReleaseSession.h"
#include "session/WindowTexts.h"

class QMenu;
class QStackedWidget;
class QTabWidget;

namespace varnock {

class AboutPage;
class FileView;
class MainStatusBar;
class MainToolBar;
class PreviewMemo;
class PreviewPage;
class QtDialogs;
class ReleaseInfoPage;
class ScrollNavigator;
class TeamInfoPage;

class TfmMain : public QMainWindow {
  Q_OBJECT

 public:
  // Outer size of the window, frame included.
  inline static constexpr int kOuterWidth = 584;
  inline static constexpr int kOuterHeight = 555;

  // `exeFolder` ends in a separator: every working path is built from it, never
  // from the current folder. `settingsPath` is the settings file read now
  // and written at close. Without `dialogs` the window asks the user with
  // Qt's own boxes; with them, the caller's answer every question.
  // Start-up runs here; an error in one of its steps is reported and skips
  // the steps after it, and the window is still made.
  TfmMain(std::string exeFolder, std::string settingsPath, Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
  ~TfmMain() override;

  // Handlers. Each runs to its end; whatever it throws is shown as the
  // generic error report by the wrapper the window calls it through.
  void FormClose();
  void btLoadNFOClick();
  void btLoadDIZClick();
  void btPreviewNFOClick();
  void btSaveClick();
  void btPackClick();
  void btSaveProjectClick();
  void btOpenProjectClick();
  // Opens the project named on the command line ("varnock FILE.vkp", as a
  // file manager starts the program) the way Open Project opens a chosen
  // one: the same record, and the same error box for a file that is no
  // project. Never throws.
  void OpenProjectFile(const std::string& path);
  void btExitClick();
  void btAboutClick();
  void edAppNameKeyUp();
  // The user changed the name by other means than keys released in it.
  void edAppNameChange();
  void edInsteadSpaceExit();
  void chkLowerCaseClick();
  void cbReleaseTypeSelect();

  // Runs a handler the way the window runs its own: errors become the
  // generic error report, nothing escapes.
  bool Guard(const std::function<void()>& handler);

  // The record as the controls hold it now, and setting all its fields.
  TReleaseInfo Record() const;
  void ApplyRecord(const TReleaseInfo& record);
  // The charset choice: item 0 is Windows-1251, item 1 or none the DOS
  // charset in the DOS page chosen.
  Charset CurrentCharset() const;
  CodePage PreviewCodePage() const;
  // The previews show their bytes through the page the charset and the DOS
  // page now name.
  void FollowPreviewCodePage();

  // The work behind the window: folders, options, templates, settings.
  ReleaseSession& Session() const { return *session_; }
  PreviewMemo* NfoPreview() const;
  PreviewMemo* DizPreview() const;
  Dialogs& UserDialogs() const { return dialogs_; }
  // How long a Pack runs before its progress dialog appears (tests use 0).
  void SetPackProgressDelay(int milliseconds) { packProgressDelay_ = milliseconds; }
  ScrollNavigator& Navigator() const { return *navigator_; }
  PreviewPage& NfoPage() const { return *nfoPage_; }
  PreviewPage& DizPage() const { return *dizPage_; }

  // The look of the pictures shown and saved, kept for this session; a
  // picture shown now is drawn again in the new look.
  PictureLook CurrentPictureLook() const { return pictures_.Look(); }
  void SetPictureLook(PictureLook look);
  // Where the VGA looks read their font.
  void SetScreenFontPath(std::string path);
  MainStatusBar& Status() const { return *statusBar_; }

  // "Open NFO to view..." of the About page's and the preview pages' menus:
  // a file chooser, then ViewFile. Cancelling shows nothing.
  void OpenNfoToView();
  // Shows any file as its picture in place of the pages, read-only, its
  // bytes through ViewCodePage in the current look; the record, the
  // previews and the templates stay as they are. Any key or a left click
  // returns (CloseFileView). Throws FileError for a file that cannot be
  // read and TextPictureError for a picture past the bounds; the view is
  // then as it was.
  void ViewFile(const std::string& path);
  bool ShowingFileView() const;
  void CloseFileView();
  FileView& View() const { return *fileView_; }
  // The page a viewed file is shown in: the "View NFO files as" choice, and until
  // one is made, the DOS page of Team Info & Options. A file shown now is
  // drawn again in the new page.
  CodePage ViewCodePage() const;
  void SetViewCodePage(CodePage page);
  // The context menus of the About page and of the file view.
  std::unique_ptr<QMenu> AboutContextMenu(const QPoint& position);
  std::unique_ptr<QMenu> FileViewMenu();
  MainToolBar& Tools() const { return *toolBar_; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void FormCreate();
  void BuildWindow();
  // The options Team Info & Options shows, handed to the session before a
  // command that reads them.
  void HandOverOptions();
  // The handler of a tool button.
  void ToolClick(ToolCommand command);
  // What start-up made, shown: options, lists, record, templates.
  void ShowStart();
  // A template just loaded, shown on its page.
  void ShowTemplate(const LineList& lines, PreviewPage& page);
  // A rendered pass shown on its page with its note; a failed pass leaves
  // the page, note included, as it was.
  void ShowPass(const PreviewPass& pass, PreviewPage& page);
  void FitOuterSize();
  void ApplyOpenedProject(const std::optional<TReleaseInfo>& record);
  // Draws the page's text, edits included, and shows it in place of the text.
  void ShowPagePicture(PreviewPage& page);
  // "Open NFO to view..." and "View NFO files as", and with `pictureFont` the
  // "Picture font" choices, at the end of `menu`.
  void AddViewEntries(QMenu& menu, bool pictureFont);
  // Draws the viewed file with its top at text row `topRow`.
  void DrawFileView(int topRow);

  std::unique_ptr<QtDialogs> ownDialogs_;
  Dialogs& dialogs_;
  std::unique_ptr<ReleaseSession> session_;
  int packProgressDelay_ = PackProgressClock::kShowAfterMilliseconds;

  MainToolBar* toolBar_ = nullptr;
  QStackedWidget* viewStack_ = nullptr;
  QTabWidget* pageControl_ = nullptr;
  FileView* fileView_ = nullptr;
  ReleaseInfoPage* releasePage_ = nullptr;
  TeamInfoPage* teamPage_ = nullptr;
  PreviewPage* nfoPage_ = nullptr;
  PreviewPage* dizPage_ = nullptr;
  AboutPage* aboutPage_ = nullptr;
  MainStatusBar* statusBar_ = nullptr;
  ScrollNavigator* navigator_ = nullptr;

  bool closed_ = false;
  PictureState pictures_;

  // The file shown by ViewFile.
  ViewedFile viewed_;
  QPointer<QWidget> focusBeforeView_;
};

}  // namespace varnock
