// What the archive takes from a file on disk besides its bytes: kind,
// attribute word, modification time and size.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "zip/Records.h"

namespace varnock {

// Attribute bits of the archive's external attribute word.
inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrHidden = 0x02;
inline constexpr std::uint32_t kAttrSystem = 0x04;
inline constexpr std::uint32_t kAttrVolume = 0x08;
inline constexpr std::uint32_t kAttrFolder = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;

struct SourceFacts {
  bool isRegular = false;
  bool isFolder = false;
  // Where the system keeps attribute bits (Windows), its read-only, hidden,
  // system, folder and archive bits. Elsewhere 0x20 for a file (+0x01 when
  // its owner may not write it, +0x02 when its name begins with "."); 0x10
  // for a folder.
  // Where the system keeps a POSIX mode word, that word fills the high 16
  // bits (st_mode << 16): extracted files keep their permissions.
  std::uint32_t attributes = kAttrArchive;
  // kMadeByUnix20 when the attributes carry a mode word: readers take the
  // high bits for one only then.
  std::uint16_t versionMadeBy = kVersion20;
  std::time_t modified = 0;
  std::uint64_t size = 0;
  // Which file it is (PathFacts).
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

// Facts of the file at `path` (links followed); nothing when it is gone.
std::optional<SourceFacts> InspectSource(const std::string& path);

}  // namespace varnock
