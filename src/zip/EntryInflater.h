// Decoding an entry's data for the test pass.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/File.h"
#include "zip/EntryDeflater.h"

namespace varnock {

// What the archive records about an entry's data.
struct EntryData {
  std::uint16_t method = 0;
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;
  std::uint32_t crc = 0;
};

// Reads the entry's data from `archive` at its current position and checks
// it. True when the data are method 0, or a raw deflate stream that ends
// exactly at the recorded compressed size, and the decoded bytes have the
// recorded size and CRC-32. False for anything else (short data, a broken
// stream, bytes after its end, an unknown method); decoding stops as soon
// as the output outgrows the recorded size. The decoded bytes are only
// counted and summed on their way, so memory stays within the input and
// output buffers whatever the entry's size, and nothing is written.
// `progress` gets the compressed bytes consumed and may stop the pass
// (EntryCancelled). Throws FileError for read errors, ECompressionError
// when inflate cannot be set up.
bool DecodeEntryData(File& archive, const EntryData& entry, const ChunkProgress& progress);

// Decoded bytes are summed this many at a time at most.
inline constexpr size_t kDecodeStep = 4 << 20;

// The same from any source: `archive` reads up to the count asked for
// (fewer only at the end); the decoded bytes are summed at most
// `outputStep` at a time; the verdict and the progress do not depend on it.
using EncodedBytes = std::function<size_t(unsigned char* buffer, size_t size)>;
bool DecodeEntryData(const EncodedBytes& archive, const EntryData& entry, const ChunkProgress& progress,
                     size_t outputStep = kDecodeStep);

}  // namespace varnock
