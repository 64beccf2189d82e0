// The main window: its frame, start-up, close and the handlers that tie the
// controls to the release record, the templates and the rendering.
#include "app/TfmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <new>

#include "app/AboutPage.h"
#include "app/ArchiveNamesGroup.h"
#include "app/CharsetGroup.h"
#include "app/ImageList.h"
#include "app/Looks.h"
#include "app/LostCharacters.h"
#include "app/MainStatusBar.h"
#include "app/MainToolBar.h"
#include "app/OsVersion.h"
#include "app/PreviewMemo.h"
#include "app/PreviewPage.h"
#include "app/PreviewPicture.h"
#include "app/QtDialogs.h"
#include "app/QtPackProgress.h"
#include "app/QtText.h"
#include "app/RecordWidgets.h"
#include "app/ReleaseInfoPage.h"
#include "app/ScrollNavigator.h"
#include "app/TeamInfoPage.h"
#include "output/ErrorReport.h"
#include "output/PackRelease.h"
#include "output/ProjectCommands.h"
#include "output/SaveNotes.h"
#include "platform/File.h"
#include "png/TextPicture.h"
#include "release/ReleaseFileName.h"
#include "release/Settings.h"
#include "render/LayoutCheck.h"

// Resources live in the static library; this pulls them into every program
// that makes a window.
static void InitVarnockResources() { Q_INIT_RESOURCE(varnock); }

namespace varnock {
namespace {

const char* const kTemplateFilter = "ASCII Templates (*.asc);;All files (*)";

FileDialogRequest MakeRequest(const char* name, const char* title, const char* filter, const char* suffix) {
  FileDialogRequest request;
  request.name = name;
  request.title = title;
  request.filter = filter;
  request.defaultSuffix = suffix;
  return request;
}

// The user's dialogs, except that the file dialog is answered with a file
// already named, without being shown.
class NamedFileDialogs : public Dialogs {
 public:
  NamedFileDialogs(Dialogs& user, std::string path) : user_(user), path_(std::move(path)) {}
  MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                            MessageIcon icon) override {
    return user_.ShowMessage(text, caption, buttons, icon);
  }
  std::optional<std::string> ChooseOpenFile(const FileDialogRequest&) override { return path_; }
  std::vector<std::string> ChooseOpenFiles(const FileDialogRequest& request) override {
    return user_.ChooseOpenFiles(request);
  }
  std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) override {
    return user_.ChooseSaveFile(request);
  }
  std::optional<std::string> ChooseFolder(FolderChooserStyle style, const std::string& title,
                                          const std::string& startFolder) override {
    return user_.ChooseFolder(style, title, startFolder);
  }
  void OpenFolder(const std::string& folder) override { user_.OpenFolder(folder); }

 private:
  Dialogs& user_;
  std::string path_;
};

}  // namespace

TfmMain::TfmMain(std::string exeFolder, std::string settingsPath, Dialogs* dialogs, QWidget* parent)
    : QMainWindow(parent),
      ownDialogs_(dialogs == nullptr ? std::make_unique<QtDialogs>(this) : nullptr),
      dialogs_(dialogs == nullptr ? *ownDialogs_ : *dialogs),
      exeFolder_(std::move(exeFolder)),
      settingsPath_(std::move(settingsPath)),
      zipArchiver_(std::make_unique<TZipArchiver>()),
      openNFO_(MakeRequest("OpenNFO", "Load NFO template", kTemplateFilter, "")),
      openDIZ_(MakeRequest("OpenDIZ", "Load DIZ template", kTemplateFilter, "")),
      openDlg_(OpenProjectDialog({})),
      saveDlg_(SaveProjectDialog({})) {
  InitVarnockResources();
  SetUpWindowArchiver(*zipArchiver_, dialogs_);
  BuildWindow();
  FormCreate();
}

TfmMain::~TfmMain() = default;

void TfmMain::BuildWindow() {
  setObjectName(QStringLiteral("TfmMain"));
  setWindowTitle(QStringLiteral("Varnock v1.23"));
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

  pageControl_ = new QTabWidget(central);
  pageControl_->setObjectName(QStringLiteral("PageControl"));
  pageControl_->setDocumentMode(false);
  releasePage_ = new ReleaseInfoPage(pageControl_);
  teamPage_ = new TeamInfoPage(pageControl_);
  nfoPage_ = new PreviewPage(QStringLiteral("pageNFOPreview"), QStringLiteral("memNFOPreview"), pageControl_);
  dizPage_ = new PreviewPage(QStringLiteral("pageDIZPreview"), QStringLiteral("memDIZPreview"), pageControl_);
  aboutPage_ = new AboutPage(pageControl_);
  pageControl_->addTab(releasePage_, QStringLiteral("Release Information"));
  pageControl_->addTab(teamPage_, QStringLiteral("Team Info && Options"));
  pageControl_->addTab(nfoPage_, QStringLiteral("NFO Preview"));
  pageControl_->addTab(dizPage_, QStringLiteral("DIZ Preview"));
  pageControl_->addTab(aboutPage_, QStringLiteral("About"));
  pageControl_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(pageControl_, 1);
  setCentralWidget(central);

  statusBar_ = new MainStatusBar(this);
  setStatusBar(statusBar_);

  navigator_ = new ScrollNavigator(*this, *pageControl_, this);
  navigator_->AddTarget(nfoPage_, nfoPage_->Memo());
  navigator_->AddTarget(dizPage_, dizPage_->Memo());
  navigator_->AddTarget(aboutPage_, aboutPage_->Memo());

  // The record's start values; the data files refine them in start-up.
  ApplyRecord(InitialRecord(Today()));
  FitOuterSize();

  MainToolBar& tools = *toolBar_;
  connect(tools.btLoadNFO(), &QToolButton::clicked, this, [this] { Guard([this] { btLoadNFOClick(); }); });
  connect(tools.btLoadDIZ(), &QToolButton::clicked, this, [this] { Guard([this] { btLoadDIZClick(); }); });
  connect(tools.btPreviewNFO(), &QToolButton::clicked, this, [this] { Guard([this] { btPreviewNFOClick(); }); });
  connect(tools.btSave(), &QToolButton::clicked, this, [this] { Guard([this] { btSaveClick(); }); });
  connect(tools.btPack(), &QToolButton::clicked, this, [this] { Guard([this] { btPackClick(); }); });
  connect(tools.btSaveProject(), &QToolButton::clicked, this, [this] { Guard([this] { btSaveProjectClick(); }); });
  connect(tools.btOpenProject(), &QToolButton::clicked, this, [this] { Guard([this] { btOpenProjectClick(); }); });
  connect(tools.btExit(), &QToolButton::clicked, this, [this] { Guard([this] { btExitClick(); }); });
  connect(tools.btAbout(), &QToolButton::clicked, this, [this] { Guard([this] { btAboutClick(); }); });
  connect(releasePage_, &ReleaseInfoPage::appNameKeyReleased, this, [this] { Guard([this] { edAppNameKeyUp(); }); });
  connect(releasePage_, &ReleaseInfoPage::releaseTypePicked, this,
          [this] { Guard([this] { cbReleaseTypeSelect(); }); });
  connect(teamPage_, &TeamInfoPage::insteadSpaceExit, this, [this] { Guard([this] { edInsteadSpaceExit(); }); });
  connect(teamPage_, &TeamInfoPage::lowerCaseClicked, this, [this] { Guard([this] { chkLowerCaseClick(); }); });
  for (PreviewPage* page : {nfoPage_, dizPage_}) {
    PreviewMemo* memo = page->Memo();
    connect(memo, &PreviewMemo::savePictureRequested, this, [this, memo] {
      Guard([this, memo] { SavePreviewPicture(dialogs_, *memo, outputFolder_, CurrentPictureFont()); });
    });
    connect(page, &PreviewPage::pictureRequested, this,
            [this, page] { Guard([this, page] { ShowPagePicture(*page); }); });
    connect(memo, &PreviewMemo::pictureLookChosen, this,
            [this](PictureLook look) { Guard([this, look] { SetPictureLook(look); }); });
  }
}

void TfmMain::SetPictureLook(PictureLook look) {
  pictureLook_ = look;
  pictureFont_.reset();
  for (PreviewPage* page : {nfoPage_, dizPage_}) {
    page->Memo()->SetPictureLook(look);
    if (page->ShowingPicture()) ShowPagePicture(*page);
  }
}

void TfmMain::SetScreenFontPath(std::string path) {
  screenFontPath_ = std::move(path);
  pictureFont_.reset();
}

const PictureFont& TfmMain::CurrentPictureFont() {
  if (!pictureFont_) {
    std::string note;
    pictureFont_ = ChoosePictureFont(pictureLook_, screenFontPath_, note);
    if (!note.empty() && !fontNoteShown_) {
      fontNoteShown_ = true;
      dialogs_.ShowMessage(note + ".", "Information", MessageButtons::Ok, MessageIcon::Information);
    }
  }
  return *pictureFont_;
}

void TfmMain::ShowPagePicture(PreviewPage& page) {
  const PictureFont& font = CurrentPictureFont();
  const PreviewMemo& memo = *page.Memo();
  page.ShowPicture(TextPictureImage(SplitLines(memo.Bytes()), memo.DisplayCodePage(), font), PictureCell(font).height);
}

bool TfmMain::Guard(const std::function<void()>& handler) { return RunHandler(dialogs_, handler); }

void TfmMain::FormCreate() {
  Guard([this] {
    osVersionClass_ = OsVersionClassFor(QueryOsVersion());

    // Fixed single border: minimise and close, never maximise or resize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    pageControl_->setCurrentWidget(releasePage_);

    const StoredSettings settings = ReadSettings(settingsPath_);
    teamPage_->Charset()->SelectItem(settings.charsetItem);
    teamPage_->ArchiveNames()->ChooseUtf8(settings.utf8ArchiveNames);
    NfoPreview()->SetCodePage(PreviewCodePage());
    DizPreview()->SetCodePage(PreviewCodePage());
    move(pos().x(), settings.top);
    move(settings.left, settings.top);
    insteadSpace_ = settings.insteadSpace.substr(0, 1);
    releaseLowerCase_ = settings.releaseLowerCase;
    teamPage_->SetInsteadSpaceText(insteadSpace_);
    teamPage_->SetLowerCaseTicked(releaseLowerCase_);

    paths_ = BuildWorkingPaths(exeFolder_);
    outputFolder_ = paths_.outputFolder;
    lastSaveFolder_ = paths_.lastSaveFolder;
    openNFO_.folder = paths_.openNfoFolder;
    openDIZ_.folder = paths_.openDizFolder;

    navigator_->Enable();

    nfoTemplate_.clear();
    dizTemplate_.clear();

    FillPickListsFromData();

    if (FileExists(paths_.defaultDiz)) {
      dizTemplate_ = LoadTemplateFile(paths_.defaultDiz);
      DizPreview()->SetLines(dizTemplate_);
    }
    if (FileExists(paths_.defaultNfo)) {
      nfoTemplate_ = LoadTemplateFile(paths_.defaultNfo);
      NfoPreview()->SetLines(nfoTemplate_);
    }

    releasePage_->SetReleaseDate(Today());

    cbReleaseTypeSelect();

    openDlg_.folder = ProjectDialogFolder(exeFolder_);
    saveDlg_.folder = ProjectDialogFolder(exeFolder_);
  });
}

void TfmMain::FillPickListsFromData() {
  // The core fills list by list and stops at an unreadable file; whatever
  // it filled before that reaches the window all the same.
  TReleaseInfo record = Record();
  PickLists lists;
  auto apply = [&] {
    releasePage_->SetLists(lists);
    ApplyRecord(record);
  };
  try {
    FillPickLists(paths_, record, lists);
  } catch (...) {
    apply();
    throw;
  }
  apply();
}

void TfmMain::FormClose() {
  nfoTemplate_ = LineList();
  dizTemplate_ = LineList();

  StoredSettings settings;
  settings.top = pos().y();
  settings.left = pos().x();
  settings.insteadSpace = insteadSpace_;
  settings.releaseLowerCase = teamPage_->LowerCaseTicked();
  settings.charsetItem = teamPage_->Charset()->SelectedItem();
  settings.utf8ArchiveNames = teamPage_->ArchiveNames()->Utf8Chosen();
  WriteSettings(settingsPath_, settings);
}

void TfmMain::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    closed_ = true;
    // A failed settings write has been reported by now; the window closes
    // all the same, as the user asked.
    Guard([this] { FormClose(); });
  }
  event->accept();
}

void TfmMain::btExitClick() { close(); }

void TfmMain::btAboutClick() { pageControl_->setCurrentWidget(aboutPage_); }

void TfmMain::LoadTemplate(const FileDialogRequest& dialog, LineList& target, PreviewPage& page) {
  const std::optional<std::string> name = dialogs_.ChooseOpenFile(dialog);
  if (!name) {
    return;
  }
  LineList lines = LoadTemplateFile(*name);
  target = std::move(lines);
  page.Memo()->SetLines(target);
  page.SetNote({});
  pageControl_->setCurrentWidget(&page);
}

void TfmMain::btLoadNFOClick() { LoadTemplate(openNFO_, nfoTemplate_, *nfoPage_); }

void TfmMain::btLoadDIZClick() { LoadTemplate(openDIZ_, dizTemplate_, *dizPage_); }

void TfmMain::RenderPass(const LineList& templateLines, TemplateKind kind, const TReleaseInfo& record, Charset charset,
                         PreviewPage& page, const char* failureText, const QString& extraNote) {
  try {
    const LineList lines = RenderTemplate(templateLines, kind, record, charset);
    page.Memo()->SetLines(lines);
    QString note = QString::fromStdString(LayoutNote(lines, kind));
    if (!extraNote.isEmpty()) note += (note.isEmpty() ? QString() : QStringLiteral(". ")) + extraNote;
    page.SetNote(note);
  } catch (const RenderError& e) {
    // The sentence the user knows, and on its own line the reason that
    // varnock-cli gives, so that the template can be mended.
    dialogs_.ShowMessage(std::string(failureText) + "\n" + e.what(), "Error", MessageButtons::Ok, MessageIcon::Error);
  } catch (const std::bad_alloc&) {
    dialogs_.ShowMessage(std::string(failureText) + "\nnot enough memory", "Error", MessageButtons::Ok,
                         MessageIcon::Error);
  }
}

void TfmMain::btPreviewNFOClick() {
  const CodePage page = PreviewCodePage();
  NfoPreview()->SetCodePage(page);
  DizPreview()->SetCodePage(page);
  const TReleaseInfo record = Record();
  const Charset charset = CurrentCharset();
  // Said once, on the NFO page: the DIZ takes its fields from the same record.
  const QStringList cp866Losses = charset == Charset::Cp866 ? FieldsLosingToCp866(*this) : QStringList();
  RenderPass(nfoTemplate_, TemplateKind::Nfo, record, charset, *nfoPage_, "Can't create NFO preview!",
             LostCharactersNote(FieldsWithLostCharacters(*this), cp866Losses));
  RenderPass(dizTemplate_, TemplateKind::Diz, record, charset, *dizPage_, "Can't create DIZ preview!");
  pageControl_->setCurrentWidget(nfoPage_);
}

void TfmMain::btSaveClick() {
  const NotesPages pages{Record().cbSuffix, NfoPreview()->Bytes(), DizPreview()->Bytes()};
  SaveNotes(dialogs_, osVersionClass_, pages, outputFolder_, lastSaveFolder_);
}

void TfmMain::btPackClick() {
  QtPackProgress progress(this, packProgressDelay_);
  zipArchiver_->Options().NameEncoding = teamPage_->ArchiveNames()->Utf8Chosen() ? neUtf8 : neCp866;
  PackRelease(dialogs_, *zipArchiver_, Record(), insteadSpace_, outputFolder_, &progress);
}

void TfmMain::btSaveProjectClick() {
  // Only the controls still hold what was typed; the record has "?" by now.
  SaveProjectThroughDialog(dialogs_, saveDlg_, Record(), ProjectFieldsWithLostCharacters(*this));
}

void TfmMain::btOpenProjectClick() { OpenProject(dialogs_); }

void TfmMain::OpenProjectFile(const std::string& path) {
  NamedFileDialogs named(dialogs_, path);
  Guard([this, &named] { OpenProject(named); });
}

void TfmMain::OpenProject(Dialogs& dialogs) {
  // Setting the controls runs none of the typing handlers: the release file
  // name and the installation notes come from the file as saved.
  if (const std::optional<TReleaseInfo> record = OpenProjectThroughDialog(dialogs, openDlg_, Today())) {
    ApplyRecord(*record);
  }
}

void TfmMain::edAppNameKeyUp() {
  releasePage_->SetFileNameLowerMode(releaseLowerCase_);
  releasePage_->SetFileName(MakeReleaseFileName(EditBytes(*releasePage_->AppNameEdit()), insteadSpace_));
}

void TfmMain::edInsteadSpaceExit() { insteadSpace_ = teamPage_->InsteadSpaceText(); }

void TfmMain::chkLowerCaseClick() { releaseLowerCase_ = teamPage_->LowerCaseTicked(); }

void TfmMain::cbReleaseTypeSelect() {
  TReleaseInfo record;
  record.cbReleaseType = releasePage_->ReleaseTypeText();
  SelectReleaseType(paths_, record);
  releasePage_->SetInstallationNotes(record.memInstall);
  releasePage_->SetFileNameType(record.edFileNameType);
}

TReleaseInfo TfmMain::Record() const {
  TReleaseInfo record;
  releasePage_->ReadInto(record);
  teamPage_->ReadInto(record);
  return record;
}

void TfmMain::ApplyRecord(const TReleaseInfo& record) {
  releasePage_->Apply(record);
  teamPage_->Apply(record);
}

Charset TfmMain::CurrentCharset() const { return CharsetFromItem(teamPage_->Charset()->SelectedItem()); }

CodePage TfmMain::PreviewCodePage() const {
  return CurrentCharset() == Charset::Cp1251 ? CodePage::Cp1251 : CodePage::Cp866;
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
