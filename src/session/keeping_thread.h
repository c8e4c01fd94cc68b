#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace mqt {

// Runs jobs on a thread of its own, one after the other in the order they
// were posted: what keeps each finished test (synced files, the database)
// never holds the windows or the capture, and two tests' evidence never
// mixes. Destroying it runs what is still posted, then ends the thread.
class KeepingThread {
 public:
  KeepingThread();
  ~KeepingThread();
  KeepingThread(const KeepingThread&) = delete;
  KeepingThread& operator=(const KeepingThread&) = delete;

  void Post(std::function<void()> job);
  // Returns once every job posted before has run.
  void Drain();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  bool running_job_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace mqt
