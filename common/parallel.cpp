/*
 * Keeps a few threads alive for the whole run, each with its own first-in, first-out queue.
 * on_worker picks one by index, unchecked, so it must be 0..2; add queues the work under the lock
 * and wakes run.
 */
#include "common/parallel.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace talven {
namespace {

class Worker {
 public:
  Worker() {
    std::thread([this] { run(); }).detach();
  }

  std::future<void> add(std::function<void()> work) {
    std::packaged_task<void()> task(std::move(work));
    std::future<void> done = task.get_future();
    {
      const std::lock_guard<std::mutex> guard(mutex_);
      queue_.push_back(std::move(task));
    }
    ready_.notify_one();
    return done;
  }

 private:
  void run() {
    for (;;) {
      std::packaged_task<void()> task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return !queue_.empty(); });
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      // Run with the lock released, so that add does not wait for long work. An exception is kept
      // in the future and does not end the thread.
      task();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::packaged_task<void()>> queue_;
};

}  // namespace

std::future<void> on_worker(int which, std::function<void()> work) {
  // Made once and never let go: their threads wait for work until the program ends.
  static Worker* const workers = new Worker[kWorkers];
  return workers[which].add(std::move(work));
}

}  // namespace talven
