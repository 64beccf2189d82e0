// Bytes that deflate cannot shrink, the same for the same size: a file of
// them takes several chunks to pack, so its progress is seen part-way.
#pragma once

#include <cstdint>
#include <string>

namespace varnock::testing {

inline std::string IncompressibleBytes(size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

}  // namespace varnock::testing
