// The CRC-32 of a whole file as it lies on the disk, the checksum an SFV
// line gives for it.
#pragma once

#include <cstdint>
#include <string>

namespace varnock {

// Reads `path` from start to end through the file seam; throws FileError
// ("Cannot open file ..." or a read error).
std::uint32_t FileCrc32(const std::string& path);

}  // namespace varnock
