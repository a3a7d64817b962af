#pragma once
// Long work off the window's thread: an analysis, the rewrite of a large
// training base, the first read of a changed phrase base. The work runs on a
// thread of its own; what it hands back (`done`, and whatever it posts on the
// way, such as the progress of an analysis) runs on the thread that started
// it, through that thread's event loop, so a window draws it as any other
// event. The work must touch no widget.
#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>

namespace talven {

// A base file this large (some 45,000 records) takes tens of milliseconds to
// index, rewrite or analyse, about what a person begins to notice: from here
// on the windows do it in the background.
inline constexpr qint64 kLargeBaseBytes = 4 << 20;

class BackgroundJob final : public QObject {
  Q_OBJECT

 public:
  explicit BackgroundJob(QObject* parent = nullptr) : QObject(parent) {}
  // Waits for work still running: nothing it uses may go first.
  ~BackgroundJob() override;

  // Runs `work` on a thread, then `done` here. False, and nothing runs,
  // while an earlier job is still running.
  bool start(std::function<void()> work, std::function<void()> done);
  bool running() const { return thread_ != nullptr; }
  // Waits up to `ms` for the work; when it ends in time, `done` runs now
  // rather than later. True when nothing is running any more.
  bool wait(int ms);

  // From the work: runs `f` on the starting thread, in the order posted.
  void post(std::function<void()> f);

 private:
  void complete();

  QThread* thread_ = nullptr;
  std::function<void()> done_;
};

}  // namespace talven
