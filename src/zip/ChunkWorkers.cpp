// Deflating chunks on worker threads, each with its own zlib streams.
#include "zip/ChunkWorkers.h"

#include <zlib.h>

#include <array>
#include <memory>

#include "platform/Cores.h"
#include "zip/ArchiverError.h"

namespace varnock {
namespace {

// One raw deflate stream at one level, reset for every chunk.
class DeflateStream {
 public:
  explicit DeflateStream(int level) {
    // Negative window bits make the stream raw, without the zlib header and Adler-32 trailer, as
    // ZIP entry data are stored.
    if (deflateInit2(&stream_, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw ECompressionError();
  }
  ~DeflateStream() { deflateEnd(&stream_); }
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;

  void Compress(Chunk& chunk) {
    if (deflateReset(&stream_) != Z_OK) throw ECompressionError();
    if (!chunk.dictionary.empty() &&
        deflateSetDictionary(&stream_, chunk.dictionary.data(), static_cast<uInt>(chunk.dictionary.size())) != Z_OK)
      throw ECompressionError();
    // The bound covers Z_FINISH; a sync flush adds its marker on top.
    const size_t inputSize = chunk.input.size();
    chunk.output.resize(deflateBound(&stream_, static_cast<uLong>(inputSize)) + 64);
    // A sync flush ends the output on a byte boundary without marking the final block, so the next
    // chunk's bytes can follow; only the entry's last chunk finishes the stream.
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
      // Room left over means deflate had nothing more to give; a full buffer may hide pending
      // output, so the buffer grows by 64 KiB and deflate runs again past what was produced.
      if (stream_.avail_out != 0 || result == Z_STREAM_END) break;
      chunk.output.resize(chunk.output.size() + 65536);
    }
    // Input left unconsumed, or a last chunk without the stream's end, is a failure rather than a
    // short result.
    if (stream_.avail_in != 0 || (chunk.last && result != Z_STREAM_END)) throw ECompressionError();
    chunk.output.resize(produced);
  }

 private:
  z_stream stream_{};
};

// A worker's streams, one per level it has met.
class LevelStreams {
 public:
  void Make(Chunk& chunk) {
    if (chunk.mode > 0) {
      // Index 0 is never used, since mode 0 only checksums; a mode above 9 makes at() throw, which
      // Run stores as the chunk's error.
      std::unique_ptr<DeflateStream>& stream = streams_.at(static_cast<size_t>(chunk.mode));
      if (!stream) stream = std::make_unique<DeflateStream>(chunk.mode);
      stream->Compress(chunk);
    }
    chunk.crc = crc32(0, chunk.input.data(), static_cast<uInt>(chunk.input.size()));
  }

 private:
  std::array<std::unique_ptr<DeflateStream>, 10> streams_;
};

}  // namespace

size_t ChunkWorkers::DefaultCount() { return UsableCores(); }

ChunkWorkers::ChunkWorkers() {
  try {
    // When a thread fails to start, the constructor exits without running the destructor, so Stop
    // joins the threads already started before rethrowing.
    for (size_t i = 0; i < DefaultCount(); ++i) threads_.emplace_back([this] { Run(); });
  } catch (...) {
    Stop();
    throw;
  }
}

ChunkWorkers::~ChunkWorkers() { Stop(); }

void ChunkWorkers::Submit(Chunk& chunk) {
  {
    std::lock_guard lock(mutex_);
    chunk.done = false;
    chunk.error = nullptr;
    queue_.push_back(&chunk);
  }
  work_.notify_one();
}

void ChunkWorkers::Wait(Chunk& chunk) {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return chunk.done; });
}

void ChunkWorkers::Forget() {
  std::unique_lock lock(mutex_);
  queue_.clear();
  // A chunk dropped here never has done set, so it must not be waited for afterwards.
  finished_.wait(lock, [&] { return running_ == 0; });
}

void ChunkWorkers::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  work_.notify_all();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

void ChunkWorkers::Run() {
  LevelStreams streams;
  for (;;) {
    Chunk* chunk = nullptr;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      chunk = queue_.front();
      queue_.pop_front();
      // running_ counts chunks taken but not yet done; Forget waits for it to fall to zero.
      ++running_;
    }
    std::exception_ptr error;
    try {
      streams.Make(*chunk);
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      chunk->error = error;
      chunk->done = true;
      --running_;
    }
    // All waiters are woken because each one waits for its own chunk, and Forget waits for
    // running_.
    finished_.notify_all();
  }
}

}  // namespace varnock
