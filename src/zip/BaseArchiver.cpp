// Settings, states, the update bracket, search-and-add, the test loop and
// the file-failure protocol of the archive component.
#include "zip/BaseArchiver.h"

#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "platform/CodePage.h"
#include "platform/FileLayer.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "zip/DosTime.h"
#include "zip/EntryDeflater.h"
#include "zip/FileMask.h"
#include "zip/FileSearch.h"
#include "zip/SourceFile.h"
#include "zip/TestAhead.h"

namespace varnock {
namespace {

// Stored names compare with masks of the test pass: "*.*" takes all, "*"
// and "?" are wildcards, anything else is the whole name; case of A..Z aside.
bool TestMaskMatches(std::string name, const std::string& mask) {
  if (!name.empty() && name.back() == '/') name.pop_back();
  if (mask == "*.*") return true;
  if (HasWildcards(mask)) return MatchesMask(name, mask, false);
  return EqualsNoCase(name, mask);
}

bool AttributesPass(std::uint32_t attributes, std::uint16_t searchAttr) {
  constexpr std::uint32_t kFiltered = kAttrHidden | kAttrSystem | kAttrVolume | kAttrFolder;
  return (attributes & kFiltered & ~static_cast<std::uint32_t>(searchAttr)) == 0;
}

// What a stored name (in `flags`'s encoding) is compared by: two entries
// whose keys are equal would be one file to a Windows extractor, whatever
// the encodings of their names.
std::string NameKey(const std::string& storedName, std::uint16_t flags) {
  return FoldLetterCase(ShownName(storedName, flags));
}

// An Abort answered while the files of one AddByMask are collected.
struct AddAborted {};

}  // namespace

TBaseArchiver::TBaseArchiver(std::string name) : name_(std::move(name)) {}

TBaseArchiver::~TBaseArchiver() = default;

void TBaseArchiver::SetCompressionLevel(TCompressionLevel level) {
  static constexpr int kModes[] = {0, 1, 6, 9};
  compressionLevel_ = level;
  compressionMode_ = kModes[level];
}

void TBaseArchiver::SetCompressionMode(int mode) {
  if (mode < 0 || mode > 9) throw EArchiverError(kErrInvalidCompressionMode);
  compressionMode_ = mode;
  compressionLevel_ = mode == 0 ? clNone : mode <= 3 ? clFastest : mode <= 6 ? clNormal : clMax;
}

const TDirArray& TBaseArchiver::Entries() const {
  static const TDirArray kNone;
  return dir_ ? dir_->working : kNone;
}

EArchiverError TBaseArchiver::Error(int nativeError, const std::vector<std::string>& args, OsError cause) const {
  return EArchiverError(nativeError, args, name_, cause);
}

void TBaseArchiver::Open(std::uint16_t mode) {
  if (LastElement(fileName_).empty()) throw Error(kErrBlankFileName);
  Close();
  if (mode != kOpenCreate) throw std::invalid_argument("Only creating an archive is supported");
  openMode_ = mode;
  replacement_ = Replacement::Open(FullPathOf(fileName_));
  archive_ = std::move(replacement_.Output());
  endedEarly_ = false;
  passedOver_ = false;
  lastClose_ = crNone;
  dir_ = std::make_unique<TDirManager>();
  updateDepth_ = 0;
  active_ = true;
  if (AfterOpen) AfterOpen(*this);
}

void TBaseArchiver::CloseFile() noexcept {
  try {
    if (updateDepth_ > 0) WriteUpdate();
    if (archive_.Size() == 0) WriteCentralDirectory(0);
  } catch (...) {
    // Closing must always succeed; what could not be written stays unwritten.
    endedEarly_ = true;
  }
  active_ = false;
  updateDepth_ = 0;
  try {
    // On the disk before it takes the name, so a crash never leaves a
    // renamed archive without its bytes.
    archive_.Sync();
    archive_.Close();
  } catch (...) {
    endedEarly_ = true;
  }
  dir_.reset();
}

void TBaseArchiver::Close() noexcept {
  if (!active_) return;
  CloseFile();
  // Only a stopped packing with an archive of that name there gives nothing
  // the name.
  if (endedEarly_ && replacement_.TargetExisted()) {
    replacement_.Discard();
    lastClose_ = crKeptPrevious;
    return;
  }
  try {
    if (BeforeNaming) BeforeNaming(*this);
  } catch (...) {
    // The archive is whole; what goes beside it is its caller's to report.
  }
  if (!endedEarly_) {
    try {
      replacement_.Commit();
      lastClose_ = crWritten;
    } catch (...) {
      lastClose_ = crFailed;
    }
  } else if (replacement_.CommitIfAbsent()) {
    lastClose_ = crPartial;
  } else {
    // What stands at the name now, one another writer finished meanwhile,
    // is not ours to replace or remove.
    replacement_.Discard();
    lastClose_ = crKeptPrevious;
  }
}

void TBaseArchiver::Abandon() noexcept {
  if (!active_) return;
  endedEarly_ = true;
  CloseFile();
  lastClose_ = replacement_.TargetExisted() ? crKeptPrevious : crDiscarded;
  replacement_.Discard();
}

void TBaseArchiver::BeginUpdate() {
  if (!active_) throw Error(kErrArchiveNotOpen);
  if (updateDepth_ == 0) {
    if ((openMode_ & 3) == 0) throw Error(kErrReadOnly);
    lookups_ = UpdateLookups{};
    for (TDirItem& item : dir_->working) item.toWrite = false;
    dir_->committed = dir_->working;
    // Inside the bracket entries are only appended, so the index stays true.
    dir_->nameIndex.clear();
    for (size_t i = 0; i < dir_->working.size(); ++i)
      dir_->nameIndex[NameKey(dir_->working[i].storedName, dir_->working[i].header.flags)] = i;
  }
  ++updateDepth_;
}

void TBaseArchiver::EndUpdate() {
  if (updateDepth_ <= 0) return;
  if (updateDepth_ == 1)
    WriteUpdate();
  else
    --updateDepth_;
}

void TBaseArchiver::CancelUpdate() {
  if (updateDepth_ <= 0) return;
  updateDepth_ = 0;
  // The dropped update's entries were never written: left in the working
  // directory, they would go into the next central directory without data.
  if (dir_) dir_->working = dir_->committed;
}

bool TBaseArchiver::FileProgress(const std::string& fileName, double percent, TProcessOperation operation,
                                 TProgressPhase phase) {
  if (OnFileProgress) {
    bool cancel = false;
    OnFileProgress(*this, fileName, percent, operation, phase, cancel);
    if (cancel) cancel_ = true;
  }
  return cancel_;
}

bool TBaseArchiver::OverallProgress(double percent, TProcessOperation operation, TProgressPhase phase) {
  if (OnOverallProgress) {
    bool cancel = false;
    OnOverallProgress(*this, percent, operation, phase, cancel);
    if (cancel) cancel_ = true;
  }
  return cancel_;
}

TFailureAction TBaseArchiver::DecideOnFailure(const std::string& fileName, TProcessOperation operation,
                                              const EArchiverError& error) {
  TFailureAction action = fxaIgnore;
  if (OnProcessFileFailure) {
    failureQuestion_ = FailedFileQuestion(error);
    OnProcessFileFailure(*this, fileName, operation, error.NativeError(), error.ErrorCode(), error.what(), action);
  } else if (confirm_)
    action = confirm_(FailedFileQuestion(error));
  else
    action = fxaAbort;
  if (action == fxaIgnore) passedOver_ = true;
  return action;
}

bool TBaseArchiver::Excluded(const std::string& fullPath, const std::string& mask) const {
  if (mask.empty()) return false;
  if (mask == "*.*") return true;
  if (IsAbsolutePath(mask)) return FolderOf(fullPath) == FolderOf(mask) && MatchesMask(fullPath, mask, true);
  return MatchesMask(LastElement(fullPath), mask, true);
}

void TBaseArchiver::AddByMask(const std::string& fileMask, std::uint16_t searchAttr, const std::string& exclusionMask,
                              const SourceFacts* known) {
  if (!active_) throw Error(kErrArchiveNotOpen);
  try {
    BeginUpdate();
    // Looked up once for all the calls of one update, not once a file.
    const std::string current = CurrentFolder();
    if (!lookups_.known || lookups_.baseDir != baseDir_ || lookups_.currentFolder != current) {
      lookups_ = UpdateLookups{};
      lookups_.known = true;
      lookups_.baseDir = baseDir_;
      lookups_.currentFolder = current;
      lookups_.baseFolder = FolderExists(baseDir_) ? ResolveBaseFolder(baseDir_) : current;
      // The archive is never added to itself: neither the file being
      // written nor the one it will replace, whatever path or link names them.
      if (const auto working = IdentityOf(replacement_.SiblingPath())) lookups_.selves.push_back(*working);
      if (const auto target = IdentityOf(replacement_.Target())) lookups_.selves.push_back(*target);
    }
    const std::vector<FileIdentity>& selves = lookups_.selves;
    SearchRequest request;
    request.mask = fileMask;
    request.baseFolder = lookups_.baseFolder;
    request.resolvedFolders = &lookups_.folders;
    request.attributes = static_cast<std::uint16_t>(searchAttr & ~kAttrFolder);
    request.recurse = options_.Recurse;
    request.known = known;
    // The search's look at each file is the only one before it is opened.
    SearchFiles(request, [&](const std::string& path, const SourceFacts& facts) {
      if (Excluded(path, exclusionMask)) return;
      const FileIdentity identity{facts.device, facts.inode};
      for (const FileIdentity& self : selves)
        if (identity == self) return;
      bool confirm = true;
      if (OnConfirmProcessFile) OnConfirmProcessFile(*this, path, poAdd, confirm);
      if (confirm) AddFile(path, request.baseFolder, facts);
    });
    EndUpdate();
  } catch (const AddAborted&) {
    // Abort was the answer to a file of this call: none of its files go in.
    CancelUpdate();
    endedEarly_ = true;
  } catch (...) {
    CancelUpdate();
    endedEarly_ = true;
    throw;
  }
}

bool TBaseArchiver::LeaveOut(const std::string& fullPath, const EArchiverError& error) {
  const TFailureAction action = DecideOnFailure(fullPath, poAdd, error);
  if (action == fxaAbort) throw AddAborted();
  return action == fxaIgnore;
}

void TBaseArchiver::AddFile(const std::string& fullPath, const std::string& baseFolder, const SourceFacts& facts) {
  const std::string utf8Name = StoredNameUnder(fullPath, baseFolder, options_.StorePath);
  const std::string name = EncodeStoredName(utf8Name, options_.NameEncoding);
  const std::uint16_t flags = options_.NameEncoding == neUtf8 ? kFlagUtf8Name : 0;
  // A name such as "C:" leaves nothing to store: left out without a word,
  // the file would be missing from a release that looks complete.
  if (name.empty()) {
    const EArchiverError error = Error(kErrNoNameLeft, {fullPath});
    while (!LeaveOut(fullPath, error)) {
    }
    return;
  }

  TDirArray& working = dir_->working;
  TDirItem* item = nullptr;
  const std::string key = NameKey(facts.isFolder ? name + "/" : name, flags);
  if (const auto found = dir_->nameIndex.find(key); found != dir_->nameIndex.end()) item = &working[found->second];
  // The same file added again replaces its entry; a different file that
  // only maps to the same stored name (case, or characters CP866 lacks)
  // must not silently take the place of one packed before.
  while (item != nullptr && !SameFile(item->sourcePath, fullPath)) {
    const EArchiverError error =
        Error(kErrNameTaken, {fullPath, item->sourcePath, ShownName(item->storedName, item->header.flags)});
    if (LeaveOut(fullPath, error)) return;
  }
  const bool replacing = item != nullptr;
  if (!replacing) {
    dir_->nameIndex[key] = working.size();
    item = &working.emplace_back();
  }

  const DosDateTime dos = DosDateTimeOrNow(facts.modified);
  item->storedName = facts.isFolder ? name + "/" : name;
  // A UTF-8 name says it all itself; a CP866 one gets its UTF-8 form beside it.
  item->utf8Name =
      flags != 0 ? std::string() : Utf8NameOf(item->storedName, facts.isFolder ? utf8Name + "/" : utf8Name);
  item->comment.clear();
  item->toWrite = true;
  item->password.clear();
  item->sourcePath = fullPath;
  item->sourceSize = facts.size;
  item->compressionMode = compressionMode_;
  item->header = CentralHeader{};
  item->header.versionMadeBy = facts.versionMadeBy;
  if (flags != 0 && (facts.versionMadeBy >> 8) == 0) item->header.versionMadeBy = kMadeByNtfs20;
  item->header.flags = flags;
  item->header.method = compressionMode_ > 0 ? kMethodDeflate : kMethodStored;
  item->header.dosTime = dos.time;
  item->header.dosDate = dos.date;
  item->header.nameLength = static_cast<std::uint16_t>(item->storedName.size());
  item->header.externalAttributes = facts.attributes;
  item->operation = replacing ? poUpdate : poAdd;
}

void TBaseArchiver::TestByMask(const std::string& fileMask, std::uint16_t searchAttr, const std::string&) {
  if (!active_) throw Error(kErrArchiveNotOpen);
  if (updateDepth_ > 0) throw Error(kErrUpdateNotEnded);
  try {
    TestSelected(fileMask, searchAttr);
  } catch (...) {
    endedEarly_ = true;
    throw;
  }
}

std::vector<size_t> TBaseArchiver::SelectForTest(const std::string& fileMask, std::uint16_t searchAttr) {
  std::string mask = fileMask;
  for (char& c : mask)
    if (c == '\\') c = '/';
  // Each entry is matched in the encoding of its own name.
  const std::string cp866Mask = EncodeStoredName(mask, neCp866);
  const std::string utf8Mask = EncodeStoredName(mask, neUtf8);

  TDirArray& working = dir_->working;
  passTotal_ = 0;
  passDone_ = 0;
  for (TDirItem& item : working) {
    const bool utf8 = (item.header.flags & kFlagUtf8Name) != 0;
    item.selected = TestMaskMatches(item.storedName, utf8 ? utf8Mask : cp866Mask) &&
                    AttributesPass(item.header.externalAttributes, searchAttr);
    if (item.selected) passTotal_ += item.header.compressedSize;
  }
  std::vector<size_t> order;
  for (size_t i = 0; i < working.size(); ++i)
    if (working[i].selected) order.push_back(i);
  return order;
}

bool TBaseArchiver::TestEntry(size_t index, const std::string& shown, TestAhead& ahead) {
  for (;;) {
    try {
      if (!FileProgress(shown, 0, poTest, ppStart)) {
        TestItem(index, shown, ahead);
        FileProgress(shown, 100, poTest, ppEnd);
      }
      return false;
    } catch (const EArchiverError& error) {
      const TFailureAction action = DecideOnFailure(shown, poTest, error);
      if (action != fxaRetry) return action == fxaAbort;
    } catch (const EntryCancelled&) {
      return false;
    }
  }
}

void TBaseArchiver::TestSelected(const std::string& fileMask, std::uint16_t searchAttr) {
  TDirArray& working = dir_->working;
  TestAhead ahead(archive_, working, SelectForTest(fileMask, searchAttr));
  cancel_ = false;
  OverallProgress(0, poTest, ppStart);
  bool aborted = false;
  for (size_t i = 0; i < working.size() && !aborted && !cancel_; ++i) {
    if (!working[i].selected) continue;
    const std::string shown = ShownName(working[i].storedName, working[i].header.flags);
    bool confirm = true;
    if (OnConfirmProcessFile) OnConfirmProcessFile(*this, shown, poTest, confirm);
    if (!confirm) continue;
    aborted = TestEntry(i, shown, ahead);
    passDone_ += working[i].header.compressedSize;
    if (!aborted && !cancel_ && passTotal_ > 0)
      OverallProgress(100.0 * static_cast<double>(passDone_) / static_cast<double>(passTotal_), poTest, ppProcess);
  }
  OverallProgress(100, poTest, ppEnd);
  if (aborted || cancel_) {
    CancelUpdate();
    endedEarly_ = true;
  }
}

}  // namespace varnock
