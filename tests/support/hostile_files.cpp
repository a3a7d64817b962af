/*
 * Sets up FIFOs, held locks and full disks for tests and takes locks, threads and mounts down
 * again in destructors. The watchdog thread and its owner share one State: the destructor sets
 * stop, the thread sets fired, and finishes_without_blocking reads fired once its step has
 * returned. LockHolder talks to a forked child over two pipes, one telling whether the lock was
 * got, the other ending the child when it closes. SmallDisk either grows a filler file on a
 * mounted tmpfs or hands the number to the file layer.
 */
#include "support/hostile_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "common/file_store.h"

namespace talven::testing {

bool make_fifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0; }

namespace {

// Both ends of every FIFO below `root`, held open a moment: a blocked reader
// or writer gets its open back.
void open_every_fifo(const QString& root) {
  std::vector<int> ends;
  // QDir::System is what makes the iterator list FIFOs; links to directories are not followed.
  QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QByteArray name = QFile::encodeName(it.next());
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISFIFO(st.st_mode)) continue;
    // The read end comes first: a non-blocking open for writing fails with ENXIO while the FIFO
    // has no reader.
    for (int mode : {O_RDONLY, O_WRONLY}) {
      const int fd = ::open(name.constData(), mode | O_NONBLOCK);
      if (fd >= 0) ends.push_back(fd);
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (int fd : ends) ::close(fd);
}

}  // namespace

struct FifoWatchdog::State {
  std::atomic<bool> stop{false};
  std::atomic<bool> fired{false};
  std::thread thread;
};

FifoWatchdog::FifoWatchdog(const QString& root, int seconds) : state_(std::make_shared<State>()) {
  state_->thread = std::thread([state = state_, root, seconds] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!state->stop && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    while (!state->stop) {
      // Set before the FIFOs are opened, so a step that returns because of it already finds
      // fired() true.
      state->fired = true;
      open_every_fifo(root);
    }
  });
}

FifoWatchdog::~FifoWatchdog() {
  // Without stop the thread would never leave its loop and join() would wait for ever.
  state_->stop = true;
  state_->thread.join();
}

bool FifoWatchdog::fired() const { return state_->fired; }

bool finishes_without_blocking(const QString& root, const std::function<void()>& step, int seconds) {
  const FifoWatchdog watchdog(root, seconds);
  step();
  return !watchdog.fired();
}

LockHolder::LockHolder(const QString& file_path) {
  const QByteArray dir = QFile::encodeName(QFileInfo(file_path).absolutePath());
  int ready[2];
  int release[2];
  if (::pipe(ready) != 0) return;
  if (::pipe(release) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return;
  }
  const pid_t pid = ::fork();
  // The child must drop its copy of release[1], or its read below would never see the end of the
  // pipe.
  if (pid == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
    // flock waits for its turn, so after a 'y' the lock is already held when the constructor
    // returns.
    const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
    char byte = 0;
    while (::read(release[0], &byte, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char ok = 'n';
  if (pid > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 'y') {
    pid_ = pid;
    release_ = release[1];
  } else {
    ::close(release[1]);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
  }
  ::close(ready[0]);
}

LockHolder::~LockHolder() {
  // Closing the pipe ends the child and with it the lock; waiting for the child before that would
  // hang.
  if (pid_ <= 0) return;
  ::close(release_);
  ::waitpid(pid_, nullptr, 0);
}

namespace {

QString filler_of(const QString& root) { return root + QStringLiteral("/filler.bin"); }

}  // namespace

SmallDisk::SmallDisk(Kind kind, int megabytes) : kind_(kind) {
  if (!dir_.isValid()) return;
  if (kind_ == Kind::Tmpfs) {
    if (::geteuid() != 0) return;
    const QByteArray options = "size=" + QByteArray::number(megabytes) + "m,mode=0700";
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) != 0) return;
    mounted_ = true;
  }
  // Made after the mount, which would hide a directory made before it.
  ready_ = QDir(dir_.path()).mkpath(QStringLiteral("Person"));
}

SmallDisk::~SmallDisk() {
  free();
  if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

void SmallDisk::fill(qint64 left) {
  if (kind_ == Kind::Injected) {
    fake_free_space_for_tests(left);
    return;
  }
  const int fd = ::open(QFile::encodeName(filler_of(root())).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd < 0) return;
  const QByteArray page(4096, 'x');
  while (::write(fd, page.constData(), page.size()) > 0) {
  }
  struct stat st {};
  if (left > 0 && ::fstat(fd, &st) == 0) {
    // Whole pages, rounded up: left = 5000 gives (5000 + 4095) / 4096 = 2, so 8192 bytes are cut
    // off the filler.
    const qint64 pages = (left + page.size() - 1) / page.size();
    if (::ftruncate(fd, std::max<qint64>(0, st.st_size - pages * page.size())) != 0) {
    }
  }
  ::close(fd);
}

void SmallDisk::free() {
  if (kind_ == Kind::Injected)
    fake_free_space_for_tests(-1);
  else
    QFile::remove(filler_of(root()));
}

}  // namespace talven::testing
