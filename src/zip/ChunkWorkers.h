// Worker threads that deflate chunks of entry data, one core each; the
// thread that owns them reads, writes and reports, and never sees them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace varnock {

// One piece of an entry's data. A chunk deflates alone: the previous chunk's
// last 32 KiB as its dictionary, a sync-flush marker at its end unless it is
// the entry's last, which ends with the final block; so the chunks join into
// one raw deflate stream whatever thread made them.
struct Chunk {
  size_t entry = 0;
  int mode = 0;  // 0 stores the bytes; 1..9 is the deflate level
  std::vector<unsigned char> input;
  std::vector<unsigned char> dictionary;
  bool last = false;
  std::vector<unsigned char> output;  // empty for mode 0: the input is written
  unsigned long crc = 0;              // CRC-32 of the input alone
  bool done = false;
  std::exception_ptr error;

  const std::vector<unsigned char>& Data() const { return mode == 0 ? input : output; }
};

// Takes chunks in the order they are submitted; one thread for every core
// the process may use. Joined on destruction after they finish
// the chunks they hold; chunks still queued then are never made.
class ChunkWorkers {
 public:
  ChunkWorkers();
  ~ChunkWorkers();
  ChunkWorkers(const ChunkWorkers&) = delete;
  ChunkWorkers& operator=(const ChunkWorkers&) = delete;

  static size_t DefaultCount();
  size_t Count() const { return threads_.size(); }

  // The chunk must stay where it is until Wait returns or Forget has run.
  void Submit(Chunk& chunk);
  // Until the chunk is made (or failed: its `error`).
  void Wait(Chunk& chunk);
  // Drops every queued chunk and waits for the ones being made, so that
  // every submitted chunk may be freed afterwards.
  void Forget();

 private:
  void Stop();
  void Run();

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable finished_;
  std::deque<Chunk*> queue_;
  size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace varnock
