// One user's work with Varnock, whatever front end shows it: the state the
// commands share (folders, options, templates, the settings read at start
// and written at close) and one method per command. The window maps its
// boxes to and from the record and calls these; varnock-cli runs the same
// methods. The user is asked only through Dialogs and PackProgress.
// Every command takes a record's one-line values as one line
// (WithOneLineValues), whatever a box let the user paste into them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "output/Dialogs.h"
#include "output/PackProgress.h"
#include "platform/ShortDate.h"
#include "platform/Text.h"
#include "release/ReleaseInfo.h"
#include "release/Settings.h"
#include "release/StartRecord.h"
#include "render/Render.h"
#include "session/ReleaseOptions.h"

namespace varnock {

class TZipArchiver;

// Where a session lives and what it reads.
struct SessionPlace {
  // The program's folder, ending in a separator: every working path is built from
  // it, never from the current folder. Installed by the package (see
  // ProgramFoldersOf), the shipped files, the settings and the output and
  // projects folders are the system's and the user's instead.
  std::string exeFolder;
  // The settings file read at start and written at close in the portable
  // folder; empty for none (the defaults, and nothing written).
  std::string settingsPath;
  // Today, asked whenever a command needs it.
  std::function<Date()> today = Today;
  ShortDateFormat dateFormat = ShortDateFormat::Current();
};

// One pass of Preview: the rendered lines, or why there are none.
struct PreviewPass {
  bool rendered = false;
  LineList lines;
  // What breaks the text's layout, and on the NFO the characters the page
  // lacks, joined by ". ".
  std::string note;
  // "Can't create NFO preview!" (or DIZ), and why.
  std::string failure;
  std::string reason;
};

struct PreviewResult {
  PreviewPass nfo;
  PreviewPass diz;
};

class ReleaseSession {
 public:
  ReleaseSession(SessionPlace place, Dialogs& dialogs);
  ~ReleaseSession();
  ReleaseSession(const ReleaseSession&) = delete;
  ReleaseSession& operator=(const ReleaseSession&) = delete;

  // Start-up: the settings, the working paths, the Data files into the
  // start record and the pick lists, the shipped templates, the release
  // type's notes, the project folders. Throws the first error of a step
  // that reads a file, and skips the steps after it; what the steps before
  // filled stays, for the front end to show.
  void Start(int osVersionClass);
  // Start-up as a window runs it, for the system it runs on: Start, then
  // `show` puts what it made into the window, also after a failed step;
  // that step's error is thrown once `show` has run.
  void StartAndShow(const std::function<void()>& show);
  // Close: the templates go, and the settings are written with the
  // window's place. Throws FileError "Unable to write to <path>".
  void Close(int top, int left);

  // Load NFO / Load DIZ: the chooser, then the template read. False when
  // the chooser was cancelled; throws the reading's FileError.
  bool LoadNfoTemplate();
  bool LoadDizTemplate();
  // A template named without a chooser; throws the reading's FileError.
  void LoadNfoTemplateFile(const std::string& path);
  void LoadDizTemplateFile(const std::string& path);

  // Both passes over the record with the session's charset, without a word
  // to the user: what varnock-cli writes and the window shows.
  PreviewResult RenderPreview(const TReleaseInfo& record) const;
  // Preview as the window runs it: RenderPreview, and each failure said in
  // an "Error" box, the reason on a line of its own.
  PreviewResult Preview(const TReleaseInfo& record);

  // Save: the two pages' bytes (as the user may have edited them) under
  // the record's suffix, through the folder chooser.
  void Save(const std::string& suffix, const std::string& nfoBytes, const std::string& dizBytes);
  // Pack it!: the archive named from the record (NamedRecord) in the
  // output folder, the files chosen by the user.
  void Pack(const TReleaseInfo& record, PackProgress* progress);
  // Save Project / Open Project through their dialogs; OpenProjectFile
  // opens a named file as if it had been chosen. nullopt leaves the
  // record as it is. SaveProject is false when its dialog was cancelled;
  // a record saved is the kept one from then on (KeepRecord).
  bool SaveProject(const TReleaseInfo& record);
  std::optional<TReleaseInfo> OpenProject();
  std::optional<TReleaseInfo> OpenProjectFile(const std::string& path);

  // The record as the window shows it once start-up or Open Project has
  // filled its boxes, read back from them: what later records are held
  // against, so that what a box makes of a value is no change. Start and
  // SaveProject keep theirs by themselves.
  void KeepRecord(const TReleaseInfo& shown) { keptRecord_ = shown; }
  // Whether the user changed the record since it was kept; the options
  // and the previews are no part of it.
  bool RecordChanged(const TReleaseInfo& shown) const { return !(shown == keptRecord_); }
  // Before the window closes or opens another project: true to go on. A
  // changed record is not dropped without a word: "Save the changes to
  // the project?" Yes saves it (SaveProject) and goes on once it is
  // saved, No goes on, Cancel or a box closed without a button goes back.
  // Never throws: a project that cannot be written is shown as the generic
  // error report, and goes back.
  bool ConfirmLeavingRecord(const TReleaseInfo& shown);

  // The Name field changed: the release file name it gives. Start-up gives
  // the start name by the same rule.
  std::string ReleaseFileNameFor(const std::string& appName) const;
  // A release type was picked: the file name type follows it, and so do
  // the installation notes while the memo is empty or holds, unchanged,
  // the notes a type put there. Notes of the user's own are replaced only
  // after a Yes to "Replace the installation notes with the notes for
  // "<type>"?"; after a No the picks that follow leave them and ask
  // nothing, until the memo is empty or holds a type's notes again.
  void PickReleaseType(TReleaseInfo& record);
  // The record as it names files: the release file name and its type in
  // small letters when the lower-case option is on.
  TReleaseInfo NamedRecord(TReleaseInfo record) const;
  // The archive Pack it! makes for the record (without its folder).
  std::string ArchiveNameFor(const TReleaseInfo& record) const;

  // What start-up made.
  const TReleaseInfo& StartRecord() const { return startRecord_; }
  const PickLists& Lists() const { return lists_; }
  const StoredSettings& Settings() const { return settings_; }
  const WorkingPaths& Paths() const { return paths_; }
  // Where the session found its files and keeps the user's.
  const ProgramFolders& Folders() const { return folders_; }
  int OsVersionClass() const { return osVersionClass_; }

  const LineList& NfoTemplate() const { return nfoTemplate_; }
  const LineList& DizTemplate() const { return dizTemplate_; }

  // The options, as the user sets them: all at once, or one by one.
  const ReleaseOptions& Options() const { return options_; }
  void SetOptions(const ReleaseOptions& options);
  Charset CurrentCharset() const { return CharsetFromItem(options_.charsetItem, options_.dosPage); }
  int CharsetItem() const { return options_.charsetItem; }
  void SetCharsetItem(int item) { options_.charsetItem = ClampCharsetItem(item); }
  varnock::DosPage DosPage() const { return options_.dosPage; }
  void SetDosPage(varnock::DosPage page) { options_.dosPage = page; }
  const std::string& InsteadSpace() const { return insteadSpace_; }
  void SetInsteadSpace(const std::string& text);
  bool LowerCase() const { return options_.lowerCase; }
  void SetLowerCase(bool lower) { options_.lowerCase = lower; }
  bool Utf8ArchiveNames() const { return options_.utf8ArchiveNames; }
  void SetUtf8ArchiveNames(bool utf8) { options_.utf8ArchiveNames = utf8; }
  // "Write SFV file": Pack it! writes the archive's SFV beside it.
  bool WriteSfv() const { return options_.writeSfv; }
  void SetWriteSfv(bool write) { options_.writeSfv = write; }

  const std::string& OutputFolder() const { return outputFolder_; }
  void SetOutputFolder(std::string folder) { outputFolder_ = std::move(folder); }
  const std::string& LastSaveFolder() const { return lastSaveFolder_; }
  void SetLastSaveFolder(std::string folder) { lastSaveFolder_ = std::move(folder); }
  const FileDialogRequest& OpenNfoDialog() const { return openNFO_; }
  const FileDialogRequest& OpenDizDialog() const { return openDIZ_; }
  const FileDialogRequest& OpenProjectDialog() const { return openDlg_; }
  const FileDialogRequest& SaveProjectDialog() const { return saveDlg_; }
  const ShortDateFormat& DateFormat() const { return place_.dateFormat; }
  Date TodayDate() const { return place_.today(); }

  Dialogs& UserDialogs() const { return dialogs_; }
  // The archive component; an archive left open by a failed Pack stays
  // open here until the next Pack or the session goes.
  TZipArchiver& ZipArchiver() const { return *zipArchiver_; }

 private:
  std::optional<TReleaseInfo> OpenProjectWith(Dialogs& dialogs);
  // The user's own folders of the installed program are made when a command
  // first writes into or offers them; the portable folder's never are.
  void MakeOwnFolder(const std::string& folder, const std::string& used) const;

  SessionPlace place_;
  ProgramFolders folders_;
  Dialogs& dialogs_;
  std::unique_ptr<TZipArchiver> zipArchiver_;
  StoredSettings settings_;
  WorkingPaths paths_;
  TReleaseInfo startRecord_;
  PickLists lists_;
  int osVersionClass_ = -1;
  ReleaseOptions options_;
  std::string insteadSpace_ = "_";
  std::string outputFolder_;
  std::string lastSaveFolder_;
  LineList nfoTemplate_;
  LineList dizTemplate_;
  // The record as last started, opened or saved.
  TReleaseInfo keptRecord_;
  // The notes the last type picked put in the memo, and whether the user
  // kept notes of their own over a type's.
  std::string typeNotes_;
  bool ownNotesKept_ = false;
  FileDialogRequest openNFO_;
  FileDialogRequest openDIZ_;
  FileDialogRequest openDlg_;
  FileDialogRequest saveDlg_;
};

}  // namespace varnock
