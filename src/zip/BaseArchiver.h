// The archive component: settings, states, the update bracket, adding and
// testing by mask, progress events and the file-failure protocol. The
// records themselves are written by a format class derived from this one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Replacement.h"
#include "zip/ArchiverError.h"
#include "zip/DirItem.h"
#include "zip/SourceFile.h"
#include "zip/StoredName.h"

namespace varnock {

enum TCompressionLevel { clNone, clFastest, clNormal, clMax };
enum TProgressPhase { ppStart, ppProcess, ppEnd };
enum TFailureAction { fxaRetry, fxaIgnore, fxaAbort };
// What the last Close did with the archive. The archive is written under a
// temporary name beside it and only takes its own name at Close.
enum TCloseResult {
  crNone,          // not closed since it was opened
  crWritten,       // the archive took its name with everything asked of it
  crPartial,       // packing ended early and no archive of that name existed:
                   // the entries complete by then took the name
  crKeptPrevious,  // packing ended early: the archive that existed, or one
                   // another writer finished meanwhile, is as it was
  crDiscarded,     // given up (Abandon) with no archive of that name: none
                   // was written
  crFailed,        // the archive could not take its name; nothing changed there
};

// Mode given to Open to create an archive anew.
inline constexpr std::uint16_t kOpenCreate = 0xFFFF;

struct TArchiverOptions {
  TStorePath StorePath = spRelativePath;
  // The encoding of the names of entries added from now on.
  TNameEncoding NameEncoding = neCp866;
  bool Recurse = true;
  // Flush the archive's data to the disk after every written update.
  bool FlushBuffers = true;
};

class TBaseArchiver;
class EntryDeflater;
class TestAhead;
class TempFile;

// Progress in percent (0..100); setting `cancel` stops the running pass.
using TFileProgressEvent = std::function<void(TBaseArchiver& sender, const std::string& fileName, double progress,
                                              TProcessOperation operation, TProgressPhase phase, bool& cancel)>;
using TOverallProgressEvent = std::function<void(TBaseArchiver& sender, double progress, TProcessOperation operation,
                                                 TProgressPhase phase, bool& cancel)>;
using TConfirmProcessFileEvent =
    std::function<void(TBaseArchiver& sender, const std::string& fileName, TProcessOperation operation, bool& confirm)>;
using TNotifyEvent = std::function<void(TBaseArchiver& sender)>;
using TProcessFileFailureEvent =
    std::function<void(TBaseArchiver& sender, const std::string& fileName, TProcessOperation operation, int nativeError,
                       int errorCode, const std::string& errorMessage, TFailureAction& action)>;
// Asks a person (a message box, a command-line option) what to do about a
// failed file; gets FailedFileQuestion's text, its cause where one is known.
using TFailureConfirmation = std::function<TFailureAction(const std::string& question)>;

class TBaseArchiver {
 public:
  explicit TBaseArchiver(std::string name = {});
  virtual ~TBaseArchiver();
  TBaseArchiver(const TBaseArchiver&) = delete;
  TBaseArchiver& operator=(const TBaseArchiver&) = delete;

  // Settings. Level and mode stay in step: levels clNone, clFastest,
  // clNormal, clMax give modes 0, 1, 6, 9; modes 0, 1..3, 4..6, 7..9 give
  // those levels. A mode outside 0..9 throws EArchiverError 5 (without the
  // component's name) and changes nothing.
  TCompressionLevel CompressionLevel() const { return compressionLevel_; }
  void SetCompressionLevel(TCompressionLevel level);
  int CompressionMode() const { return compressionMode_; }
  void SetCompressionMode(int mode);
  std::string CurrentVersion() const { return "1.00 "; }
  void SetCurrentVersion(const std::string&) {}
  // Stored as given; checked only when used. A relative FileName is taken
  // against the process's current folder.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& fileName) { fileName_ = fileName; }
  const std::string& BaseDir() const { return baseDir_; }
  void SetBaseDir(const std::string& baseDir) { baseDir_ = baseDir; }
  // Folder for the temporary copy an update makes of the entries behind a
  // replaced one; empty means the system's. The test pass needs none.
  const std::string& TempDir() const { return tempDir_; }
  void SetTempDir(const std::string& tempDir) { tempDir_ = tempDir; }
  TArchiverOptions& Options() { return options_; }
  // When on, a failed test of an entry is not reported.
  bool ExtractCorruptedFiles() const { return extractCorruptedFiles_; }
  void SetExtractCorruptedFiles(bool on) { extractCorruptedFiles_ = on; }
  // Put in front of error texts ("ZipArchiver: ...") when not empty.
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

  // Without a failure handler or a confirmation the component answers
  // fxaAbort itself: a component nobody can ask must not wait for anyone.
  void SetFailureConfirmation(TFailureConfirmation confirm) { confirm_ = std::move(confirm); }

  bool Active() const { return active_; }
  int UpdateDepth() const { return updateDepth_; }
  // The working directory (empty while closed).
  const TDirArray& Entries() const;

  // Creates the archive `FileName` anew (only kOpenCreate is supported),
  // under a temporary name beside it (mode 0600) until Close. Throws
  // EArchiverError 10 for a name whose last element is empty and FileError
  // ("Cannot create file ...") when it cannot be created; an open archive is
  // closed first.
  void Open(std::uint16_t mode);
  // Writes what is due (an empty archive gets its end record), closes, and
  // gives the archive its name: the archive of that name is replaced. When
  // packing ended early (a cancel, an Abort, an error, MarkEndedEarly) an
  // archive of that name is never replaced nor removed: the entries complete
  // by then take the name only while no file has it, else the temporary
  // file is removed. Never throws; LastClose says what happened.
  void Close() noexcept;
  // Closes and gives up what was written: only the temporary file is
  // removed, the archive's name is not touched. Never throws.
  void Abandon() noexcept;
  // The caller stops packing before its end (a file it could not give, a
  // signal): Close keeps an archive that existed.
  void MarkEndedEarly() { endedEarly_ = true; }
  bool EndedEarly() const { return endedEarly_; }
  // A failed file or entry was answered Ignore since Open: the archive may
  // lack a file or hold one that did not pass its test.
  bool PassedOverFailures() const { return passedOver_; }
  TCloseResult LastClose() const { return lastClose_; }
  // The file being written while the archive is open (empty otherwise);
  // after every AddByMask it holds a complete archive.
  const std::string& WorkingPath() const { return replacement_.SiblingPath(); }

  // Adds the files that `fileMask` names (see SearchFiles) and pass
  // `searchAttr`, except those an exclusion mask or the archive's own path
  // excludes; then writes the update. After a normal return the file is a
  // complete archive of every entry so far. Throws EArchiverError 13 when no
  // archive is open; errors of the file layer, of zlib and of the mask
  // matcher restore the archive to the entries of earlier calls and leave.
  // A failing file goes through the failure protocol instead. `known`, when
  // given, is what the caller's own look at the file the mask names exactly
  // found (InspectSource): the search then takes it instead of looking again.
  void AddByMask(const std::string& fileMask, std::uint16_t searchAttr, const std::string& exclusionMask,
                 const SourceFacts* known = nullptr);

  // Decodes every selected entry in memory and checks its size and CRC-32;
  // nothing is written, in the temporary folder or anywhere else. Failures
  // (8, 16) go through the failure protocol. Throws EArchiverError 13 when
  // closed, 26 inside an update bracket; errors of other kinds (a read error
  // of the archive) leave.
  void TestByMask(const std::string& fileMask, std::uint16_t searchAttr, const std::string& exclusionMask);

  // The update bracket. BeginUpdate throws EArchiverError 13 when closed.
  // Several AddByMask calls inside one bracket make one update, written at
  // its EndUpdate: one central directory, and the files compressed across
  // on every core. CancelUpdate drops the update's entries unwritten.
  void BeginUpdate();
  void EndUpdate();
  void CancelUpdate();

  // Events; none is required. All run on the caller's thread.
  TFileProgressEvent OnFileProgress;
  TOverallProgressEvent OnOverallProgress;
  TConfirmProcessFileEvent OnConfirmProcessFile;
  TNotifyEvent AfterOpen;
  // Called by Close once the archive is whole, on the disk and closed under
  // its temporary name (WorkingPath), just before that file takes the
  // archive's name; never for an archive given up. What goes beside the
  // archive and must not outlive the one it describes is settled here. What
  // it throws is dropped: the archive takes its name all the same.
  TNotifyEvent BeforeNaming;
  TProcessFileFailureEvent OnProcessFileFailure;
  // The failure OnProcessFileFailure was last called for, said with its
  // cause as FailedFileQuestion says it.
  const std::string& FailureQuestion() const { return failureQuestion_; }

 protected:
  // Writes one entry's local header and data at the archive's position and
  // completes its central header; its data are entry `entry` of `data`.
  // Failures of the file (open, size, count) are
  // EArchiverErrors; progress may throw EntryCancelled.
  virtual void WriteItem(TDirItem& item, const std::string& displayName, EntryDeflater& data, size_t entry) = 0;
  // Copies an unchanged entry from `tail` (which holds the archive's bytes
  // from `tailStart` on) to the archive's position and records its new offset.
  virtual void CopyItem(TDirItem& item, File& tail, std::uint64_t tailStart) = 0;
  // Cuts the archive at `offset` and writes the central directory of the
  // working entries and the end record there.
  virtual void WriteCentralDirectory(std::uint64_t offset) = 0;
  // Tests the working entry at `index`, which `ahead` may have decoded
  // already; EArchiverError 8 or 16 on failure.
  virtual void TestItem(size_t index, const std::string& displayName, TestAhead& ahead) = 0;

  // Progress helpers; they return true once a handler asked to cancel.
  bool FileProgress(const std::string& fileName, double percent, TProcessOperation operation, TProgressPhase phase);
  bool OverallProgress(double percent, TProcessOperation operation, TProgressPhase phase);
  // The failure protocol for one failed file.
  TFailureAction DecideOnFailure(const std::string& fileName, TProcessOperation operation, const EArchiverError& error);
  EArchiverError Error(int nativeError, const std::vector<std::string>& args = {}, OsError cause = {}) const;
  // Must be called by the most derived destructor, while the format exists.
  void CloseBeforeDestruction() noexcept { Close(); }

  File archive_;
  std::unique_ptr<TDirManager> dir_;
  bool cancel_ = false;
  bool passedOver_ = false;
  // Byte counts behind the overall percentage of the running pass.
  std::uint64_t passTotal_ = 0;
  std::uint64_t passDone_ = 0;

 private:
  // The user's answer to a file that cannot be added: true to leave it out,
  // false to try it again; Abort ends the update.
  bool LeaveOut(const std::string& fullPath, const EArchiverError& error);
  void AddFile(const std::string& fullPath, const std::string& baseFolder, const SourceFacts& facts);
  bool Excluded(const std::string& fullPath, const std::string& mask) const;
  // What the steps of one WriteUpdate share.
  struct UpdatePass {
    size_t first = 0;                // the first working entry that changes
    std::uint64_t startOffset = 0;   // where that entry starts, or the archive's data end
    std::unique_ptr<TempFile> tail;  // the committed entries from `first` on; none when only appending
    bool aborted = false;
  };
  enum class EntryOutcome { kWritten, kSkipped, kAborted };
  void WriteUpdate();
  void ParkEntriesBehind(UpdatePass& pass);
  void WriteEntriesFrom(UpdatePass& pass, EntryDeflater& data);
  EntryOutcome WriteChangedEntry(TDirItem& item, EntryDeflater& data, size_t entry);
  // A new entry that was skipped leaves the working list (false); a replaced
  // one gets its committed bytes back from the parked copy (true).
  bool PutBackSkippedEntry(UpdatePass& pass, size_t index);
  void CopyParkedEntry(UpdatePass& pass, TDirItem& item);
  void FinishUpdate(UpdatePass& pass);
  void Restore(std::uint64_t startOffset, File* tail);
  void TestSelected(const std::string& fileMask, std::uint16_t searchAttr);
  // Marks the working entries the mask and attributes select, starts the
  // pass's byte counts, and returns the indexes of the marked ones in order.
  std::vector<size_t> SelectForTest(const std::string& fileMask, std::uint16_t searchAttr);
  // Tests one entry, asking the failure protocol again after each failure;
  // true when it answered Abort.
  bool TestEntry(size_t index, const std::string& shown, TestAhead& ahead);

  std::string name_;
  TCompressionLevel compressionLevel_ = clFastest;
  int compressionMode_ = 1;
  std::string fileName_;
  std::string baseDir_;
  std::string tempDir_;
  TArchiverOptions options_;
  bool extractCorruptedFiles_ = false;
  TFailureConfirmation confirm_;
  std::string failureQuestion_;
  bool active_ = false;
  std::uint16_t openMode_ = 0;
  int updateDepth_ = 0;
  void CloseFile() noexcept;

  Replacement replacement_;
  // What the AddByMask calls of one update share, taken anew at its start
  // (and when the base or the current folder changes): where the base
  // folder leads, the folders searched, and which files are the archive.
  struct UpdateLookups {
    bool known = false;
    std::string baseDir;
    std::string currentFolder;
    std::string baseFolder;
    std::vector<FileIdentity> selves;
    std::map<std::string, std::string> folders;
  };
  UpdateLookups lookups_;
  bool endedEarly_ = false;
  TCloseResult lastClose_ = crNone;
};

}  // namespace varnock
