// The main window: its frame, start-up, close and the handlers that tie the
// controls to the release record, the templates and the rendering.
#include "app/TfmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <new>
#include <utility>
#include <vector>

#include "app/AboutPage.h"
#include "app/ArchiveNamesGroup.h"
#include "app/CharsetGroup.h"
#include "app/FileView.h"
#include "app/ImageList.h"
#include "app/Looks.h"
#include "app/MainStatusBar.h"
#include "app/MainToolBar.h"
#include "app/PictureView.h"
#include "app/PreviewMemo.h"
#include "app/PreviewPage.h"
#include "app/QtDialogs.h"
#include "app/QtPackProgress.h"
#include "app/QtText.h"
#include "app/RecordWidgets.h"
#include "app/ReleaseInfoPage.h"
#include "app/ScrollNavigator.h"
#include "app/TeamInfoPage.h"
#include "app/ViewMenus.h"
#include "output/ErrorReport.h"
#include "session/PictureCommands.h"
#include "session/WindowPlacement.h"
#include "session/WindowTexts.h"

// Resources live in the static library; this pulls them into every program
// that makes a window.
static void InitVarnockResources() { Q_INIT_RESOURCE(varnock); }

namespace varnock {

TfmMain::TfmMain(std::string exeFolder, std::string settingsPath, Dialogs* dialogs, QWidget* parent)
    : QMainWindow(parent),
      ownDialogs_(dialogs == nullptr ? std::make_unique<QtDialogs>(this) : nullptr),
      dialogs_(dialogs == nullptr ? *ownDialogs_ : *dialogs),
      session_(std::make_unique<ReleaseSession>(SessionPlace{std::move(exeFolder), std::move(settingsPath)}, dialogs_)),
      pictures_(dialogs_, DefaultScreenFontPath()) {
  InitVarnockResources();
  BuildWindow();
  FormCreate();
}

TfmMain::~TfmMain() = default;

void TfmMain::BuildWindow() {
  setObjectName(QStringLiteral("TfmMain"));
  setWindowTitle(QString::fromLatin1(kProgramTitle));
  setWindowIcon(ImageList::ApplicationIcon());
  setFont(WindowFont());
  setAttribute(Qt::WA_AlwaysShowToolTips);

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Client"));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  toolBar_ = new MainToolBar(central);
  layout->addWidget(toolBar_);

  // The pages, or in their place a file shown by "Open NFO to view...".
  viewStack_ = new QStackedWidget(central);
  pageControl_ = new QTabWidget(viewStack_);
  pageControl_->setObjectName(QStringLiteral("PageControl"));
  pageControl_->setDocumentMode(false);
  releasePage_ = new ReleaseInfoPage(pageControl_);
  teamPage_ = new TeamInfoPage(pageControl_);
  nfoPage_ = new PreviewPage(QStringLiteral("pageNFOPreview"), QStringLiteral("memNFOPreview"), pageControl_);
  dizPage_ = new PreviewPage(QStringLiteral("pageDIZPreview"), QStringLiteral("memDIZPreview"), pageControl_);
  aboutPage_ = new AboutPage(pageControl_);
  QWidget* const pages[kPageCount] = {releasePage_, teamPage_, nfoPage_, dizPage_, aboutPage_};
  for (size_t i = 0; i < kPageCaptions.size(); ++i)
    pageControl_->addTab(pages[i], QString::fromLatin1(kPageCaptions[i]));
  pageControl_->setFocusPolicy(Qt::NoFocus);
  fileView_ = new FileView(viewStack_);
  viewStack_->addWidget(pageControl_);
  viewStack_->addWidget(fileView_);
  layout->addWidget(viewStack_, 1);
  setCentralWidget(central);

  statusBar_ = new MainStatusBar(this);
  setStatusBar(statusBar_);

  navigator_ = new ScrollNavigator(*this, *pageControl_, this);
  navigator_->AddTarget(nfoPage_, nfoPage_->Memo());
  navigator_->AddTarget(dizPage_, dizPage_->Memo());
  navigator_->AddTarget(aboutPage_, aboutPage_->Memo());

  // The record's start values; the data files refine them in start-up.
  ApplyRecord(session_->StartRecord());
  FitOuterSize();

  for (const ToolBarEntry& entry : kToolBarEntries) {
    if (entry.separator) continue;
    QToolButton* button = toolBar_->Button(entry.command);
    // A command of the tool bar works on the pages: they come back first.
    connect(button, &QToolButton::pressed, this, [this] { CloseFileView(); });
    connect(button, &QToolButton::clicked, this,
            [this, command = entry.command] { Guard([this, command] { ToolClick(command); }); });
  }
  connect(releasePage_, &ReleaseInfoPage::appNameKeyReleased, this, [this] { Guard([this] { edAppNameKeyUp(); }); });
  connect(releasePage_, &ReleaseInfoPage::appNameEdited, this, [this] { Guard([this] { edAppNameChange(); }); });
  connect(releasePage_, &ReleaseInfoPage::releaseTypePicked, this,
          [this] { Guard([this] { cbReleaseTypeSelect(); }); });
  connect(teamPage_, &TeamInfoPage::insteadSpaceExit, this, [this] { Guard([this] { edInsteadSpaceExit(); }); });
  connect(teamPage_, &TeamInfoPage::lowerCaseClicked, this, [this] { Guard([this] { chkLowerCaseClick(); }); });
  connect(teamPage_, &TeamInfoPage::previewPageChanged, this, [this] { Guard([this] { FollowPreviewCodePage(); }); });
  for (PreviewPage* page : {nfoPage_, dizPage_}) {
    PreviewMemo* memo = page->Memo();
    connect(memo, &PreviewMemo::savePictureRequested, this, [this, memo] {
      Guard([this, memo] { pictures_.SavePicture(memo->Bytes(), memo->DisplayCodePage(), session_->OutputFolder()); });
    });
    connect(memo, &PreviewMemo::saveTextRequested, this, [this, memo](TextExport format) {
      Guard([this, memo, format] {
        SaveTextExport(dialogs_, format, memo->Bytes(), memo->DisplayCodePage(), session_->OutputFolder());
      });
    });
    connect(page, &PreviewPage::pictureRequested, this,
            [this, page] { Guard([this, page] { ShowPagePicture(*page); }); });
    connect(memo, &PreviewMemo::pictureLookChosen, this,
            [this](PictureLook look) { Guard([this, look] { SetPictureLook(look); }); });
    memo->SetMenuExtension([this](QMenu& menu) { AddViewEntries(menu, false); });
  }
  QTextEdit* about = aboutPage_->Memo();
  about->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(about, &QWidget::customContextMenuRequested, this,
          [this, about](const QPoint& at) { AboutContextMenu(at)->exec(about->viewport()->mapToGlobal(at)); });
  connect(fileView_, &FileView::dismissed, this, [this] { CloseFileView(); });
  connect(fileView_, &FileView::menuRequested, this, [this](const QPoint& at) { FileViewMenu()->exec(at); });
}

void TfmMain::ToolClick(ToolCommand command) {
  switch (command) {
    case ToolCommand::OpenProject: btOpenProjectClick(); return;
    case ToolCommand::SaveProject: btSaveProjectClick(); return;
    case ToolCommand::LoadNfo: btLoadNFOClick(); return;
    case ToolCommand::LoadDiz: btLoadDIZClick(); return;
    case ToolCommand::PreviewNfo: btPreviewNFOClick(); return;
    case ToolCommand::Save: btSaveClick(); return;
    case ToolCommand::Pack: btPackClick(); return;
    case ToolCommand::Exit: btExitClick(); return;
    case ToolCommand::About: btAboutClick(); return;
  }
}

void TfmMain::AddViewEntries(QMenu& menu, bool pictureFont) {
  menu.addSeparator();
  QAction* open = menu.addAction(QString::fromLatin1(kOpenViewLabel));
  open->setObjectName(QStringLiteral("actOpenViewNFO"));
  connect(open, &QAction::triggered, this, [this] { Guard([this] { OpenNfoToView(); }); });
  if (pictureFont)
    AddPictureFontMenu(menu, pictures_.Look(),
                       [this](PictureLook look) { Guard([this, look] { SetPictureLook(look); }); });
  AddCodePageMenu(menu, ViewCodePage(), [this](CodePage page) { Guard([this, page] { SetViewCodePage(page); }); });
}

std::unique_ptr<QMenu> TfmMain::AboutContextMenu(const QPoint& position) {
  std::unique_ptr<QMenu> menu(aboutPage_->Memo()->createStandardContextMenu(position));
  AddViewEntries(*menu, true);
  return menu;
}

std::unique_ptr<QMenu> TfmMain::FileViewMenu() {
  auto menu = std::make_unique<QMenu>(this);
  menu->setObjectName(QStringLiteral("mnuViewNFO"));
  AddExportEntries(*menu, [this](TextExport format) {
    Guard([this, format] { viewed_.SaveAs(dialogs_, format, ViewCodePage()); });
  });
  AddViewEntries(*menu, true);
  return menu;
}

void TfmMain::OpenNfoToView() {
  const std::optional<std::string> path = viewed_.Choose(dialogs_, session_->OutputFolder());
  if (path) ViewFile(*path);
}

void TfmMain::ViewFile(const std::string& path) {
  // A file that fails leaves the window as it was.
  viewed_.Show(path, [this] { DrawFileView(0); });
  if (!ShowingFileView()) {
    focusBeforeView_ = QApplication::focusWidget();
    viewStack_->setCurrentWidget(fileView_);
  }
  fileView_->Picture()->setFocus(Qt::OtherFocusReason);
}

void TfmMain::DrawFileView(int topRow) {
  const GreyPicture picture = pictures_.ViewPicture(viewed_, teamPage_->DosPage());
  fileView_->Show(picture, pictures_.ViewPixelTop(topRow), QString::fromStdString(viewed_.Line(ViewCodePage())));
}

bool TfmMain::ShowingFileView() const { return viewStack_->currentWidget() == fileView_; }

void TfmMain::CloseFileView() {
  if (!ShowingFileView()) return;
  viewStack_->setCurrentWidget(pageControl_);
  if (focusBeforeView_) focusBeforeView_->setFocus(Qt::OtherFocusReason);
}

CodePage TfmMain::ViewCodePage() const { return pictures_.ViewCodePage(teamPage_->DosPage()); }

void TfmMain::SetViewCodePage(CodePage page) {
  pictures_.SetViewCodePage(page);
  if (ShowingFileView()) DrawFileView(pictures_.ViewRowAt(fileView_->Top()));
}

void TfmMain::SetPictureLook(PictureLook look) {
  const int topRow = pictures_.ViewRowAt(fileView_->Top());
  pictures_.SetLook(look);
  for (PreviewPage* page : {nfoPage_, dizPage_}) {
    page->Memo()->SetPictureLook(look);
    if (page->ShowingPicture()) ShowPagePicture(*page);
  }
  if (ShowingFileView()) DrawFileView(topRow);
}

void TfmMain::SetScreenFontPath(std::string path) { pictures_.SetScreenFontPath(std::move(path)); }

void TfmMain::ShowPagePicture(PreviewPage& page) {
  const PreviewMemo& memo = *page.Memo();
  const PagePicture shown = pictures_.PagePictureOf(memo.Bytes(), memo.DisplayCodePage());
  page.ShowPicture(shown.picture, shown.rowHeight);
}

bool TfmMain::Guard(const std::function<void()>& handler) { return RunHandler(dialogs_, handler); }

void TfmMain::FormCreate() {
  // Fixed single border: minimise and close, never maximise or resize.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  pageControl_->setCurrentWidget(releasePage_);
  // A step of start-up that fails is reported and skips the steps after it.
  Guard([this] { session_->StartAndShow([this] { ShowStart(); }); });
}

void TfmMain::ShowStart() {
  const ReleaseSession& session = *session_;
  teamPage_->ShowOptions(session.Options());
  NfoPreview()->SetCodePage(PreviewCodePage());
  DizPreview()->SetCodePage(PreviewCodePage());
  // The top, then the left, each a move of its own, in the order the
  // settings file gives them; a place that is off every screen now comes
  // back onto one.
  std::vector<ScreenRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    areas.push_back({area.x(), area.y(), area.width(), area.height()});
  }
  const ScreenRect placed =
      PlaceOnScreens({session.Settings().left, session.Settings().top, kOuterWidth, kOuterHeight}, areas);
  move(pos().x(), placed.top);
  move(placed.left, placed.top);
  teamPage_->SetInsteadSpaceText(session.InsteadSpace());
  navigator_->Enable();
  releasePage_->SetLists(session.Lists());
  ApplyRecord(session.StartRecord());
  session_->KeepRecord(Record());
  NfoPreview()->SetLines(session.NfoTemplate());
  DizPreview()->SetLines(session.DizTemplate());
}

void TfmMain::HandOverOptions() { session_->SetOptions(teamPage_->Options()); }

void TfmMain::FormClose() {
  HandOverOptions();
  session_->Close(pos().y(), pos().x());
}

void TfmMain::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    // Typed work is saved, dropped or kept open as the user says.
    if (!session_->ConfirmLeavingRecord(Record())) {
      event->ignore();
      return;
    }
    closed_ = true;
    // A failed settings write has been reported by now; the window closes
    // all the same, as the user asked.
    Guard([this] { FormClose(); });
  }
  event->accept();
}

void TfmMain::btExitClick() { close(); }

void TfmMain::btAboutClick() { pageControl_->setCurrentWidget(aboutPage_); }

void TfmMain::ShowTemplate(const LineList& lines, PreviewPage& page) {
  // Art drawn in the page chosen now shows right before the first Preview.
  page.Memo()->SetCodePage(PreviewCodePage());
  page.Memo()->SetLines(lines);
  page.SetNote({});
  pageControl_->setCurrentWidget(&page);
}

void TfmMain::btLoadNFOClick() {
  if (session_->LoadNfoTemplate()) ShowTemplate(session_->NfoTemplate(), *nfoPage_);
}

void TfmMain::btLoadDIZClick() {
  if (session_->LoadDizTemplate()) ShowTemplate(session_->DizTemplate(), *dizPage_);
}

void TfmMain::ShowPass(const PreviewPass& pass, PreviewPage& page) {
  if (!pass.rendered) return;
  page.Memo()->SetLines(pass.lines);
  page.SetNote(QString::fromStdString(pass.note));
}

void TfmMain::btPreviewNFOClick() {
  HandOverOptions();
  const CodePage page = PreviewCodePage();
  NfoPreview()->SetCodePage(page);
  DizPreview()->SetCodePage(page);
  const PreviewResult result = session_->Preview(Record());
  ShowPass(result.nfo, *nfoPage_);
  ShowPass(result.diz, *dizPage_);
  pageControl_->setCurrentWidget(nfoPage_);
}

void TfmMain::btSaveClick() { session_->Save(Record().cbSuffix, NfoPreview()->Bytes(), DizPreview()->Bytes()); }

void TfmMain::btPackClick() {
  QtPackProgress progress(this, packProgressDelay_);
  HandOverOptions();
  session_->Pack(Record(), &progress);
}

void TfmMain::btSaveProjectClick() { session_->SaveProject(Record()); }

void TfmMain::btOpenProjectClick() {
  if (session_->ConfirmLeavingRecord(Record())) ApplyOpenedProject(session_->OpenProject());
}

void TfmMain::OpenProjectFile(const std::string& path) {
  Guard([this, &path] { ApplyOpenedProject(session_->OpenProjectFile(path)); });
}

void TfmMain::ApplyOpenedProject(const std::optional<TReleaseInfo>& record) {
  // Setting the controls runs none of the typing handlers: the release file
  // name and the installation notes come from the file as saved.
  if (!record) return;
  ApplyRecord(*record);
  session_->KeepRecord(Record());
}

void TfmMain::edAppNameKeyUp() {
  releasePage_->SetFileNameLowerMode(session_->LowerCase());
  releasePage_->SetFileName(session_->ReleaseFileNameFor(EditText(*releasePage_->AppNameEdit())));
}

// The same rebuild as a key released: a name pasted or sent by an input
// method is the name Pack it! uses.
void TfmMain::edAppNameChange() { edAppNameKeyUp(); }

void TfmMain::edInsteadSpaceExit() { session_->SetInsteadSpace(teamPage_->InsteadSpaceText()); }

void TfmMain::chkLowerCaseClick() { session_->SetLowerCase(teamPage_->LowerCaseTicked()); }

void TfmMain::cbReleaseTypeSelect() {
  TReleaseInfo record = Record();
  session_->PickReleaseType(record);
  // Only what the type decides changes; every other box keeps its place.
  ApplyRecordField(*pageControl_, record, "memInstall");
  ApplyRecordField(*pageControl_, record, "edFileNameType");
}

TReleaseInfo TfmMain::Record() const { return ReadRecord(*pageControl_); }

void TfmMain::ApplyRecord(const TReleaseInfo& record) { varnock::ApplyRecord(*pageControl_, record); }

Charset TfmMain::CurrentCharset() const {
  const ReleaseOptions options = teamPage_->Options();
  return CharsetFromItem(options.charsetItem, options.dosPage);
}

CodePage TfmMain::PreviewCodePage() const { return PreviewCodePageOf(teamPage_->Options()); }

void TfmMain::FollowPreviewCodePage() {
  // The same bytes through the page now chosen, as a Preview would show
  // them: nothing is rendered again, so edits made in the previews stay; a
  // picture shown is stale and gives way to the text, as on new text.
  NfoPreview()->SetCodePage(PreviewCodePage());
  DizPreview()->SetCodePage(PreviewCodePage());
}

PreviewMemo* TfmMain::NfoPreview() const { return nfoPage_->Memo(); }

PreviewMemo* TfmMain::DizPreview() const { return dizPage_->Memo(); }

bool TfmMain::event(QEvent* event) {
  // Hints go to the first status panel; the clock and date panels stay.
  if (event->type() == QEvent::StatusTip) {
    statusBar_->SetHint(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

void TfmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FitOuterSize();
}

void TfmMain::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  FitOuterSize();
}

void TfmMain::FitOuterSize() {
  // The outer size is fixed; the client gets what the window manager's
  // frame leaves of it (all of it where there is no frame).
  const QSize frame = frameGeometry().size() - geometry().size();
  const QSize client(kOuterWidth - frame.width(), kOuterHeight - frame.height());
  if (minimumSize() != client || maximumSize() != client) {
    setFixedSize(client);
  }
}

}  // namespace varnock
