// One piece of an entry's data, deflated by itself on a worker.
#pragma once

#include <cstddef>
#include <vector>

#include "zip/WorkerPool.h"

namespace varnock {

// A chunk deflates alone: the previous chunk's last 32 KiB as its
// dictionary, a sync-flush marker at its end unless it is the entry's last,
// which ends with the final block; so the chunks join into one raw deflate
// stream whatever thread made them, and the bytes depend only on the input,
// the dictionary and the level.
class DeflateChunk : public PoolTask {
 public:
  // Deflates (modes 1..9) or only checksums (mode 0) the input. Throws
  // ECompressionError when zlib refuses.
  void Run() override;
  // What goes into the archive: the output, or the input for mode 0.
  const std::vector<unsigned char>& Data() const { return mode == 0 ? input : output; }

  size_t entry = 0;
  int mode = 0;
  std::vector<unsigned char> input;
  std::vector<unsigned char> dictionary;
  bool last = false;
  std::vector<unsigned char> output;
  unsigned long crc = 0;  // CRC-32 of the input alone
};

}  // namespace varnock
