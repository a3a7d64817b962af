#pragma once
// What a person's mistakes or a hostile directory put under a file's name:
// FIFOs, links, another program holding the lock, a disk with no space left.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace talven::testing {

// A FIFO at `path`; false when the file system cannot hold one.
bool make_fifo(const QString& path);

// Runs `step`, which must not block; if it is still running after
// `seconds`, the FIFOs below `root` are opened from the other side (see
// FifoWatchdog) so it can end, and false is returned.
bool finishes_without_blocking(const QString& root, const std::function<void()>& step, int seconds = 5);

// Opens every FIFO below `root` from both sides, again and again, once
// `seconds` have passed and until it is destroyed: a step of the program
// blocked in an open of one gets it back, and the test can fail instead of
// hanging. fired() says whether it had to.
class FifoWatchdog {
 public:
  FifoWatchdog(const QString& root, int seconds);
  ~FifoWatchdog();
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;
  bool fired() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// Another program holding the directory lock of `file_path` until destroyed:
// a child process that takes the lock and waits.
class LockHolder {
 public:
  explicit LockHolder(const QString& file_path);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  bool holding() const { return pid_ > 0; }

 private:
  int pid_ = -1;
  int release_ = -1;
};

// A directory on a disk that can be filled: a small tmpfs mounted there
// when the test runs as root and may mount, otherwise the line-file layer's
// injected write failure. fill() leaves `left` bytes free (the tmpfs
// rounds to its pages); free() gives the space back.
class SmallDisk {
 public:
  enum class Kind { Tmpfs, Injected };
  explicit SmallDisk(Kind kind, int megabytes = 1);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // False when a tmpfs was asked for and cannot be mounted here.
  bool ready() const { return ready_; }
  QString root() const { return dir_.path(); }
  void fill(qint64 left = 0);
  void free();

 private:
  Kind kind_;
  QTemporaryDir dir_;
  bool ready_ = false;
  bool mounted_ = false;
};

}  // namespace talven::testing
