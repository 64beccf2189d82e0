// What the file layer tells of an open file, in the same terms on every
// system.
#pragma once

#include <cstdint>

namespace varnock {

// Which file a path or a handle reaches: two with equal identities are one
// file.
struct FileIdentity {
  // The volume and the file on it: a device and an inode on POSIX, a
  // volume serial and a file index on Windows.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// What shows that a file changed under its reader: its size and the time it
// was last written, to the nanosecond where the file system keeps that.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

struct HandleFacts {
  bool isRegular = false;
  bool isFolder = false;
  FileStamp stamp;
  FileIdentity identity;
  // Names the file has; 0 once the last one is gone.
  std::uint32_t links = 1;
};

}  // namespace varnock
