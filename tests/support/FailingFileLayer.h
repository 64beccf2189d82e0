// The one file layer that fails on purpose: after N bytes written, on open
// (of one path, or of every new file), on rename, on flush, short or failing
// reads of one path, a file changed while it is read, a small disk under one
// path, temporary files refused, a seek that skips ahead, reads that come
// back garbled. Shows what a full
// disk or a refusing folder does to every reader and writer that goes through
// the file seam.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/FileLayer.h"

namespace varnock::test {

class FailingFileLayer : public FileLayer {
 public:
  FileHandle OpenRead(const std::string& path, OsError& error) override;
  FileHandle OpenReadHere(const std::string& path, OsError& error) override;
  FileHandle OpenRewrite(const std::string& path, OsError& error) override;
  FileHandle Create(const std::string& path, std::uint32_t mode, OsError& error) override;
  FileHandle CreateSibling(std::string& pathTemplate, OsError& error) override;
  FileHandle CreateTemp(const std::string& folder, const std::string& prefix, std::string& made,
                        OsError& error) override;
  std::int64_t Read(FileHandle file, void* buffer, std::size_t count, OsError& error) override;
  std::int64_t Write(FileHandle file, const void* buffer, std::size_t count, OsError& error) override;
  std::int64_t Seek(FileHandle file, std::int64_t offset, SeekFrom from, OsError& error) override;
  bool Flush(FileHandle file, OsError& error) override;
  bool Close(FileHandle file, OsError& error) override;
  bool Commit(const std::string& from, const std::string& to, OsError& error) override;
  bool CommitIfAbsent(const std::string& from, const std::string& to, OsError& error) override;

  // Bytes that may still be written, to any file; -1 = no limit.
  std::int64_t writeBudget = -1;
  // Opens that create files, and temporary files, fail (access denied, no
  // space).
  bool failCreate = false;
  // Commits fail as a move to another volume does.
  bool failRename = false;
  bool failSync = false;
  // Flushes to the disk asked for so far, failed ones included.
  int syncs = 0;
  // Opening this path to read it fails this many times (-1: always), with
  // `openFault` as the system reports it.
  std::string openFailPath;
  int openFailures = 0;
  Fault openFault = Fault::kAccessDenied;
  // Reads of this path fail with an I/O error; an archive written under a temporary
  // name beside its own counts as the archive.
  std::string readFailPath;
  // Reads of this path return every byte inverted, as a disk or a memory
  // that gives back what it was not given; an archive written under a
  // temporary name beside its own counts as the archive.
  std::string garbleReadPath;
  // Commits that may still succeed before one fails with no space; -1 = all.
  int renameBudget = -1;
  // Reading this path ends (as if at its end) after this many bytes.
  std::string shortReadPath;
  size_t shortReadAfter = 0;
  // Once reads of this path have returned more than `changeAfter` bytes, the
  // file is changed behind its reader at the end of the read, `changes`
  // times (-1: at every read from then on): `changeAppend` is appended to
  // it, or, when that is empty, its bytes stay and its modification time
  // moves on by one second.
  std::string changePath;
  std::uint64_t changeAfter = 0;
  std::string changeAppend;
  int changes = 1;
  // Writes to this path fail with no space once the file would pass this size.
  // An archive written under a temporary name beside its own counts as the
  // archive.
  std::string fullDiskPath;
  std::uint64_t diskCapacity = UINT64_MAX;
  // Writes to this path fail once, after this many more bytes were written.
  std::string failOncePath;
  std::uint64_t failOnceAfter = UINT64_MAX;
  // Temporary files cannot be made (access denied); an archive's own temporary
  // name beside it still can.
  bool failTemp = false;
  // Writes to temporary files fail with no space.
  bool failTempWrites = false;
  // The first seek of this path to exactly `seekSkipAt` from the start lands
  // `seekSkipBy` bytes further; an archive written under a temporary name
  // beside its own counts as the archive. The file gets a hole there, and
  // what is written next sits at offsets past 4 GiB without 4 GiB written.
  std::string seekSkipPath;
  std::uint64_t seekSkipAt = 0;
  std::uint64_t seekSkipBy = 0;

 private:
  // Opening an existing file: the faults aimed at opens, then the system.
  FileHandle Opened(const std::string& path, FileHandle handle);
  bool RefuseOpen(const std::string& path, OsError& error);

  std::map<FileHandle, std::string> paths_;
  std::map<FileHandle, std::uint64_t> readSoFar_;
  std::uint64_t writtenSoFar_ = 0;
};

}  // namespace varnock::test
