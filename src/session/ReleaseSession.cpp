// The commands of a release session, each over the state they share.
#include "session/ReleaseSession.h"

#include <new>

#include "output/ErrorReport.h"
#include "output/PackRelease.h"
#include "output/ProjectCommands.h"
#include "output/SaveNotes.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "release/ReleaseFields.h"
#include "release/ReleaseFileName.h"
#include "render/LayoutCheck.h"
#include "render/LostCharacters.h"
#include "session/OsVersion.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

// The filter both template choosers offer: ASCII templates first, then any file.
const char* const kTemplateFilter = "ASCII Templates (*.asc);;All files (*)";
// The caption of the questions asked before going on.
const char* const kConfirmCaption = "Confirm";

// Builds a template chooser's request with its name, title and filter; the folder stays empty here
// and is set by Start from the working paths.
FileDialogRequest TemplateDialog(const char* name, const char* title) {
  FileDialogRequest request;
  request.name = name;
  request.title = title;
  request.filter = kTemplateFilter;
  return request;
}

// The user's dialogs, except that the file dialog is answered with a file
// already named, without being shown.
class NamedFileDialogs : public Dialogs {
 public:
  // Holds a reference to the user's dialogs, so it must not outlive them; OpenProjectFile keeps it
  // on its own stack for a single call.
  NamedFileDialogs(Dialogs& user, std::string path) : user_(user), path_(std::move(path)) {}
  MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                            MessageIcon icon) override {
    return user_.ShowMessage(text, caption, buttons, icon);
  }
  // The request is ignored and the named path is returned every time, so the project reader takes
  // it as the user's choice and never sees a cancel.
  std::optional<std::string> ChooseOpenFile(const FileDialogRequest&) override { return path_; }
  ChosenFiles ChooseOpenFiles(const FileDialogRequest& request) override { return user_.ChooseOpenFiles(request); }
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

// One pass; a pass that cannot complete leaves its reason instead of lines.
PreviewPass RenderPass(const LineList& templateLines, TemplateKind kind, const TReleaseInfo& record, Charset charset,
                       const ShortDateFormat& dateFormat, const char* failureText) {
  // Starts with rendered false and no lines, which is what a failed pass keeps.
  PreviewPass pass;
  try {
    pass.lines = RenderTemplate(templateLines, kind, record, charset, dateFormat);
    pass.note = LayoutNote(pass.lines, kind);
    // Set last, so true means both the rendering and its layout note finished.
    pass.rendered = true;
  } catch (const RenderError& e) {
    // The sentence the user knows, and the reason, so that the template
    // can be mended.
    pass.failure = failureText;
    pass.reason = e.what();
  } catch (const std::bad_alloc&) {
    pass.failure = failureText;
    pass.reason = "not enough memory";
  }
  return pass;
}

}  // namespace

// Members are built in declaration order, and place_ comes before folders_, so folders_ reads the
// place already moved in.
ReleaseSession::ReleaseSession(SessionPlace place, Dialogs& dialogs)
    : place_(std::move(place)),
      folders_(ProgramFoldersOf(place_.exeFolder, place_.settingsPath)),
      dialogs_(dialogs),
      zipArchiver_(std::make_unique<TZipArchiver>()),
      openNFO_(TemplateDialog("OpenNFO", "Load NFO template")),
      openDIZ_(TemplateDialog("OpenDIZ", "Load DIZ template")),
      openDlg_(varnock::OpenProjectDialog({})),
      saveDlg_(varnock::SaveProjectDialog({})) {
  // The archiver is wired to the session's dialogs once, for every Pack to come.
  SetUpWindowArchiver(*zipArchiver_, dialogs_);
  // A provisional start record; Start builds it again.
  startRecord_ = InitialRecord(place_.today());
}

ReleaseSession::~ReleaseSession() = default;

void ReleaseSession::Start(int osVersionClass) {
  osVersionClass_ = osVersionClass;
  // Without a settings path the defaults are used and nothing is read.
  settings_ = folders_.settingsPath.empty() ? StoredSettings{} : ReadSettings(folders_.settingsPath);
  // Options come from the settings before any file name is made, because names depend on them.
  options_ = {settings_.charsetItem, settings_.dosPage, settings_.releaseLowerCase, settings_.utf8ArchiveNames,
              settings_.writeSfv};
  SetInsteadSpace(settings_.insteadSpace);

  paths_ = BuildWorkingPaths(folders_);
  outputFolder_ = paths_.outputFolder;
  lastSaveFolder_ = paths_.lastSaveFolder;
  openNFO_.folder = paths_.openNfoFolder;
  openDIZ_.folder = paths_.openDizFolder;

  // Cleared first, so a repeated or failing Start never keeps templates from an earlier one.
  nfoTemplate_.clear();
  dizTemplate_.clear();
  const Date today = place_.today();
  startRecord_ = InitialRecord(today);
  // The start name follows the rule a typed name does, so Pack it! before
  // any key names the archive as the options say.
  startRecord_.edFileName = ReleaseFileNameFor(startRecord_.edAppName);
  // Filled list by list; an unreadable file stops it, and what was filled
  // before that is shown all the same.
  FillPickLists(paths_, startRecord_, lists_);

  // The DIZ is read before the NFO: if it throws, the NFO template stays empty. A missing file is
  // no error and leaves its template empty.
  if (FileExists(paths_.defaultDiz)) dizTemplate_ = LoadTemplateFile(paths_.defaultDiz);
  if (FileExists(paths_.defaultNfo)) nfoTemplate_ = LoadTemplateFile(paths_.defaultNfo);

  startRecord_.dtReleaseDate = today;
  // Reset, so the pick below fills the memo with the start type's notes without asking.
  typeNotes_.clear();
  ownNotesKept_ = false;
  PickReleaseType(startRecord_);
  // Later records are compared against this one to tell whether the user changed anything.
  keptRecord_ = startRecord_;

  openDlg_.folder = ProjectDialogFolder(folders_);
  // The shipped samples may be opened, never written over.
  saveDlg_.folder = folders_.installed ? folders_.projects : ProjectDialogFolder(folders_);
}

// Nothing is made for the portable layout, or when the command uses a folder other than the
// program's own. Trailing separators are ignored, so "out/" and "out" count as the same folder.
void ReleaseSession::MakeOwnFolder(const std::string& folder, const std::string& used) const {
  if (!folders_.installed || WithoutTrailingSeparator(used) != WithoutTrailingSeparator(folder)) return;
  if (!FolderExists(folder)) MakeFolders(WithoutTrailingSeparator(folder));
}

// The templates are freed even when no settings file is written.
void ReleaseSession::Close(int top, int left) {
  nfoTemplate_ = LineList();
  dizTemplate_ = LineList();
  if (folders_.settingsPath.empty()) return;
  const std::string settingsFolder = FolderOf(folders_.settingsPath);
  // Both arguments are the same folder, so only the installed layout decides whether it is made.
  MakeOwnFolder(settingsFolder, settingsFolder);
  // Built fresh: any field not set below keeps StoredSettings' default rather than what was read
  // at start.
  StoredSettings settings;
  settings.top = top;
  settings.left = left;
  settings.insteadSpace = insteadSpace_;
  settings.releaseLowerCase = options_.lowerCase;
  settings.charsetItem = options_.charsetItem;
  settings.dosPage = options_.dosPage;
  settings.utf8ArchiveNames = options_.utf8ArchiveNames;
  settings.writeSfv = options_.writeSfv;
  WriteSettings(folders_.settingsPath, settings);
}

bool ReleaseSession::LoadNfoTemplate() {
  // On a cancel the loaded template stays as it was.
  const std::optional<std::string> name = dialogs_.ChooseOpenFile(openNFO_);
  if (name) LoadNfoTemplateFile(*name);
  return name.has_value();
}

bool ReleaseSession::LoadDizTemplate() {
  const std::optional<std::string> name = dialogs_.ChooseOpenFile(openDIZ_);
  if (name) LoadDizTemplateFile(*name);
  return name.has_value();
}

void ReleaseSession::LoadNfoTemplateFile(const std::string& path) { nfoTemplate_ = LoadTemplateFile(path); }

void ReleaseSession::LoadDizTemplateFile(const std::string& path) { dizTemplate_ = LoadTemplateFile(path); }

PreviewResult ReleaseSession::RenderPreview(const TReleaseInfo& typed) const {
  // Rendering uses the one-line values, so a pasted line break in a one-line box does not reach
  // the template.
  const TReleaseInfo record = WithOneLineValues(typed);
  const Charset charset = CurrentCharset();
  PreviewResult result;
  result.nfo =
      RenderPass(nfoTemplate_, TemplateKind::Nfo, record, charset, place_.dateFormat, "Can't create NFO preview!");
  result.diz =
      RenderPass(dizTemplate_, TemplateKind::Diz, record, charset, place_.dateFormat, "Can't create DIZ preview!");
  // Said once, on the NFO page: the DIZ takes its fields from the same record.
  if (result.nfo.rendered) {
    // The lost-characters check runs only when the NFO pass succeeded.
    const std::string lost = LostCharactersNote(FieldsLosingCharacters(record, charset));
    // Joined with ". " only when a layout note is already there: note "A" and lost "B" give "A.
    // B", an empty note gives "B".
    if (!lost.empty()) result.nfo.note += (result.nfo.note.empty() ? "" : ". ") + lost;
  }
  return result;
}

PreviewResult ReleaseSession::Preview(const TReleaseInfo& record) {
  PreviewResult result = RenderPreview(record);
  // Each failed pass gets its own box, NFO first; a successful pass is returned without a word.
  for (const PreviewPass* pass : {&result.nfo, &result.diz})
    if (!pass->rendered)
      dialogs_.ShowMessage(pass->failure + "\n" + pass->reason, "Error", MessageButtons::Ok, MessageIcon::Error);
  return result;
}

void ReleaseSession::Save(const std::string& suffix, const std::string& nfoBytes, const std::string& dizBytes) {
  // Both folders are checked against the program's output folder; only the one that is that folder
  // is made.
  MakeOwnFolder(folders_.output, lastSaveFolder_);
  MakeOwnFolder(folders_.output, outputFolder_);
  SaveNotes(dialogs_, osVersionClass_, NotesPages{OneLineValue(suffix), nfoBytes, dizBytes}, outputFolder_,
            lastSaveFolder_);
}

void ReleaseSession::Pack(const TReleaseInfo& record, PackProgress* progress) {
  // Set on every Pack, so a changed option takes effect on the next archive.
  zipArchiver_->Options().NameEncoding = options_.utf8ArchiveNames ? neUtf8 : neCp866;
  MakeOwnFolder(folders_.output, outputFolder_);
  // The archive is named from NamedRecord, so the lower-case option applies to it.
  PackRelease(dialogs_, *zipArchiver_, NamedRecord(record), insteadSpace_, outputFolder_, progress, options_.writeSfv);
}

bool ReleaseSession::SaveProject(const TReleaseInfo& record) {
  MakeOwnFolder(folders_.projects, saveDlg_.folder);
  // The file gets the one-line values, but the record is kept as shown, so RecordChanged compares
  // it against the boxes like with like.
  if (!SaveProjectThroughDialog(dialogs_, saveDlg_, WithOneLineValues(record))) return false;
  keptRecord_ = record;
  return true;
}

bool ReleaseSession::ConfirmLeavingRecord(const TReleaseInfo& shown) {
  // An unchanged record goes on without a question.
  if (!RecordChanged(shown)) return true;
  switch (dialogs_.ShowMessage("Save the changes to the project?", kConfirmCaption, MessageButtons::YesNoCancel,
                               MessageIcon::Question)) {
    case MessageAnswer::Yes: {
      // A project that cannot be written is reported, and the work stays.
      bool saved = false;
      // Both must hold: a write that throws is reported by RunHandler, and a cancelled dialog
      // leaves saved false, so either way the user goes back.
      return RunHandler(dialogs_, [&] { saved = SaveProject(shown); }) && saved;
    }
    case MessageAnswer::No: return true;
    // Cancel, or a box closed without a button, goes back.
    default: return false;
  }
}

std::optional<TReleaseInfo> ReleaseSession::OpenProject() { return OpenProjectWith(dialogs_); }

std::optional<TReleaseInfo> ReleaseSession::OpenProjectFile(const std::string& path) {
  NamedFileDialogs named(dialogs_, path);
  return OpenProjectWith(named);
}

// Every project open shares openDlg_, so its folder and filter are the same either way.
std::optional<TReleaseInfo> ReleaseSession::OpenProjectWith(Dialogs& dialogs) {
  // The release file name and the installation notes come from the file as
  // saved: nothing here runs the rules of typing.
  return OpenProjectThroughDialog(dialogs, openDlg_, place_.today());
}

std::string ReleaseSession::ReleaseFileNameFor(const std::string& appName) const {
  // Lower case is applied after the name is made, so it also folds the space replacement.
  const std::string name = MakeReleaseFileName(OneLineValue(appName), insteadSpace_);
  return options_.lowerCase ? FoldLetterCase(name) : name;
}

void ReleaseSession::PickReleaseType(TReleaseInfo& record) {
  record = WithOneLineValues(std::move(record));
  // The file name type follows the pick even when the user's own notes are kept below.
  record.edFileNameType = record.cbReleaseType;
  // Read at every pick: an edit of the file counts from the next one.
  const std::string notes = InstallationNotesFor(paths_.installation, record.cbReleaseType);
  // Notes count as the type's when the memo is empty, still holds what the last pick put there, or
  // already equals the new type's notes; anything else is the user's own.
  const bool typesNotes = record.memInstall.empty() || record.memInstall == typeNotes_ || record.memInstall == notes;
  if (!typesNotes) {
    // Asked once: arrowing through the list must not ask at every entry.
    if (ownNotesKept_) return;
    const std::string question =
        "Replace the installation notes with the notes for \"" + EscapeControlCharacters(record.cbReleaseType) + "\"?";
    if (dialogs_.ShowMessage(question, kConfirmCaption, MessageButtons::YesNo, MessageIcon::Question) !=
        MessageAnswer::Yes) {
      ownNotesKept_ = true;
      return;
    }
  }
  // Records the notes this pick put in, so the next pick can tell them from the user's.
  record.memInstall = notes;
  typeNotes_ = notes;
  ownNotesKept_ = false;
}

TReleaseInfo ReleaseSession::NamedRecord(TReleaseInfo record) const {
  record = WithOneLineValues(std::move(record));
  if (options_.lowerCase) {
    record.edFileName = FoldLetterCase(record.edFileName);
    record.edFileNameType = FoldLetterCase(record.edFileNameType);
  }
  return record;
}

std::string ReleaseSession::ArchiveNameFor(const TReleaseInfo& record) const {
  return ArchiveName(NamedRecord(record), insteadSpace_);
}

void ReleaseSession::SetInsteadSpace(const std::string& text) { insteadSpace_ = FirstUtf8Character(text); }

void ReleaseSession::SetOptions(const ReleaseOptions& options) {
  options_ = options;
  // The item is stored clamped, so an out-of-range item such as -1 from a window with no charset
  // chosen never stays in the options.
  SetCharsetItem(options.charsetItem);
}

void ReleaseSession::StartAndShow(const std::function<void()>& show) {
  // What the steps before a failed one made is shown all the same.
  try {
    // The system's version class is queried on each start-up, before any settings are read.
    Start(OsVersionClassFor(QueryOsVersion()));
  } catch (...) {
    show();
    // show has already run, so the window holds what the earlier steps made; the original error is
    // then rethrown unchanged.
    throw;
  }
  // Reached only on success: show runs exactly once on either path.
  show();
}

}  // namespace varnock
