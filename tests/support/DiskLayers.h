// File layers for walking a failure across a whole write: one that records
// each committed state of a file, one whose disk holds a set number of free
// bytes for everything under one folder.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/FailingFileLayer.h"

namespace varnock::test {

// The walks run thousands of writes; flushing each to the platter would
// only make them slow, and what they show does not depend on it.
class NoSyncFailingLayer : public FailingFileLayer {
 public:
  int Sync(int fd) override { return failSync ? FailingFileLayer::Sync(fd) : 0; }
};

// Runs a multi-write operation once, without failures, and keeps what the
// target file holds after each write is renamed into place, with the bytes
// written until then: the states a failure may leave.
class StateRecorder : public NoSyncFailingLayer {
 public:
  struct State {
    std::uint64_t bytesBefore;  // bytes written before this state's write began
    std::uint64_t bytesAfter;   // ... and once it was complete
    std::string content;
  };
  std::vector<State> states;

  ssize_t Write(int fd, const void* buffer, size_t count) override {
    const ssize_t n = NoSyncFailingLayer::Write(fd, buffer, count);
    if (n > 0) written_ += static_cast<std::uint64_t>(n);
    return n;
  }
  int Rename(const std::string& from, const std::string& to) override {
    const int result = NoSyncFailingLayer::Rename(from, to);
    if (result == 0) {
      std::ifstream in(to, std::ios::binary);
      states.push_back({committed_, written_, std::string(std::istreambuf_iterator<char>(in), {})});
      committed_ = written_;
    }
    return result;
  }

 private:
  std::uint64_t written_ = 0;
  std::uint64_t committed_ = 0;
};

// A disk with `freeBytes` left for the files under `folder`: a write that
// would grow them past that writes what fits and then fails with ENOSPC,
// and cutting a file gives its room back, as on a small real disk.
class SmallDiskLayer : public FileLayer {
 public:
  SmallDiskLayer(std::string folder, std::uint64_t freeBytes)
      : folder_(std::move(folder)), capacity_(UsedBytes() + freeBytes) {}

  int Open(const std::string& path, int flags, int mode) override {
    const int fd = FileLayer::Open(path, flags, mode);
    if (fd >= 0 && path.rfind(folder_, 0) == 0) watched_.insert(fd);
    return fd;
  }
  int MakeTemp(std::string& pathTemplate) override {
    const int fd = FileLayer::MakeTemp(pathTemplate);
    if (fd >= 0 && pathTemplate.rfind(folder_, 0) == 0) watched_.insert(fd);
    return fd;
  }
  int Close(int fd) override {
    watched_.erase(fd);
    return FileLayer::Close(fd);
  }
  int Sync(int) override { return 0; }
  int Allocate(int fd, off_t length) override {
    if (!watched_.count(fd)) return FileLayer::Allocate(fd, length);
    struct stat st {};
    ::fstat(fd, &st);
    const std::uint64_t used = UsedBytes();
    const std::uint64_t room = capacity_ > used ? capacity_ - used : 0;
    if (length > st.st_size && static_cast<std::uint64_t>(length - st.st_size) > room) {
      errno = ENOSPC;
      return -1;
    }
    return FileLayer::Allocate(fd, length);
  }
  ssize_t Write(int fd, const void* buffer, size_t count) override {
    if (!watched_.count(fd)) return FileLayer::Write(fd, buffer, count);
    struct stat st {};
    ::fstat(fd, &st);
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    const std::uint64_t used = UsedBytes();
    const std::uint64_t room = capacity_ > used ? capacity_ - used : 0;
    // Bytes that overwrite the file's own bytes need no new room.
    const std::uint64_t inside = st.st_size > position ? static_cast<std::uint64_t>(st.st_size - position) : 0;
    const std::uint64_t allowed = std::min<std::uint64_t>(count, inside + room);
    if (allowed == 0) {
      errno = ENOSPC;
      return -1;
    }
    return FileLayer::Write(fd, buffer, static_cast<size_t>(allowed));
  }

 private:
  std::uint64_t UsedBytes() const {
    std::uint64_t used = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_))
      if (entry.is_regular_file()) used += entry.file_size();
    return used;
  }

  std::string folder_;
  std::uint64_t capacity_;
  std::set<int> watched_;
};

// A small disk in a folder that takes no new files (as a folder the user may
// not write to, holding a file they may): writers can only rewrite in place.
class NoNewFilesSmallDisk : public SmallDiskLayer {
 public:
  using SmallDiskLayer::SmallDiskLayer;
  int MakeTemp(std::string&) override {
    errno = EACCES;
    return -1;
  }
};

}  // namespace varnock::test
