/*
 * A single worker thread takes jobs from a deque under one mutex. One condition variable wakes the
 * worker on a post or on stop, and wakes Drain callers each time a job finishes.
 */
#include "session/keeping_thread.h"

namespace mqt {

KeepingThread::KeepingThread() : thread_([this] { Run(); }) {}

KeepingThread::~KeepingThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void KeepingThread::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  changed_.notify_all();
}

void KeepingThread::Drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.empty() && !running_job_; });
}

void KeepingThread::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and everything posted has run
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    running_job_ = true;
    // The lock is released while the job runs so that Post can queue more meanwhile. running_job_
    // keeps Drain waiting until the popped job has returned, not just until the deque is empty.
    lock.unlock();
    job();
    lock.lock();
    running_job_ = false;
    changed_.notify_all();
  }
}

}  // namespace mqt
