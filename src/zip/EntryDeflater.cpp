// Chunked deflate: two workers compress, the calling thread reads, writes
// and reports, so callers never see another thread.
#include "zip/EntryDeflater.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "zip/ArchiverError.h"

namespace varnock {
namespace {

constexpr size_t kWindowSize = 32768;
// Two chunks deflating, one being read, one being written.
constexpr size_t kSlotCount = 4;
constexpr int kWorkerCount = 2;

struct Chunk {
  std::vector<unsigned char> input;
  size_t inputSize = 0;
  std::vector<unsigned char> dictionary;
  bool last = false;
  std::vector<unsigned char> output;
  size_t outputSize = 0;
  uLong crc = 0;
  bool done = false;
  std::exception_ptr error;
};

// One raw deflate stream, reset for every chunk.
class DeflateStream {
 public:
  explicit DeflateStream(int level) {
    if (deflateInit2(&stream_, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw ECompressionError();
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
    const size_t bound = deflateBound(&stream_, static_cast<uLong>(chunk.inputSize)) + 64;
    if (chunk.output.size() < bound) chunk.output.resize(bound);
    const int flush = chunk.last ? Z_FINISH : Z_SYNC_FLUSH;
    stream_.next_in = chunk.input.data();
    stream_.avail_in = static_cast<uInt>(chunk.inputSize);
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
    chunk.outputSize = produced;
    chunk.crc = crc32(0, chunk.input.data(), static_cast<uInt>(chunk.inputSize));
  }

 private:
  z_stream stream_{};
};

// Worker threads taking chunks in order of submission; joined on destruction,
// after they finish what they hold.
class ChunkWorkers {
 public:
  explicit ChunkWorkers(int level) : level_(level) {
    try {
      for (int i = 0; i < kWorkerCount; ++i) threads_.emplace_back([this] { Run(); });
    } catch (...) {
      Stop();
      throw;
    }
  }
  ~ChunkWorkers() { Stop(); }
  ChunkWorkers(const ChunkWorkers&) = delete;
  ChunkWorkers& operator=(const ChunkWorkers&) = delete;

  void Submit(Chunk& chunk) {
    {
      std::lock_guard lock(mutex_);
      chunk.done = false;
      chunk.error = nullptr;
      queue_.push_back(&chunk);
    }
    work_.notify_one();
  }

  void Wait(Chunk& chunk) {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return chunk.done; });
  }

 private:
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }

  void Run() {
    std::unique_ptr<DeflateStream> stream;
    std::exception_ptr setupError;
    try {
      stream = std::make_unique<DeflateStream>(level_);
    } catch (...) {
      setupError = std::current_exception();
    }
    for (;;) {
      Chunk* chunk = nullptr;
      {
        std::unique_lock lock(mutex_);
        work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        chunk = queue_.front();
        queue_.pop_front();
      }
      std::exception_ptr error = setupError;
      if (!error) {
        try {
          stream->Compress(*chunk);
        } catch (...) {
          error = std::current_exception();
        }
      }
      {
        std::lock_guard lock(mutex_);
        chunk->error = error;
        chunk->done = true;
      }
      finished_.notify_all();
    }
  }

  int level_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable finished_;
  std::deque<Chunk*> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

DeflateOutcome CopyStored(File& source, std::uint64_t size, File& archive, const ChunkProgress& progress) {
  DeflateOutcome outcome;
  std::vector<unsigned char> buffer(static_cast<size_t>(std::min<std::uint64_t>(size, ChunkSizeFor(0))));
  while (outcome.bytesRead < size) {
    const size_t want = static_cast<size_t>(std::min<std::uint64_t>(buffer.size(), size - outcome.bytesRead));
    const size_t got = source.Read(buffer.data(), want);
    if (got == 0) break;
    outcome.crc = static_cast<std::uint32_t>(crc32(outcome.crc, buffer.data(), static_cast<uInt>(got)));
    archive.WriteAll(buffer.data(), got);
    outcome.bytesRead += got;
    outcome.compressedSize += got;
    if (progress && progress(outcome.bytesRead)) throw EntryCancelled();
    if (got < want) break;
  }
  return outcome;
}

void KeepWindow(std::vector<unsigned char>& window, const unsigned char* data, size_t size) {
  if (size >= kWindowSize) {
    window.assign(data + size - kWindowSize, data + size);
    return;
  }
  window.insert(window.end(), data, data + size);
  if (window.size() > kWindowSize) window.erase(window.begin(), window.end() - kWindowSize);
}

}  // namespace

size_t ChunkSizeFor(int mode) {
  if (mode >= 7) return 1572864;
  if (mode >= 1 && mode <= 3) return 524288;
  return 1048576;
}

DeflateOutcome WriteEntryData(File& source, std::uint64_t size, File& archive, int mode,
                              const ChunkProgress& progress) {
  if (mode <= 0) return CopyStored(source, size, archive, progress);
  const size_t chunkSize = ChunkSizeFor(mode);
  const bool parallel = size > chunkSize;

  // Slots first: the workers that point into them are destroyed before them.
  std::vector<Chunk> slots(parallel ? kSlotCount : 1);
  std::unique_ptr<DeflateStream> inlineStream;
  std::unique_ptr<ChunkWorkers> workers;
  if (parallel)
    workers = std::make_unique<ChunkWorkers>(mode);
  else
    inlineStream = std::make_unique<DeflateStream>(mode);

  DeflateOutcome outcome;
  std::vector<unsigned char> window;
  std::uint64_t read = 0, submitted = 0, completed = 0;
  bool sourceDone = size == 0;
  for (;;) {
    while (!sourceDone && submitted - completed < slots.size()) {
      Chunk& chunk = slots[submitted % slots.size()];
      const size_t want = static_cast<size_t>(std::min<std::uint64_t>(chunkSize, size - read));
      if (chunk.input.size() < want) chunk.input.resize(want);
      const size_t got = source.Read(chunk.input.data(), want);
      if (got == 0) {
        sourceDone = true;
        break;
      }
      chunk.inputSize = got;
      chunk.dictionary = window;
      read += got;
      chunk.last = read >= size || got < want;
      sourceDone = chunk.last;
      KeepWindow(window, chunk.input.data(), got);
      if (workers)
        workers->Submit(chunk);
      else
        inlineStream->Compress(chunk);
      ++submitted;
    }
    if (completed == submitted) break;
    Chunk& chunk = slots[completed % slots.size()];
    if (workers) workers->Wait(chunk);
    if (chunk.error) std::rethrow_exception(chunk.error);
    archive.WriteAll(chunk.output.data(), chunk.outputSize);
    outcome.compressedSize += chunk.outputSize;
    outcome.crc = static_cast<std::uint32_t>(
        crc32_combine(outcome.crc, chunk.crc, static_cast<z_off_t>(chunk.inputSize)));
    outcome.bytesRead += chunk.inputSize;
    ++completed;
    if (progress && progress(outcome.bytesRead)) throw EntryCancelled();
  }
  return outcome;
}

}  // namespace varnock
