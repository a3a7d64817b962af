#include "common/edit_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <cerrno>
#include <chrono>
#include <thread>

namespace talven {
namespace {

enum class Lock { Held, Busy, Unsupported };

// Polls for the lock: a blocking flock could not be given up after the
// bound. The pauses grow, so a long wait costs few wake-ups.
Lock lock_within_bound(int fd, int operation) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (::flock(fd, operation | LOCK_NB) == 0) return Lock::Held;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return Lock::Unsupported;
    if (std::chrono::steady_clock::now() >= deadline) return Lock::Busy;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(25));
  }
}

// The locks this program holds, by directory. flock locks belong to an open
// descriptor, so a second descriptor of one directory would wait for the
// first: nested holders share one instead.
struct Held {
  int fd = -1;
  bool exclusive = false;
  int holders = 0;
};

QMutex& registry_mutex() {
  static QMutex mutex;
  return mutex;
}

QHash<QPair<quint64, quint64>, Held>& registry() {
  static QHash<QPair<quint64, quint64>, Held> held;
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
  const QPair<quint64, quint64> key(key_[0], key_[1]);
  const bool exclusive = mode == Mode::Exclusive;
  QMutexLocker guard(&registry_mutex());
  auto it = registry().find(key);
  if (it != registry().end()) {
    ::close(fd);
    // A reader inside this program's own edit needs nothing more; a writer
    // inside a read turns the shared lock into an exclusive one.
    if (exclusive && !it->exclusive) {
      if (lock_within_bound(it->fd, LOCK_EX) == Lock::Busy) return;
      it->exclusive = true;
    }
    ++it->holders;
    held_ = counted_ = true;
    return;
  }
  switch (lock_within_bound(fd, exclusive ? LOCK_EX : LOCK_SH)) {
    case Lock::Held:
      registry().insert(key, Held{fd, exclusive, 1});
      held_ = counted_ = true;
      return;
    case Lock::Unsupported: held_ = true; break;
    case Lock::Busy: break;
  }
  ::close(fd);
}

EditLock::~EditLock() {
  if (!counted_) return;
  QMutexLocker guard(&registry_mutex());
  auto it = registry().find(QPair<quint64, quint64>(key_[0], key_[1]));
  if (it == registry().end() || --it->holders > 0) return;
  ::close(it->fd);
  registry().erase(it);
}

QString EditLock::busy_text() { return QStringLiteral("файл занят другой программой"); }

}  // namespace talven
