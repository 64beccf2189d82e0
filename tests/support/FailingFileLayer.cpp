// The failing file layer: every fault it knows, each off until a test sets it.
#include "support/FailingFileLayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace varnock::test {
namespace {

// An archive is written as "<folder>/.<name>.vk-XXXXXX" beside
// "<folder>/<name>"; faults aimed at the archive's name hit the file that
// becomes it.
std::string TargetOfSibling(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() < 12 || name[0] != '.' || name.compare(name.size() - 10, 4, ".vk-") != 0) return path;
  return folder + name.substr(1, name.size() - 11);
}

// Descriptors opened before the layer was installed are known by their link.
std::string PathOfDescriptor(int fd) {
  char buffer[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
  return n > 0 ? TargetOfSibling(std::string(buffer, static_cast<size_t>(n))) : std::string();
}

// Another writer at work on `path` while it is being read.
void ChangeBehindReader(const std::string& path, const std::string& append) {
  if (!append.empty()) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    if (fd >= 0) {
      const ssize_t written = ::write(fd, append.data(), append.size());
      (void)written;
      ::close(fd);
    }
    return;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

int FailingFileLayer::Open(const std::string& path, int flags, int mode) {
  if (path == openFailPath && openFailures != 0 && !(flags & O_CREAT)) {
    if (openFailures > 0) --openFailures;
    errno = EACCES;
    return -1;
  }
  if (failCreate && (flags & O_CREAT)) {
    errno = EACCES;
    return -1;
  }
  const int fd = FileLayer::Open(path, flags, mode);
  if (fd >= 0) {
    paths_[fd] = path;
    readSoFar_[fd] = 0;
  }
  return fd;
}

ssize_t FailingFileLayer::Read(int fd, void* buffer, size_t count) {
  const auto it = paths_.find(fd);
  if (it != paths_.end() && !readFailPath.empty() && it->second == readFailPath) {
    errno = EIO;
    return -1;
  }
  if (it != paths_.end() && it->second == shortReadPath) {
    std::uint64_t& done = readSoFar_[fd];
    if (done >= shortReadAfter) return 0;
    count = static_cast<size_t>(std::min<std::uint64_t>(count, shortReadAfter - done));
    const ssize_t n = FileLayer::Read(fd, buffer, count);
    if (n > 0) done += static_cast<std::uint64_t>(n);
    return n;
  }
  const ssize_t n = FileLayer::Read(fd, buffer, count);
  if (n > 0 && it != paths_.end() && !changePath.empty() && it->second == changePath && changes != 0) {
    std::uint64_t& done = readSoFar_[fd];
    done += static_cast<std::uint64_t>(n);
    if (done > changeAfter) {
      if (changes > 0) --changes;
      ChangeBehindReader(changePath, changeAppend);
    }
  }
  return n;
}

ssize_t FailingFileLayer::Write(int fd, const void* buffer, size_t count) {
  if (paths_.find(fd) == paths_.end()) paths_[fd] = PathOfDescriptor(fd);
  const auto it = paths_.find(fd);
  if (failTempWrites && it != paths_.end() && it->second.rfind("temp:", 0) == 0) {
    errno = ENOSPC;
    return -1;
  }
  if (it != paths_.end() && it->second == fullDiskPath) {
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (static_cast<std::uint64_t>(position) + count > diskCapacity) {
      if (static_cast<std::uint64_t>(position) >= diskCapacity) {
        errno = ENOSPC;
        return -1;
      }
      count = static_cast<size_t>(diskCapacity - static_cast<std::uint64_t>(position));
    }
  }
  if (it != paths_.end() && it->second == failOncePath && failOnceAfter != UINT64_MAX) {
    if (writtenSoFar_ + count > failOnceAfter) {
      failOnceAfter = UINT64_MAX;
      errno = ENOSPC;
      return -1;
    }
    writtenSoFar_ += count;
  }
  if (writeBudget < 0) return FileLayer::Write(fd, buffer, count);
  if (writeBudget == 0) {
    errno = ENOSPC;
    return -1;
  }
  const size_t allowed = count < static_cast<size_t>(writeBudget) ? count : static_cast<size_t>(writeBudget);
  const ssize_t n = FileLayer::Write(fd, buffer, allowed);
  if (n > 0) writeBudget -= n;
  return n;
}

int FailingFileLayer::Close(int fd) {
  paths_.erase(fd);
  readSoFar_.erase(fd);
  return FileLayer::Close(fd);
}

int FailingFileLayer::MakeTemp(std::string& pathTemplate) {
  if (failTemp && TargetOfSibling(pathTemplate) == pathTemplate) {
    errno = EACCES;
    return -1;
  }
  if (failCreate) {
    errno = ENOSPC;
    return -1;
  }
  const bool sibling = TargetOfSibling(pathTemplate) != pathTemplate;
  const int fd = FileLayer::MakeTemp(pathTemplate);
  if (fd >= 0) paths_[fd] = sibling ? TargetOfSibling(pathTemplate) : "temp:" + pathTemplate;
  return fd;
}

int FailingFileLayer::Rename(const std::string& from, const std::string& to) {
  if (renameBudget == 0) {
    errno = ENOSPC;
    return -1;
  }
  if (renameBudget > 0) --renameBudget;
  if (failRename) {
    errno = EXDEV;
    return -1;
  }
  return FileLayer::Rename(from, to);
}

off_t FailingFileLayer::Seek(int fd, off_t offset, int whence) {
  if (paths_.find(fd) == paths_.end()) paths_[fd] = PathOfDescriptor(fd);
  if (whence == SEEK_SET && seekSkipBy != 0 && paths_[fd] == seekSkipPath && offset >= 0 &&
      static_cast<std::uint64_t>(offset) == seekSkipAt) {
    offset += static_cast<off_t>(seekSkipBy);
    seekSkipBy = 0;
  }
  return FileLayer::Seek(fd, offset, whence);
}

int FailingFileLayer::RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameBudget == 0 || failRename) {
    errno = renameBudget == 0 ? ENOSPC : EXDEV;
    return -1;
  }
  if (renameBudget > 0) --renameBudget;
  return FileLayer::RenameNoReplace(from, to);
}

int FailingFileLayer::Sync(int fd) {
  ++syncs;
  if (failSync) {
    errno = EIO;
    return -1;
  }
  return FileLayer::Sync(fd);
}

}  // namespace varnock::test
