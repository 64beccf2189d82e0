// Raw inflate in the zpipe loop shape, checking every return.
#include "zip/EntryInflater.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "zip/ArchiverError.h"
#include "zip/Records.h"

namespace varnock {
namespace {

constexpr size_t kInputSize = 1 << 20;

class InflateStream {
 public:
  InflateStream() {
    if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) throw ECompressionError();
  }
  ~InflateStream() { inflateEnd(&stream_); }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;
  z_stream& operator*() { return stream_; }

 private:
  z_stream stream_{};
};

// Counts and sums the decoded bytes; they are needed for nothing else.
struct Sink {
  std::uint64_t limit;
  std::uint64_t count = 0;
  uLong crc = 0;
  // False once the output exceeds what the entry records.
  bool Put(const unsigned char* data, size_t size) {
    if (size > limit - count) return false;
    crc = crc32(crc, data, static_cast<uInt>(size));
    count += size;
    return true;
  }
};

// Inflates one chunk of input into `sink`, `output` at a time. False on a
// fault of the entry: data that do not inflate, more bytes than recorded,
// or input after the end of the stream.
bool InflateChunk(z_stream& z, unsigned char* input, size_t size, std::vector<unsigned char>& output, Sink& sink,
                  bool& streamEnded) {
  if (streamEnded) return false;
  z.next_in = input;
  z.avail_in = static_cast<uInt>(size);
  do {
    z.next_out = output.data();
    z.avail_out = static_cast<uInt>(output.size());
    const int result = inflate(&z, Z_NO_FLUSH);
    if (result == Z_MEM_ERROR) throw std::bad_alloc();
    if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_STREAM_ERROR) return false;
    if (!sink.Put(output.data(), output.size() - z.avail_out)) return false;
    if (result == Z_STREAM_END) {
      streamEnded = true;
      return z.avail_in == 0;
    }
  } while (z.avail_out == 0);
  return true;
}

}  // namespace

bool DecodeEntryData(File& archive, const EntryData& entry, const ChunkProgress& progress) {
  return DecodeEntryData([&](unsigned char* buffer, size_t size) { return archive.Read(buffer, size); }, entry,
                         progress, kDecodeStep);
}

bool DecodeEntryData(const EncodedBytes& archive, const EntryData& entry, const ChunkProgress& progress,
                     size_t outputStep) {
  if (entry.method != kMethodStored && entry.method != kMethodDeflate) return false;
  Sink sink{entry.uncompressedSize};
  std::vector<unsigned char> input(static_cast<size_t>(std::min<std::uint64_t>(kInputSize, entry.compressedSize)));
  std::unique_ptr<InflateStream> inflater;
  std::vector<unsigned char> output;
  if (entry.method == kMethodDeflate) {
    inflater = std::make_unique<InflateStream>();
    output.resize(static_cast<size_t>(std::min<std::uint64_t>(outputStep, entry.uncompressedSize + 1)));
  }
  bool streamEnded = false;
  std::uint64_t consumed = 0;
  while (consumed < entry.compressedSize) {
    const size_t want = static_cast<size_t>(std::min<std::uint64_t>(input.size(), entry.compressedSize - consumed));
    if (archive(input.data(), want) != want) return false;
    consumed += want;
    if (!inflater) {
      if (!sink.Put(input.data(), want)) return false;
    } else if (!InflateChunk(**inflater, input.data(), want, output, sink, streamEnded)) {
      return false;
    }
    if (progress && progress(consumed)) throw EntryCancelled();
  }
  if (inflater && !streamEnded) return false;
  return sink.count == entry.uncompressedSize && static_cast<std::uint32_t>(sink.crc) == entry.crc;
}

}  // namespace varnock
