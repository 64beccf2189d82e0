// The main window's handlers: start-up, close and the commands, each a call
// into the session with what the boxes hold.
#include <utility>
#include <vector>

#include "session/WindowPlacement.h"
#include "win32app/AboutPage.h"
#include "win32app/PreviewPage.h"
#include "win32app/ReleaseInfoPage.h"
#include "win32app/TeamInfoPage.h"
#include "win32app/TfmMain.h"

namespace varnock::win32 {
namespace {

BOOL CALLBACK NoteWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    const RECT& work = info.rcWork;
    reinterpret_cast<std::vector<ScreenRect>*>(areas)->push_back(
        {work.left, work.top, work.right - work.left, work.bottom - work.top});
  }
  return TRUE;
}

// The usable area of every monitor, without the task bar.
std::vector<ScreenRect> WorkAreas() {
  std::vector<ScreenRect> areas;
  EnumDisplayMonitors(nullptr, nullptr, NoteWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

}  // namespace

void TfmMain::FormCreate() {
  // A step of start-up that fails is reported and skips the steps after it.
  Guard([this] { session_->StartAndShow([this] { ShowStart(); }); });
}

void TfmMain::ShowStart() {
  const ReleaseSession& session = *session_;
  teamPage_->ShowOptions(session.Options());
  nfoPage_->SetCodePage(PreviewCodePage());
  dizPage_->SetCodePage(PreviewCodePage());
  // A place that is off every monitor now comes back onto one.
  RECT outer;
  GetWindowRect(window_, &outer);
  const ScreenRect placed = PlaceOnScreens(
      {session.Settings().left, session.Settings().top, outer.right - outer.left, outer.bottom - outer.top},
      WorkAreas());
  SetWindowPos(window_, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  teamPage_->SetInsteadSpaceText(session.InsteadSpace());
  releasePage_->SetLists(session.Lists());
  ApplyRecord(session.StartRecord());
  session_->KeepRecord(Record());
  nfoPage_->SetLines(session.NfoTemplate());
  dizPage_->SetLines(session.DizTemplate());
}

void TfmMain::HandOverOptions() { session_->SetOptions(teamPage_->Options()); }

void TfmMain::FormClose() {
  HandOverOptions();
  // Where the window stands when it is not minimised.
  RECT place;
  GetWindowRect(window_, &place);
  if (IsIconic(window_)) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(window_, &placement)) place = placement.rcNormalPosition;
  }
  session_->Close(place.top, place.left);
}

void TfmMain::ToolClick(ToolCommand command) {
  switch (command) {
    case ToolCommand::OpenProject: Guard([this] { btOpenProjectClick(); }); return;
    case ToolCommand::SaveProject: Guard([this] { btSaveProjectClick(); }); return;
    case ToolCommand::LoadNfo: Guard([this] { btLoadNFOClick(); }); return;
    case ToolCommand::LoadDiz: Guard([this] { btLoadDIZClick(); }); return;
    case ToolCommand::PreviewNfo: Guard([this] { btPreviewNFOClick(); }); return;
    case ToolCommand::Save: Guard([this] { btSaveClick(); }); return;
    case ToolCommand::Pack: Guard([this] { btPackClick(); }); return;
    case ToolCommand::Exit: Guard([this] { btExitClick(); }); return;
    case ToolCommand::About: Guard([this] { btAboutClick(); }); return;
  }
}

void TfmMain::btExitClick() { SendMessageW(window_, WM_CLOSE, 0, 0); }

void TfmMain::btAboutClick() { ShowPage(Page::About); }

void TfmMain::ShowTemplate(const LineList& lines, PreviewPage& page) {
  // Art drawn in the page chosen now shows right before the first Preview.
  page.SetCodePage(PreviewCodePage());
  page.SetLines(lines);
  page.SetNote({});
  ShowPage(&page == nfoPage_.get() ? Page::NfoPreview : Page::DizPreview);
}

void TfmMain::btLoadNFOClick() {
  if (session_->LoadNfoTemplate()) ShowTemplate(session_->NfoTemplate(), *nfoPage_);
}

void TfmMain::btLoadDIZClick() {
  if (session_->LoadDizTemplate()) ShowTemplate(session_->DizTemplate(), *dizPage_);
}

void TfmMain::ShowPass(const PreviewPass& pass, PreviewPage& page) {
  if (!pass.rendered) return;
  page.SetLines(pass.lines);
  page.SetNote(pass.note);
}

void TfmMain::btPreviewNFOClick() {
  HandOverOptions();
  const CodePage page = PreviewCodePage();
  nfoPage_->SetCodePage(page);
  dizPage_->SetCodePage(page);
  const PreviewResult result = session_->Preview(Record());
  ShowPass(result.nfo, *nfoPage_);
  ShowPass(result.diz, *dizPage_);
  ShowPage(Page::NfoPreview);
}

void TfmMain::btSaveClick() { session_->Save(Record().cbSuffix, nfoPage_->Bytes(), dizPage_->Bytes()); }

void TfmMain::btPackClick() {
  std::unique_ptr<PackProgress> progress = packProgress_ ? packProgress_(window_) : nullptr;
  HandOverOptions();
  session_->Pack(Record(), progress.get());
}

void TfmMain::btSaveProjectClick() { session_->SaveProject(Record()); }

void TfmMain::btOpenProjectClick() {
  if (session_->ConfirmLeavingRecord(Record())) ApplyOpenedProject(session_->OpenProject());
}

void TfmMain::OpenProjectFile(const std::string& path) {
  Guard([this, &path] { ApplyOpenedProject(session_->OpenProjectFile(path)); });
}

void TfmMain::ApplyOpenedProject(const std::optional<TReleaseInfo>& record) {
  // Setting the boxes runs none of the typing handlers: the release file
  // name and the installation notes come from the file as saved.
  if (!record) return;
  ApplyRecord(*record);
  session_->KeepRecord(Record());
}

void TfmMain::edAppNameKeyUp() {
  // Both boxes of the file name follow the option from now on, the type
  // included, as it stands.
  fileNameLower_ = session_->LowerCase();
  LowerFileName(Control("edFileNameType"));
  SetControlText(Control("edFileName"), session_->ReleaseFileNameFor(ControlText(Control("edAppName"))));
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
  SetControlText(Control("memInstall"), record.memInstall);
  SetControlText(Control("edFileNameType"), record.edFileNameType);
}

}  // namespace varnock::win32
