// Deflating one chunk with the worker's own stream for its level.
#include "zip/DeflateChunk.h"

#include <zlib.h>

#include <array>
#include <memory>

#include "zip/ArchiverError.h"

namespace varnock {
namespace {

// One raw deflate stream at one level, reset for every chunk.
class DeflateStream {
 public:
  explicit DeflateStream(int level) {
    if (deflateInit2(&stream_, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw ECompressionError();
  }
  ~DeflateStream() { deflateEnd(&stream_); }
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;

  void Compress(DeflateChunk& chunk) {
    if (deflateReset(&stream_) != Z_OK) throw ECompressionError();
    if (!chunk.dictionary.empty() &&
        deflateSetDictionary(&stream_, chunk.dictionary.data(), static_cast<uInt>(chunk.dictionary.size())) != Z_OK)
      throw ECompressionError();
    // The bound covers Z_FINISH; a sync flush adds its marker on top.
    const size_t inputSize = chunk.input.size();
    chunk.output.resize(deflateBound(&stream_, static_cast<uLong>(inputSize)) + 64);
    const int flush = chunk.last ? Z_FINISH : Z_SYNC_FLUSH;
    stream_.next_in = chunk.input.data();
    stream_.avail_in = static_cast<uInt>(inputSize);
    size_t produced = 0;
    int result = Z_OK;
    for (;;) {
      stream_.next_out = chunk.output.data() + produced;
      stream_.avail_out = static_cast<uInt>(chunk.output.size() - produced);
      result = deflate(&stream_, flush);
      // Z_BUF_ERROR only says no progress was possible, which ends the loop.
      if (result < 0 && result != Z_BUF_ERROR) throw ECompressionError();
      produced = chunk.output.size() - stream_.avail_out;
      if (stream_.avail_out != 0 || result == Z_STREAM_END) break;
      chunk.output.resize(chunk.output.size() + 65536);
    }
    if (stream_.avail_in != 0 || (chunk.last && result != Z_STREAM_END)) throw ECompressionError();
    chunk.output.resize(produced);
  }

 private:
  z_stream stream_{};
};

// Each worker keeps one stream per level it has met, for its lifetime.
thread_local std::array<std::unique_ptr<DeflateStream>, 10> streams;

}  // namespace

void DeflateChunk::Run() {
  if (mode > 0) {
    std::unique_ptr<DeflateStream>& stream = streams.at(static_cast<size_t>(mode));
    if (!stream) stream = std::make_unique<DeflateStream>(mode);
    stream->Compress(*this);
  }
  crc = crc32(0, input.data(), static_cast<uInt>(input.size()));
}

}  // namespace varnock
