// Bytes that deflate cannot shrink, the same for the same size and seed: a
// file of them takes several chunks to pack and cannot be matched by chance.
#pragma once

#include <cstdint>
#include <string>

namespace varnock::test {

inline std::string NoiseBytes(size_t size, unsigned seed = 1) {
  std::string out(size, '\0');
  std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 7;
  for (char& c : out) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    c = static_cast<char>(state >> 32);
  }
  return out;
}

}  // namespace varnock::test
