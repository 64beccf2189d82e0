// Tasks run on worker threads in the order they were submitted.
#include "zip/WorkerPool.h"

#include <charconv>
#include <optional>
#include <string>

#include "platform/Cores.h"
#include "platform/Environment.h"

namespace varnock {
namespace {

// Tasks queued before the sleeping workers are woken without a Flush.
constexpr size_t kWakeAfter = 16;

}  // namespace

size_t WorkerPool::DefaultCount() {
  // The value counts only when from_chars consumes all of it and it lies from 1 to kMostWorkers:
  // "8" gives 8 workers, while "8x", "0" or "65" fall back to the usable cores.
  if (const std::optional<std::string> forced = EnvironmentValue(kWorkersVariable)) {
    size_t count = 0;
    const char* end = forced->data() + forced->size();
    const auto [stop, problem] = std::from_chars(forced->data(), end, count);
    if (problem == std::errc() && stop == end && count >= 1 && count <= kMostWorkers) return count;
  }
  return UsableCores();
}

WorkerPool::WorkerPool() {
  try {
    for (size_t i = 0; i < DefaultCount(); ++i) threads_.emplace_back([this] { Run(); });
  } catch (...) {
    // Threads started before the failure are still joinable; Stop ends and joins them, since
    // destroying a joinable std::thread terminates the process.
    Stop();
    throw;
  }
}

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::Submit(PoolTask& task) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    task.done = false;
    task.error = nullptr;
    queue_.push_back(&task);
    // With kWakeAfter at 16, the first fifteen submits wake nobody; the sixteenth resets the count
    // and wakes the sleeping workers, if there are any.
    wake = ++unannounced_ >= kWakeAfter && sleeping_ > 0;
    if (wake) unannounced_ = 0;
  }
  if (wake) work_.notify_all();
}

void WorkerPool::Flush() {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    wake = unannounced_ > 0 && sleeping_ > 0;
    unannounced_ = 0;
  }
  if (wake) work_.notify_all();
}

void WorkerPool::Wait(PoolTask& task) { Wait(task, task); }

void WorkerPool::Wait(PoolTask& task, PoolTask& later) {
  std::unique_lock lock(mutex_);
  if (task.done) return;
  // Otherwise tasks nobody was woken for could stay queued while every worker sleeps, and the
  // owner would wait forever.
  if (unannounced_ > 0 && sleeping_ > 0) {
    unannounced_ = 0;
    work_.notify_all();
  }
  ownerWaiting_ = true;
  // The later task comes first; tasks can finish out of order, so `task` is then waited for too,
  // which usually returns at once.
  for (PoolTask* awaited : {&later, &task}) {
    awaited_ = awaited;
    finished_.wait(lock, [&] { return awaited->done; });
  }
  awaited_ = nullptr;
  ownerWaiting_ = false;
}

void WorkerPool::Forget() {
  std::unique_lock lock(mutex_);
  queue_.clear();
  unannounced_ = 0;
  ownerWaiting_ = true;
  finished_.wait(lock, [&] { return running_ == 0; });
  ownerWaiting_ = false;
}

void WorkerPool::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  work_.notify_all();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

void WorkerPool::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!stopping_ && queue_.empty()) {
      ++sleeping_;
      work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      --sleeping_;
    }
    if (stopping_) return;
    PoolTask* task = queue_.front();
    queue_.pop_front();
    // Counted before the lock is released, so Forget never sees zero while a dequeued task still
    // runs.
    ++running_;
    lock.unlock();
    std::exception_ptr error;
    try {
      task->Run();
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    // Both are set under the lock, so an owner that sees `done` also sees the error.
    task->error = error;
    task->done = true;
    --running_;
    // Only the owner waits, for one task or (Forget) for all; telling
    // nobody, or waking it for another task, costs a system call and a
    // switch.
    if (ownerWaiting_ && (awaited_ == nullptr || awaited_ == task)) finished_.notify_all();
  }
}

}  // namespace varnock
