#include "common/edit_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>

namespace talven {
namespace {

enum class Lock { Held, Busy, Unsupported };

// A waiter blocked in the kernel gets the lock the moment its holder lets
// go; one that polled could miss every gap of a program editing over and
// over. So a helper thread blocks, and this one waits for it up to the bound.
// A helper given up on owns the descriptor: whenever it gets the lock, it
// closes the descriptor at once, which drops the lock again.
struct Waiter {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool abandoned = false;
  Lock result = Lock::Busy;
};

Lock lock_within_bound(int fd, int operation, int bound_ms) {
  if (::flock(fd, operation | LOCK_NB) == 0) return Lock::Held;
  if (errno != EWOULDBLOCK && errno != EINTR) return Lock::Unsupported;
  const int lent = fd;
  auto waiter = std::make_shared<Waiter>();
  std::thread([waiter, lent, operation] {
    int r;
    do r = ::flock(lent, operation);
    while (r != 0 && errno == EINTR);
    std::lock_guard<std::mutex> guard(waiter->mutex);
    waiter->finished = true;
    waiter->result = r == 0 ? Lock::Held : Lock::Unsupported;
    if (waiter->abandoned) ::close(lent);
    waiter->done.notify_all();
  }).detach();
  std::unique_lock<std::mutex> guard(waiter->mutex);
  if (!waiter->done.wait_for(guard, std::chrono::milliseconds(bound_ms), [&] { return waiter->finished; })) {
    waiter->abandoned = true;
    return Lock::Busy;
  }
  return waiter->result;
}

// The locks this program holds, by directory and thread. flock locks belong
// to an open descriptor, so a second descriptor of one directory would wait
// for the first: nested holders share one instead. Another thread of this
// program (the training window's work in the background) takes a
// descriptor of its own and so waits as another program would.
struct Held {
  int fd = -1;
  bool exclusive = false;
  int holders = 0;
};

QMutex& registry_mutex() {
  static QMutex mutex;
  return mutex;
}

using Key = std::tuple<quint64, quint64, std::thread::id>;

std::map<Key, Held>& registry() {
  static std::map<Key, Held> held;
  return held;
}

}  // namespace

EditLock::EditLock(const QString& file_path, Mode mode) {
  const QByteArray dir = QFile::encodeName(QFileInfo(file_path).absolutePath());
  const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    held_ = true;  // no directory yet: nothing another program could be editing
    return;
  }
  key_[0] = static_cast<quint64>(st.st_dev);
  key_[1] = static_cast<quint64>(st.st_ino);
  thread_ = std::this_thread::get_id();
  const Key key(key_[0], key_[1], thread_);
  const bool exclusive = mode == Mode::Exclusive;
  {
    QMutexLocker guard(&registry_mutex());
    auto it = registry().find(key);
    if (it != registry().end()) {
      ::close(fd);
      // A reader inside this program's own edit needs nothing more. No edit
      // runs inside a read: flock would drop the shared lock to convert it,
      // letting another program in halfway.
      if (exclusive && !it->second.exclusive) return;
      ++it->second.holders;
      held_ = counted_ = true;
      return;
    }
  }
  // Waited for without the registry: a holder on another thread must be
  // able to let go meanwhile. Only this thread adds this thread's key.
  switch (lock_within_bound(fd, exclusive ? LOCK_EX : LOCK_SH, exclusive ? kLockWaitMs : kReadLockWaitMs)) {
    case Lock::Held: {
      QMutexLocker guard(&registry_mutex());
      registry().emplace(key, Held{fd, exclusive, 1});
      held_ = counted_ = true;
      return;
    }
    case Lock::Unsupported:
      held_ = true;
      ::close(fd);
      return;
    case Lock::Busy: return;  // the waiting helper has the descriptor now
  }
}

EditLock::~EditLock() {
  if (!counted_) return;
  QMutexLocker guard(&registry_mutex());
  auto it = registry().find(Key(key_[0], key_[1], thread_));
  if (it == registry().end() || --it->second.holders > 0) return;
  ::close(it->second.fd);
  registry().erase(it);
}

QString EditLock::busy_text() { return QStringLiteral("файл занят другой программой"); }

}  // namespace talven
