// File layers for walking a failure across a whole write: one that records
// each committed state of a file, one whose disk holds a set number of free
// bytes for everything under one folder.
#pragma once

#include <algorithm>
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
  bool Flush(FileHandle file, OsError& error) override {
    return failSync ? FailingFileLayer::Flush(file, error) : true;
  }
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

  std::int64_t Write(FileHandle file, const void* buffer, std::size_t count, OsError& error) override {
    const std::int64_t n = NoSyncFailingLayer::Write(file, buffer, count, error);
    if (n > 0) written_ += static_cast<std::uint64_t>(n);
    return n;
  }
  bool Commit(const std::string& from, const std::string& to, OsError& error) override {
    const bool done = NoSyncFailingLayer::Commit(from, to, error);
    if (done) {
      std::ifstream in(std::filesystem::u8path(to), std::ios::binary);
      states.push_back({committed_, written_, std::string(std::istreambuf_iterator<char>(in), {})});
      committed_ = written_;
    }
    return done;
  }

 private:
  std::uint64_t written_ = 0;
  std::uint64_t committed_ = 0;
};

// A disk with `freeBytes` left for the files under `folder`: a write that
// would grow them past that writes what fits and then fails for want of
// space,
// and cutting a file gives its room back, as on a small real disk.
class SmallDiskLayer : public FileLayer {
 public:
  SmallDiskLayer(std::string folder, std::uint64_t freeBytes)
      : folder_(std::move(folder)), capacity_(UsedBytes() + freeBytes) {}

  FileHandle OpenRewrite(const std::string& path, OsError& error) override {
    return Watched(path, FileLayer::OpenRewrite(path, error));
  }
  FileHandle Create(const std::string& path, std::uint32_t mode, OsError& error) override {
    return Watched(path, FileLayer::Create(path, mode, error));
  }
  FileHandle CreateSibling(std::string& pathTemplate, OsError& error) override {
    const FileHandle file = FileLayer::CreateSibling(pathTemplate, error);
    return Watched(pathTemplate, file);
  }
  bool Close(FileHandle file, OsError& error) override {
    watched_.erase(file);
    return FileLayer::Close(file, error);
  }
  bool Flush(FileHandle, OsError&) override { return true; }
  bool Reserve(FileHandle file, std::uint64_t length, OsError& error) override {
    if (!watched_.count(file)) return FileLayer::Reserve(file, length, error);
    const std::uint64_t size = SizeOf(file);
    if (length > size && length - size > Room()) {
      error = OsErrorFor(Fault::kNoSpace);
      return false;
    }
    return FileLayer::Reserve(file, length, error);
  }
  std::int64_t Write(FileHandle file, const void* buffer, std::size_t count, OsError& error) override {
    if (!watched_.count(file)) return FileLayer::Write(file, buffer, count, error);
    const std::uint64_t size = SizeOf(file);
    const std::int64_t position = FileLayer::Seek(file, 0, SeekFrom::kCurrent, error);
    if (position < 0) return -1;
    // Bytes that overwrite the file's own bytes need no new room.
    const std::uint64_t at = static_cast<std::uint64_t>(position);
    const std::uint64_t inside = size > at ? size - at : 0;
    const std::uint64_t allowed = std::min<std::uint64_t>(count, inside + Room());
    if (allowed == 0) {
      error = OsErrorFor(Fault::kNoSpace);
      return -1;
    }
    return FileLayer::Write(file, buffer, static_cast<size_t>(allowed), error);
  }

 private:
  FileHandle Watched(const std::string& path, FileHandle file) {
    if (file.IsOpen() && path.rfind(folder_, 0) == 0) watched_.insert(file);
    return file;
  }
  std::uint64_t SizeOf(FileHandle file) {
    HandleFacts facts;
    OsError ignored;
    return FileLayer::Inspect(file, facts, ignored) ? facts.stamp.size : 0;
  }
  std::uint64_t Room() const {
    const std::uint64_t used = UsedBytes();
    return capacity_ > used ? capacity_ - used : 0;
  }
  std::uint64_t UsedBytes() const {
    std::uint64_t used = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::u8path(folder_)))
      if (entry.is_regular_file()) used += entry.file_size();
    return used;
  }

  std::string folder_;
  std::uint64_t capacity_;
  std::set<FileHandle> watched_;
};

// A small disk in a folder that takes no new files (as a folder the user may
// not write to, holding a file they may): writers can only rewrite in place.
class NoNewFilesSmallDisk : public SmallDiskLayer {
 public:
  using SmallDiskLayer::SmallDiskLayer;
  FileHandle CreateSibling(std::string&, OsError& error) override {
    error = OsErrorFor(Fault::kAccessDenied);
    return FileHandle{};
  }
};

}  // namespace varnock::test
