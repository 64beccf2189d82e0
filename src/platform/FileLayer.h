// The one seam between Varnock and the file system for everything it writes
// or reads in bulk. Production code uses the POSIX layer; tests swap in a
// layer that fails on purpose (after N bytes, on open, on rename, on flush).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace varnock {

// Thin POSIX-shaped calls: results and errno as the system calls give them.
class FileLayer {
 public:
  virtual ~FileLayer() = default;
  virtual int Open(const std::string& path, int flags, int mode);
  virtual ssize_t Read(int fd, void* buffer, size_t count);
  virtual ssize_t Write(int fd, const void* buffer, size_t count);
  virtual off_t Seek(int fd, off_t offset, int whence);
  virtual int Truncate(int fd, off_t length);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const std::string& from, const std::string& to);
  virtual int Unlink(const std::string& path);
  // posix_fallocate: 0, or -1 with errno set (ENOSPC when the disk lacks
  // the room).
  virtual int Allocate(int fd, off_t length);
  // mkstemp: `pathTemplate` ends in "XXXXXX" and is replaced by the name made.
  virtual int MakeTemp(std::string& pathTemplate);
  // Locks a sibling being written: an advisory lock of the whole file, held
  // until the descriptor closes. With `wait` false, -1 with EWOULDBLOCK
  // when another holds it.
  virtual int Lock(int fd, bool wait);
  // Renames only while nothing has the name `to`: -1 with EEXIST otherwise.
  virtual int RenameNoReplace(const std::string& from, const std::string& to);
};

// The layer in use; the POSIX one unless a test has installed another.
FileLayer& Files();

// Installs a layer for the lifetime of this object (tests only).
class ScopedFileLayer {
 public:
  explicit ScopedFileLayer(FileLayer& layer);
  ~ScopedFileLayer();
  ScopedFileLayer(const ScopedFileLayer&) = delete;
  ScopedFileLayer& operator=(const ScopedFileLayer&) = delete;

 private:
  FileLayer* previous_;
};

}  // namespace varnock
