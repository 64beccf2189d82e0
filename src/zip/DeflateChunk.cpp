// Deflating one chunk with the worker's own stream for its level.
#include "zip/DeflateChunk.h"

#include <zlib.h>

#include <array>
#include <memory>
#include <mutex>
#include <vector>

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

// Streams kept between chunks, per level: making one costs far more than
// resetting it. A chunk borrows one and gives it back, so there are never
// more than the workers that deflate at once. (Not thread_local: some
// systems' runtimes end a thread's objects after their memory is gone.)
class StreamPool {
 public:
  std::unique_ptr<DeflateStream> Take(int level) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      auto& idle = idle_.at(static_cast<size_t>(level));
      if (!idle.empty()) {
        std::unique_ptr<DeflateStream> stream = std::move(idle.back());
        idle.pop_back();
        return stream;
      }
    }
    return std::make_unique<DeflateStream>(level);
  }
  void Give(int level, std::unique_ptr<DeflateStream> stream) {
    const std::lock_guard<std::mutex> lock(mutex_);
    idle_.at(static_cast<size_t>(level)).push_back(std::move(stream));
  }

 private:
  std::mutex mutex_;
  std::array<std::vector<std::unique_ptr<DeflateStream>>, 10> idle_;
};

StreamPool& Streams() {
  static StreamPool pool;
  return pool;
}

}  // namespace

void DeflateChunk::Run() {
  if (mode > 0) {
    std::unique_ptr<DeflateStream> stream = Streams().Take(mode);
    // A stream whose deflate failed is dropped, not given back.
    stream->Compress(*this);
    Streams().Give(mode, std::move(stream));
  }
  crc = crc32(0, input.data(), static_cast<uInt>(input.size()));
}

}  // namespace varnock
