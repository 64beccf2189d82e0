// Checksumming a file read back from the disk.
#include "zip/FileCrc.h"

#include <zlib.h>

#include <vector>

#include "platform/File.h"

namespace varnock {

// Reads the file in 1 MiB blocks and chains zlib's crc32 over them, so the file never has to fit
// in memory.
std::uint32_t FileCrc32(const std::string& path) {
  File file = File::OpenRead(path);
  std::vector<unsigned char> buffer(1 << 20);
  // crc32 called with a null buffer returns the starting value that later calls build on.
  uLong crc = crc32(0, nullptr, 0);
  for (;;) {
    const size_t got = file.Read(buffer.data(), buffer.size());
    // A read that returns 0 bytes is taken as the end of the file.
    if (got == 0) break;
    crc = crc32(crc, buffer.data(), static_cast<uInt>(got));
  }
  file.Close();
  return static_cast<std::uint32_t>(crc);
}

}  // namespace varnock
