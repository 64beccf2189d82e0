// Tasks run on worker threads in the order they were submitted.
#include "zip/WorkerPool.h"

#include "platform/Cores.h"

namespace varnock {

size_t WorkerPool::DefaultCount() { return UsableCores(); }

WorkerPool::WorkerPool() {
  try {
    for (size_t i = 0; i < DefaultCount(); ++i) threads_.emplace_back([this] { Run(); });
  } catch (...) {
    Stop();
    throw;
  }
}

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::Submit(PoolTask& task) {
  {
    std::lock_guard lock(mutex_);
    task.done = false;
    task.error = nullptr;
    queue_.push_back(&task);
  }
  work_.notify_one();
}

void WorkerPool::Wait(PoolTask& task) {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return task.done; });
}

void WorkerPool::Forget() {
  std::unique_lock lock(mutex_);
  queue_.clear();
  finished_.wait(lock, [&] { return running_ == 0; });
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
  for (;;) {
    PoolTask* task = nullptr;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      task = queue_.front();
      queue_.pop_front();
      ++running_;
    }
    std::exception_ptr error;
    try {
      task->Run();
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      task->error = error;
      task->done = true;
      --running_;
    }
    finished_.notify_all();
  }
}

}  // namespace varnock
