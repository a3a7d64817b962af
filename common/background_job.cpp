#include "common/background_job.h"

#include <QDeadlineTimer>

namespace talven {

BackgroundJob::~BackgroundJob() {
  if (!thread_) return;
  thread_->wait();
  delete thread_;
}

bool BackgroundJob::start(std::function<void()> work, std::function<void()> done) {
  if (thread_) return false;
  done_ = std::move(done);
  thread_ = QThread::create(std::move(work));
  // Queued: the thread says it ended from its own side.
  connect(thread_, &QThread::finished, this, &BackgroundJob::complete, Qt::QueuedConnection);
  thread_->start();
  return true;
}

bool BackgroundJob::wait(int ms) {
  if (!thread_) return true;
  if (!thread_->wait(QDeadlineTimer(ms))) return false;
  complete();
  return true;
}

void BackgroundJob::post(std::function<void()> f) {
  QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void BackgroundJob::complete() {
  // The queued end of a job that wait() has completed already comes too late.
  if (!thread_ || !thread_->isFinished()) return;
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  std::function<void()> done = std::move(done_);
  done_ = nullptr;
  if (done) done();
}

}  // namespace talven
