// Worker threads, one for every core the process may use (or as many as a
// bench forces), that run tasks in
// the order they are submitted. The thread that owns the pool reads,
// writes and reports; the workers only compute.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace varnock {

// A piece of work for the pool. What Run throws is kept in `error`.
class PoolTask {
 public:
  virtual ~PoolTask() = default;
  virtual void Run() = 0;

  bool done = false;
  std::exception_ptr error;
};

// Joined on destruction after the workers finish the tasks they hold;
// tasks still queued then are never run.
//
// Waking a sleeping worker costs more than deflating a small file, so the
// owner submits in bursts: Submit wakes the workers only once a few tasks
// wait, and Flush (or a Wait) wakes them for the rest. A worker that finds
// more work when it finishes a task goes on without sleeping.
class WorkerPool {
 public:
  WorkerPool();
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // One worker per usable core, or the count that kWorkersVariable gives
  // (a whole number from 1 to kMostWorkers; anything else there is not
  // looked at): benches force a count to see how packing scales without
  // the cores. The archive's bytes are the same for every count.
  static size_t DefaultCount();
  static constexpr const char* kWorkersVariable = "VARNOCK_WORKERS";
  static constexpr size_t kMostWorkers = 64;
  size_t Count() const { return threads_.size(); }

  // The task must stay where it is until Wait returns or Forget has run.
  void Submit(PoolTask& task);
  // Wakes the workers for every task submitted so far.
  void Flush();
  // Until the task has run (or failed: its `error`).
  void Wait(PoolTask& task);
  // The same, but when `task` has not run yet, the owner sleeps until
  // `later` (submitted after it) has: woken once, it then finds the tasks
  // between them done and takes them without sleeping. Waking the owner for
  // every small task costs more than the task.
  void Wait(PoolTask& task, PoolTask& later);
  // Drops every queued task and waits for the running ones, so that every
  // submitted task may be freed afterwards.
  void Forget();

 private:
  void Stop();
  void Run();

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable finished_;
  std::deque<PoolTask*> queue_;
  size_t running_ = 0;
  size_t sleeping_ = 0;     // workers waiting for work
  size_t unannounced_ = 0;  // tasks queued since the workers were last woken
  bool ownerWaiting_ = false;
  PoolTask* awaited_ = nullptr;  // the task the owner sleeps for; null: any
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// The task for the owner to sleep for when the first of `flight` (tasks in
// the order they were submitted, each held by a pointer) is not done yet:
// the furthest within the first half of the flight, so that the workers
// still have the rest when the owner wakes, and within `budget` bytes of
// work (`bytes` of a task), so that a large task is waited for alone.
template <typename Flight, typename Bytes>
PoolTask& BatchEnd(const Flight& flight, std::uint64_t budget, const Bytes& bytes) {
  size_t end = 0;
  std::uint64_t total = bytes(*flight[0]);
  while (end + 1 < (flight.size() + 1) / 2 && total + bytes(*flight[end + 1]) <= budget) total += bytes(*flight[++end]);
  return *flight[end];
}

}  // namespace varnock
