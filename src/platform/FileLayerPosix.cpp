// POSIX implementation of the file seam.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/FileLayer.h"

namespace varnock {
namespace {
FileLayer& PosixLayer() {
  static FileLayer layer;
  return layer;
}
FileLayer* g_current = nullptr;
}  // namespace

int FileLayer::Open(const std::string& path, int flags, int mode) {
  return ::open(path.c_str(), flags | O_CLOEXEC, mode);
}
ssize_t FileLayer::Read(int fd, void* buffer, size_t count) { return ::read(fd, buffer, count); }
ssize_t FileLayer::Write(int fd, const void* buffer, size_t count) { return ::write(fd, buffer, count); }
off_t FileLayer::Seek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
int FileLayer::Truncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int FileLayer::Sync(int fd) { return ::fsync(fd); }
int FileLayer::Close(int fd) { return ::close(fd); }
int FileLayer::Rename(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()); }
int FileLayer::Unlink(const std::string& path) { return ::unlink(path.c_str()); }
int FileLayer::Allocate(int fd, off_t length) {
  if (length <= 0) return 0;
  const int error = ::posix_fallocate(fd, 0, length);
  if (error == 0) return 0;
  errno = error;
  return -1;
}
int FileLayer::MakeTemp(std::string& pathTemplate) {
  std::vector<char> buffer(pathTemplate.begin(), pathTemplate.end());
  buffer.push_back('\0');
  const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd >= 0) pathTemplate.assign(buffer.data());
  return fd;
}

int FileLayer::Lock(int fd, bool wait) {
  for (;;) {
    const int result = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    if (result == 0 || errno != EINTR) return result;
  }
}
int FileLayer::RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: a second name made only where none is,
  // then the first taken away.
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  ::unlink(from.c_str());
  return 0;
}

FileLayer& Files() { return g_current ? *g_current : PosixLayer(); }

ScopedFileLayer::ScopedFileLayer(FileLayer& layer) : previous_(g_current) { g_current = &layer; }
ScopedFileLayer::~ScopedFileLayer() { g_current = previous_; }

}  // namespace varnock
