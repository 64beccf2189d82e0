// Writing an update: new and replaced entries go in behind the committed
// ones, the central directory is written anew, and any failure puts the
// archive back to the committed entries.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/TempFile.h"
#include "zip/BaseArchiver.h"
#include "zip/EntryDeflater.h"

namespace varnock {
namespace {

void CopyRest(File& from, File& to) {
  std::vector<unsigned char> buffer(1 << 20);
  for (;;) {
    const size_t got = from.Read(buffer.data(), buffer.size());
    if (got == 0) break;
    to.WriteAll(buffer.data(), got);
  }
}

bool KeepsData(TProcessOperation operation) {
  return operation == poRename || operation == poChangeAttr || operation == poChangeComment;
}

bool WritesData(const TDirItem& item) { return item.toWrite && !KeepsData(item.operation); }

size_t FirstChange(const TDirArray& working, const TDirArray& committed) {
  const size_t shorter = std::min(working.size(), committed.size());
  for (size_t i = 0; i < shorter; ++i)
    if (working[i].storedName != committed[i].storedName || working[i].toWrite) return i;
  return shorter;
}

std::vector<EntrySource> SourcesFrom(const TDirArray& working, size_t first) {
  std::vector<EntrySource> sources;
  for (size_t i = first; i < working.size(); ++i)
    if (WritesData(working[i])) sources.push_back({working[i].sourcePath, working[i].compressionMode});
  return sources;
}

File* ParkedCopy(const std::unique_ptr<TempFile>& tail) { return tail ? &tail->Handle() : nullptr; }

}  // namespace

void TBaseArchiver::WriteUpdate() {
  if (updateDepth_ == 0) return;
  updateDepth_ = 0;
  cancel_ = false;
  passTotal_ = 0;
  passDone_ = 0;
  for (const TDirItem& item : dir_->working)
    if (item.toWrite) passTotal_ += item.sourceSize;

  UpdatePass pass;
  pass.first = FirstChange(dir_->working, dir_->committed);
  if (OverallProgress(0, poAdd, ppStart)) {
    dir_->working = dir_->committed;
    endedEarly_ = true;
    return;
  }
  ParkEntriesBehind(pass);
  // Every file of the update is known now: their data are read and
  // compressed ahead while the entries before them are written.
  std::vector<EntrySource> sources = SourcesFrom(dir_->working, pass.first);
  try {
    EntryDeflater data(std::move(sources));
    WriteEntriesFrom(pass, data);
  } catch (...) {
    // However the bracket was opened, an error that leaves it ends packing
    // early: Close must not put this archive in place of an earlier one.
    endedEarly_ = true;
    try {
      Restore(pass.startOffset, ParkedCopy(pass.tail));
    } catch (...) {
      // The error that broke the update is the one to report.
    }
    throw;
  }
  FinishUpdate(pass);
}

void TBaseArchiver::ParkEntriesBehind(UpdatePass& pass) {
  const TDirArray& committed = dir_->committed;
  pass.startOffset = committed.empty() ? dir_->firstEntryOffset : dir_->endRecord.centralOffset;
  if (pass.first >= committed.size()) return;
  // Entries behind a rewritten one keep their bytes; they are parked in a
  // temporary file and copied back behind it.
  pass.startOffset = committed[pass.first].header.localHeaderOffset;
  pass.tail = std::make_unique<TempFile>("FC", TempDir());
  archive_.Seek(pass.startOffset);
  CopyRest(archive_, pass.tail->Handle());
}

void TBaseArchiver::WriteEntriesFrom(UpdatePass& pass, EntryDeflater& data) {
  archive_.Seek(pass.startOffset);
  archive_.Truncate(pass.startOffset);
  TDirArray& working = dir_->working;
  size_t entry = 0;
  size_t i = pass.first;
  while (i < working.size()) {
    if (!WritesData(working[i])) {
      CopyParkedEntry(pass, working[i]);
      ++i;
      continue;
    }
    const EntryOutcome outcome = WriteChangedEntry(working[i], data, entry++);
    if (outcome == EntryOutcome::kAborted || cancel_) {
      pass.aborted = true;
      return;
    }
    if (outcome == EntryOutcome::kWritten || PutBackSkippedEntry(pass, i)) ++i;
  }
  WriteCentralDirectory(archive_.Position());
  pass.tail.reset();
}

TBaseArchiver::EntryOutcome TBaseArchiver::WriteChangedEntry(TDirItem& item, EntryDeflater& data, size_t entry) {
  const std::string shown =
      item.operation == poUpdate ? ShownName(item.storedName, item.header.flags) : item.sourcePath;
  const std::uint64_t entryStart = archive_.Position();
  for (;;) {
    try {
      WriteItem(item, shown, data, entry);
      return EntryOutcome::kWritten;
    } catch (const EArchiverError& error) {
      // Whatever the failed entry wrote goes: the next attempt, or the
      // next entry, starts where it started. Dead bytes left there
      // could carry the central directory past what its offsets hold.
      archive_.Truncate(entryStart);
      archive_.Seek(entryStart);
      const TFailureAction action = DecideOnFailure(shown, poAdd, error);
      if (action != fxaRetry) return action == fxaAbort ? EntryOutcome::kAborted : EntryOutcome::kSkipped;
    } catch (const EntryCancelled&) {
      return EntryOutcome::kAborted;
    }
  }
}

bool TBaseArchiver::PutBackSkippedEntry(UpdatePass& pass, size_t index) {
  TDirArray& working = dir_->working;
  const TDirArray& committed = dir_->committed;
  if (working[index].operation == poAdd || index >= committed.size()) {
    working.erase(working.begin() + static_cast<std::ptrdiff_t>(index));
    return false;
  }
  working[index] = committed[index];
  CopyParkedEntry(pass, working[index]);
  return true;
}

void TBaseArchiver::CopyParkedEntry(UpdatePass& pass, TDirItem& item) {
  if (!pass.tail) throw std::logic_error("unchanged entry behind the update without a parked copy");
  CopyItem(item, pass.tail->Handle(), pass.startOffset);
}

void TBaseArchiver::FinishUpdate(UpdatePass& pass) {
  OverallProgress(100, poAdd, ppEnd);
  if (!pass.aborted) {
    if (options_.FlushBuffers) archive_.Sync();
    return;
  }
  endedEarly_ = true;
  Restore(pass.startOffset, ParkedCopy(pass.tail));
}

void TBaseArchiver::Restore(std::uint64_t startOffset, File* tail) {
  dir_->working = dir_->committed;
  // Cutting at the start drops the abandoned bytes, so the restore needs no
  // more room than the archive had before the update (a full disk included).
  archive_.Truncate(startOffset);
  archive_.Seek(startOffset);
  if (tail) {
    tail->Seek(0);
    CopyRest(*tail, archive_);
  }
  WriteCentralDirectory(dir_->endRecord.centralOffset);
  if (options_.FlushBuffers) archive_.Sync();
}

}  // namespace varnock
