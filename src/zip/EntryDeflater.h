// An entry's data: the source bytes compressed into the archive as one raw
// deflate stream built from independently deflated chunks, or copied
// unchanged for mode 0.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>

#include "platform/File.h"

namespace varnock {

// Bytes per chunk for a compression mode: 1,572,864 for 7..9, 524,288 for
// 1..3, 1,048,576 otherwise.
size_t ChunkSizeFor(int mode);

struct DeflateOutcome {
  std::uint32_t crc = 0;              // CRC-32 of the bytes read
  std::uint64_t compressedSize = 0;   // bytes written to the archive
  std::uint64_t bytesRead = 0;        // source bytes consumed
};

// Called on the caller's thread after each chunk has reached the archive,
// with the source bytes done so far; returns true to stop the entry.
using ChunkProgress = std::function<bool(std::uint64_t bytesDone)>;

// Thrown when a progress call asked to stop.
class EntryCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "cancelled"; }
};

// Reads up to `size` bytes of `source` (fewer when it ends early) and writes
// them to `archive` at its current position: mode 0 copies them; modes 1..9
// deflate each chunk at that level with the previous chunk's last 32 KiB as
// dictionary, ending every chunk but the last with a sync-flush marker and
// the last with the final block, so the chunks join into one raw deflate
// stream. Chunks of a multi-chunk entry are deflated on two worker threads;
// reads, writes and `progress` stay on the calling thread, and at most four
// chunks are in memory at once. Throws ECompressionError when zlib refuses,
// FileError from reads and writes, EntryCancelled; no thread outlives the call.
DeflateOutcome WriteEntryData(File& source, std::uint64_t size, File& archive, int mode,
                              const ChunkProgress& progress);

}  // namespace varnock
