// A file layer that fails on purpose: after N bytes written, on open of new
// files, on rename or on flush. Shows what a full disk or a refusing folder
// does to every writer that goes through the file seam.
#pragma once

#include <fcntl.h>

#include <cerrno>
#include <string>

#include "platform/FileLayer.h"

namespace varnock::testing {

class FailingFileLayer : public FileLayer {
 public:
  long writeBudget = -1;   // bytes that may still be written; -1 = no limit
  bool failCreate = false;  // opens that create files, and temp files
  bool failRename = false;
  bool failSync = false;
  std::string failOpenOf;   // this one path cannot be opened at all


  int Open(const std::string& path, int flags, int mode) override {
    if (!failOpenOf.empty() && path == failOpenOf) {
      errno = EACCES;
      return -1;
    }
    if (failCreate && (flags & O_CREAT)) {
      errno = EACCES;
      return -1;
    }
    return FileLayer::Open(path, flags, mode);
  }
  int MakeTemp(std::string& pathTemplate) override {
    if (failCreate) {
      errno = ENOSPC;
      return -1;
    }
    return FileLayer::MakeTemp(pathTemplate);
  }
  ssize_t Write(int fd, const void* buffer, size_t count) override {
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
  int Rename(const std::string& from, const std::string& to) override {
    if (failRename) {
      errno = EXDEV;
      return -1;
    }
    return FileLayer::Rename(from, to);
  }
  int Sync(int fd) override {
    if (failSync) {
      errno = EIO;
      return -1;
    }
    return FileLayer::Sync(fd);
  }
};

}  // namespace varnock::testing
