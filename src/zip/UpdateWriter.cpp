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

}  // namespace

void TBaseArchiver::WriteUpdate() {
  if (updateDepth_ == 0) return;
  updateDepth_ = 0;
  cancel_ = false;
  TDirArray& working = dir_->working;
  const TDirArray& committed = dir_->committed;

  passTotal_ = 0;
  passDone_ = 0;
  for (const TDirItem& item : working)
    if (item.toWrite) passTotal_ += item.sourceSize;

  const size_t shorter = std::min(working.size(), committed.size());
  size_t first = shorter;
  for (size_t i = 0; i < shorter; ++i)
    if (working[i].storedName != committed[i].storedName || working[i].toWrite) {
      first = i;
      break;
    }

  if (OverallProgress(0, poAdd, ppStart)) {
    dir_->working = dir_->committed;
    endedEarly_ = true;
    return;
  }

  std::unique_ptr<TempFile> tail;
  std::uint64_t startOffset = dir_->endRecord.centralOffset;
  if (committed.empty()) startOffset = dir_->firstEntryOffset;
  if (first < committed.size()) {
    // Entries behind a rewritten one keep their bytes; they are parked in a
    // temporary file and copied back behind it.
    startOffset = committed[first].header.localHeaderOffset;
    tail = std::make_unique<TempFile>("FC", TempDir());
    archive_.Seek(startOffset);
    CopyRest(archive_, tail->Handle());
  }

  // Every file of the update is known now: their data are read and
  // compressed ahead while the entries before them are written.
  std::vector<EntrySource> sources;
  for (size_t i = first; i < working.size(); ++i)
    if (working[i].toWrite && !KeepsData(working[i].operation))
      sources.push_back({working[i].sourcePath, working[i].compressionMode});

  bool aborted = false;
  try {
    EntryDeflater data(std::move(sources));
    size_t entry = 0;
    archive_.Seek(startOffset);
    archive_.Truncate(startOffset);
    size_t i = first;
    while (i < working.size()) {
      TDirItem& item = working[i];
      bool written = false;
      if (item.toWrite && !KeepsData(item.operation)) {
        const std::string shown =
            item.operation == poUpdate ? ShownName(item.storedName, item.header.flags) : item.sourcePath;
        const std::uint64_t entryStart = archive_.Position();
        for (;;) {
          try {
            WriteItem(item, shown, data, entry);
            written = true;
            break;
          } catch (const EArchiverError& error) {
            // Whatever the failed entry wrote goes: the next attempt, or the
            // next entry, starts where it started. Dead bytes left there
            // could carry the central directory past what its offsets hold.
            archive_.Truncate(entryStart);
            archive_.Seek(entryStart);
            const TFailureAction action = DecideOnFailure(shown, poAdd, error);
            if (action == fxaRetry) continue;
            aborted = action == fxaAbort;
            break;
          } catch (const EntryCancelled&) {
            aborted = true;
            break;
          }
        }
        ++entry;
        if (aborted || cancel_) {
          aborted = true;
          break;
        }
      } else {
        if (!tail) throw std::logic_error("unchanged entry behind the update without a parked copy");
        CopyItem(item, tail->Handle(), startOffset);
        written = true;
      }
      if (written) {
        ++i;
      } else if (item.operation == poAdd || i >= committed.size()) {
        working.erase(working.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        item = committed[i];
        CopyItem(item, tail->Handle(), startOffset);
        ++i;
      }
    }
    if (!aborted) {
      WriteCentralDirectory(archive_.Position());
      tail.reset();
    }
  } catch (...) {
    // However the bracket was opened, an error that leaves it ends packing
    // early: Close must not put this archive in place of an earlier one.
    endedEarly_ = true;
    try {
      Restore(startOffset, tail ? &tail->Handle() : nullptr);
    } catch (...) {
      // The error that broke the update is the one to report.
    }
    throw;
  }
  OverallProgress(100, poAdd, ppEnd);
  if (aborted) endedEarly_ = true;
  if (aborted)
    Restore(startOffset, tail ? &tail->Handle() : nullptr);
  else if (options_.FlushBuffers)
    archive_.Sync();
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
