// The one file layer that fails on purpose: after N bytes written, on open
// (of one path, or of every new file), on rename, on flush, short or failing
// reads of one path, a file changed while it is read, a small disk under one
// path, temporary files refused, a seek that skips ahead. Shows what a full
// disk or a refusing folder does to every reader and writer that goes through
// the file seam.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/FileLayer.h"

namespace varnock::test {

class FailingFileLayer : public FileLayer {
 public:
  int Open(const std::string& path, int flags, int mode) override;
  ssize_t Read(int fd, void* buffer, size_t count) override;
  ssize_t Write(int fd, const void* buffer, size_t count) override;
  int Close(int fd) override;
  int MakeTemp(std::string& pathTemplate) override;
  int Rename(const std::string& from, const std::string& to) override;
  int RenameNoReplace(const std::string& from, const std::string& to) override;
  int Sync(int fd) override;
  off_t Seek(int fd, off_t offset, int whence) override;

  // Bytes that may still be written, to any file; -1 = no limit.
  long writeBudget = -1;
  // Opens that create files, and temporary files, fail (EACCES, ENOSPC).
  bool failCreate = false;
  bool failRename = false;
  bool failSync = false;
  // Flushes to the disk asked for so far, failed ones included.
  int syncs = 0;
  // Opening this path to read it fails with EACCES this many times (-1:
  // always).
  std::string openFailPath;
  int openFailures = 0;
  // Reads of this path fail with EIO; an archive written under a temporary
  // name beside its own counts as the archive.
  std::string readFailPath;
  // Renames that may still succeed before one fails with ENOSPC; -1 = all.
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
  // Writes to this path fail with ENOSPC once the file would pass this size.
  // An archive written under a temporary name beside its own counts as the
  // archive.
  std::string fullDiskPath;
  std::uint64_t diskCapacity = UINT64_MAX;
  // Writes to this path fail once, after this many more bytes were written.
  std::string failOncePath;
  std::uint64_t failOnceAfter = UINT64_MAX;
  // Temporary files cannot be made (EACCES); an archive's own temporary
  // name beside it still can.
  bool failTemp = false;
  // Writes to temporary files fail with ENOSPC.
  bool failTempWrites = false;
  // The first seek of this path to exactly `seekSkipAt` from the start lands
  // `seekSkipBy` bytes further; an archive written under a temporary name
  // beside its own counts as the archive. The file gets a hole there, and
  // what is written next sits at offsets past 4 GiB without 4 GiB written.
  std::string seekSkipPath;
  std::uint64_t seekSkipAt = 0;
  std::uint64_t seekSkipBy = 0;

 private:
  std::map<int, std::string> paths_;
  std::map<int, std::uint64_t> readSoFar_;
  std::uint64_t writtenSoFar_ = 0;
};

}  // namespace varnock::test
