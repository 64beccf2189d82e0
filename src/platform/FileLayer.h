// The one seam between Varnock and the file system for everything it writes
// or reads in bulk, named for what each call does rather than for a
// system's calls. Production code uses the system's layer (one source for
// POSIX, one for Windows); tests swap in a layer that fails on purpose
// (after N bytes, on open, on commit, on flush).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/FileFacts.h"
#include "platform/OsError.h"

namespace varnock {

// An open file as the layer knows it: a descriptor or a handle, opaque
// above the layer.
struct FileHandle {
  std::intptr_t value = -1;
  bool IsOpen() const { return value != -1; }
  bool operator==(const FileHandle&) const = default;
  auto operator<=>(const FileHandle&) const = default;
};

enum class SeekFrom : std::uint8_t { kStart, kCurrent, kEnd };

// Every call reports a failure in `error` and otherwise leaves it alone.
class FileLayer {
 public:
  virtual ~FileLayer() = default;

  // An existing file, to read; never waits for a pipe's writer.
  virtual FileHandle OpenRead(const std::string& path, OsError& error);
  // An existing file, to read it or hold its lock, the last element of the
  // path taken as it is (a link is not followed where the system has them).
  virtual FileHandle OpenReadHere(const std::string& path, OsError& error);
  // An existing file, to rewrite it in place; the last element as above.
  virtual FileHandle OpenRewrite(const std::string& path, OsError& error);
  // A file made empty or new, to read and write, with the POSIX permission
  // bits `mode` less the umask where the system keeps them.
  virtual FileHandle Create(const std::string& path, std::uint32_t mode, OsError& error);
  // A new file only the owner may open, named `pathTemplate` with its last
  // six characters ("XXXXXX") made unique; `pathTemplate` becomes its name.
  virtual FileHandle CreateSibling(std::string& pathTemplate, OsError& error);
  // A new file of the system's temporary-file service in `folder` (the
  // system's temporary folder when empty), its name starting with `prefix`;
  // `made` becomes its name.
  virtual FileHandle CreateTemp(const std::string& folder, const std::string& prefix, std::string& made,
                                OsError& error);

  // Bytes read (0 at the end) or written, or -1.
  virtual std::int64_t Read(FileHandle file, void* buffer, std::size_t count, OsError& error);
  virtual std::int64_t Write(FileHandle file, const void* buffer, std::size_t count, OsError& error);
  // The new position from the start, or -1.
  virtual std::int64_t Seek(FileHandle file, std::int64_t offset, SeekFrom from, OsError& error);
  virtual bool Truncate(FileHandle file, std::uint64_t length, OsError& error);
  // Makes room for `length` bytes from the start, so that writes within it
  // cannot meet a full disk (kNoSpace when the disk lacks it).
  virtual bool Reserve(FileHandle file, std::uint64_t length, OsError& error);
  // Puts what was written on the disk.
  virtual bool Flush(FileHandle file, OsError& error);
  virtual bool Close(FileHandle file, OsError& error);
  virtual bool Inspect(FileHandle file, HandleFacts& facts, OsError& error);
  // Claims the file for this writer until the handle closes; with `wait`
  // false, kLocked while another holds it.
  virtual bool Lock(FileHandle file, bool wait, OsError& error);
  // Gives the file the POSIX permission bits `mode` where the system keeps
  // them; nothing elsewhere.
  virtual bool SetMode(FileHandle file, std::uint32_t mode, OsError& error);

  // Moves a finished file onto `to`, replacing what has that name.
  virtual bool Commit(const std::string& from, const std::string& to, OsError& error);
  // As Commit, but only while nothing has the name `to` (kExists then).
  virtual bool CommitIfAbsent(const std::string& from, const std::string& to, OsError& error);
  virtual bool Remove(const std::string& path, OsError& error);
};

// The layer in use; the system's unless a test has installed another.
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
