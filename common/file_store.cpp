/*
 * Reads, replaces and appends to files through raw POSIX calls, turning errno into a text for the
 * person. A replacement runs in fixed phases: lock the directories, inspect the targets, write and
 * flush the work files, then rename them. The single-file overloads go through that same path, as
 * does an append whose file is missing or is a link. An append keeps its own lock while doing so,
 * which works because nested locks on one thread share a descriptor.
 */
#include "common/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "common/edit_lock.h"

namespace talven {
namespace {

std::atomic<qint64> fake_free_space{-1};

// Call it straight after the failing call, since a later system call may overwrite errno.
QString errno_text() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Closes its descriptor on every way out of a function; -1 holds nothing, so a failed open needs
// no special case.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// What stands under a name instead of a file, in words for the person.
QString not_a_file_text(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("это папка, а не файл");
  if (S_ISFIFO(mode)) return QStringLiteral("это именованный канал, а не файл");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("это устройство, а не файл");
  if (S_ISSOCK(mode)) return QStringLiteral("это сокет, а не файл");
  return QStringLiteral("это не обычный файл");
}

QString too_large_text() {
  return QStringLiteral("файл больше %1 МБ, таких файлов у собеседника не бывает").arg(kMaxFileBytes >> 20);
}

QString read_only_text() { return QStringLiteral("файл защищён от записи и оставлен как был"); }

// The permission bits say whether the person let the file be changed; root
// may write anything, and a chmod 444 must still keep the file as it is.
bool may_write(const QByteArray& name, mode_t mode) {
  // The bits alone are not enough either: a 0644 file of another user has a write bit this user
  // cannot use, and access() catches that.
  return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(name.constData(), W_OK) == 0;
}

// With 10 bytes pretended free and 25 to write, the first call writes 10 and the next fails with
// ENOSPC, so callers meet the short write and then the error, as on a real full disk.
ssize_t write_some(int fd, const char* data, size_t size) {
  qint64 free = fake_free_space.load();
  if (free < 0) return ::write(fd, data, size);
  if (free == 0) {
    errno = ENOSPC;
    return -1;
  }
  const ssize_t n = ::write(fd, data, std::min(size, static_cast<size_t>(free)));
  if (n > 0) fake_free_space.fetch_sub(n);
  return n;
}

// A short write is not a failure: the loop goes on from where it stopped. A write of 0 bytes sets
// no errno, so ENOSPC is filled in before the text is made. `error` must not be null.
bool write_all(int fd, QByteArrayView bytes, QString* error) {
  const char* p = bytes.data();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = write_some(fd, p, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      *error = errno_text();
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

// Flushing the directory makes the rename itself last through a crash; flushing the file covers
// only its content.
bool sync_directory_of(const QString& path) {
  const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
  const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  ::fsync(fd);
  ::close(fd);
  return true;
}

// The file a replacement is about to replace.
struct Target {
  // For a link, `exists` and `mode` describe the file it leads to, so a dangling link has a `link`
  // but does not exist.
  bool exists = false;
  mode_t mode = 0;
  QString link;     // the name is a link to this
  QString refusal;  // the name must not be replaced, and why
};

// lstat looks at the name itself, not through a link. When it fails the Target stays empty, and
// the replacement goes on as for a new file.
Target inspect(const QByteArray& name) {
  Target t;
  struct stat st {};
  if (::lstat(name.constData(), &st) != 0) return t;
  if (S_ISLNK(st.st_mode)) {
    // readlink adds no terminator, so only its count bounds the text. The "?" keeps `link`
    // non-empty, which is how replace_files knows there was a link to report.
    QByteArray to(4096, '\0');
    const ssize_t n = ::readlink(name.constData(), to.data(), static_cast<size_t>(to.size()));
    t.link = n > 0 ? QFile::decodeName(to.left(n)) : QStringLiteral("?");
    // The new file is read as the linked one was, and stays writable.
    struct stat named {};
    if (::stat(name.constData(), &named) == 0 && S_ISREG(named.st_mode)) {
      t.exists = true;
      // A linked file of mode 0444 gives 0644 here. The linked file itself is not written, so its
      // write permission is no reason to refuse.
      t.mode = (named.st_mode & 0777) | S_IWUSR;
    }
    return t;
  }
  if (!S_ISREG(st.st_mode)) {
    t.refusal = not_a_file_text(st.st_mode);
    return t;
  }
  t.exists = true;
  t.mode = st.st_mode & 07777;
  if (!may_write(name, st.st_mode)) t.refusal = read_only_text();
  return t;
}

// Writes one work file, new: a stale one (left by a killed writer, or a
// link someone put there) is removed first. The caller holds the lock.
bool write_work_file(const QByteArray& work, const Target& target, QByteArrayView bytes, QString* error) {
  ::unlink(work.constData());
  // O_EXCL makes the open fail if the name has reappeared since the unlink. Mode 0666 less the
  // umask is what a brand-new file keeps.
  const int fd = ::open(work.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error = errno_text();
    return false;
  }
  bool ok = write_all(fd, bytes, error);
  // Done before the fsync, so the mode is set by the time the file is flushed; unlike the mode
  // given to open, fchmod ignores the umask.
  if (ok && target.exists && ::fchmod(fd, target.mode) != 0) {
    *error = errno_text();
    ok = false;
  }
  if (ok && ::fsync(fd) != 0) {
    *error = errno_text();
    ok = false;
  }
  // close can still report a late write error. It is called in any case, but its error counts only
  // when no earlier one has been recorded.
  if (::close(fd) != 0 && ok) {
    *error = errno_text();
    ok = false;
  }
  if (!ok) ::unlink(work.constData());
  return ok;
}

}  // namespace

void fake_free_space_for_tests(qint64 bytes) { fake_free_space.store(bytes < 0 ? -1 : bytes); }

ReadStatus read_file(const QString& path, QByteArray* bytes, QString* why) {
  bytes->clear();
  const auto refuse = [&](const QString& text) {
    if (why) *why = text;
    bytes->clear();
    return ReadStatus::Refused;
  };
  // O_NOCTTY keeps a terminal device under this name from becoming the program's controlling
  // terminal.
  const Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  const int fd = file.fd;
  if (fd < 0) {
    // ENOTDIR means a parent in the path is itself a file, so nothing can exist below it.
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
    return refuse(errno_text());
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) return refuse(errno_text());
  if (!S_ISREG(st.st_mode)) return refuse(not_a_file_text(st.st_mode));
  if (st.st_size > kMaxFileBytes) return refuse(too_large_text());
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The spare byte leaves room for the read that finds the end: a 100-byte file gets 101 bytes,
  // reads 100, then asks for 1 and gets 0, without growing the buffer.
  bytes->resize(static_cast<qsizetype>(st.st_size) + 1);
  qsizetype got = 0;
  for (;;) {
    if (got == bytes->size()) {
      // The file grew while it was read.
      if (got > kMaxFileBytes) return refuse(too_large_text());
      // The cap is one byte over the limit, so a file growing past it fills the buffer and is
      // refused on the next turn.
      bytes->resize(std::min<qsizetype>(got * 2 + 4096, kMaxFileBytes + 1));
    }
    const ssize_t n = ::read(fd, bytes->data() + got, static_cast<size_t>(bytes->size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse(errno_text());
    if (n == 0) break;
    got += n;
  }
  bytes->truncate(got);
  return ReadStatus::Read;
}

// Only the last suffix is replaced: a.b.txt gives a.b.tmp. Files differing only in that suffix
// share a work name, so they must not go into one replace_files call. The work file stays in the
// same directory because rename cannot cross file systems.
QString work_file_for(const QString& path) {
  const QFileInfo info(path);
  const QString dir = info.path();
  QString name = info.completeBaseName() + QStringLiteral(".tmp");
  // talven.tmp is a file of its own; its work file cannot share its name.
  if (name == info.fileName()) name += QStringLiteral(".tmp");
  return dir == QStringLiteral(".") && !path.startsWith(QStringLiteral("./")) ? name : dir + QLatin1Char('/') + name;
}

bool rename_over(const QString& from, const QString& to, QString* error) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
    if (error) *error = errno_text();
    return false;
  }
  sync_directory_of(to);
  return true;
}

WriteResult replace_files(const QList<Replacement>& files) {
  WriteResult result;
  // Released on return, after the clean-up below, so the work names stay this call's own until it
  // is done with them.
  std::vector<std::unique_ptr<EditLock>> locks;
  QSet<QString> directories;
  for (const Replacement& file : files) {
    const QString dir = QFileInfo(file.path).absolutePath();
    if (directories.contains(dir)) continue;
    directories.insert(dir);
    locks.push_back(std::make_unique<EditLock>(file.path));
    // A directory that does not exist also counts as held; creating the work file then fails and
    // gives the error. A busy return leaves work files alone, as they may belong to the lock's
    // holder.
    if (!locks.back()->held()) {
      result.error = EditLock::busy_text();
      result.failed = file.path;
      return result;
    }
  }
  // All targets are inspected before anything is written, so one read-only file stops the whole
  // set.
  std::vector<Target> targets;
  for (const Replacement& file : files) {
    targets.push_back(inspect(QFile::encodeName(file.path)));
    if (!targets.back().refusal.isEmpty()) {
      result.error = targets.back().refusal;
      result.failed = file.path;
      return result;
    }
  }
  qsizetype written = 0;
  for (; written < files.size(); ++written) {
    const Replacement& file = files.at(written);
    if (!write_work_file(QFile::encodeName(work_file_for(file.path)), targets[written], file.bytes, &result.error)) {
      result.failed = file.path;
      break;
    }
  }
  if (written == files.size()) {
    for (qsizetype i = 0; i < files.size(); ++i) {
      const QString& path = files.at(i).path;
      // Files renamed before a failing one stay replaced and their links stay in the result, so
      // callers must look at `links` even when `ok` is false.
      if (!rename_over(work_file_for(path), path, &result.error)) {
        result.failed = path;
        break;
      }
      if (!targets[i].link.isEmpty()) result.links.append({path, targets[i].link});
    }
  }
  result.ok = result.failed.isEmpty();
  if (!result.ok) {
    for (const Replacement& file : files) ::unlink(QFile::encodeName(work_file_for(file.path)).constData());
  }
  return result;
}

WriteResult replace_file(const QString& path, const QByteArray& bytes) { return replace_files({{path, bytes}}); }

bool replace_file(const QString& path, const QByteArray& bytes, QString* error) {
  const WriteResult result = replace_file(path, bytes);
  if (!result.ok && error) *error = result.error;
  return result.ok;
}

WriteResult append_file(const QString& path, const QByteArray& bytes) {
  WriteResult result;
  // Set first so that every early return names the path; only success clears it.
  result.failed = path;
  const EditLock lock(path);
  if (!lock.held()) {
    result.error = EditLock::busy_text();
    return result;
  }
  const QByteArray name = QFile::encodeName(path);
  const int flags = O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  // Read access is needed to look at the last byte. A file that may be written but not read falls
  // back to write-only; its pread then fails and no line end is added.
  Descriptor file{::open(name.constData(), O_RDWR | flags)};
  if (file.fd < 0 && errno == EACCES) file.fd = ::open(name.constData(), O_WRONLY | flags);
  const int fd = file.fd;
  if (fd < 0) {
    if (errno == ENOENT) return replace_file(path, bytes);
    if (errno == ELOOP) {
      // A link: what it named is kept in a file of the log's own.
      QByteArray old;
      if (read_file(path, &old) != ReadStatus::Read) old.clear();
      // "abc" and "abc\r" both become "abc\r\n" before the new bytes.
      if (!old.isEmpty() && !old.endsWith('\n')) old += old.endsWith('\r') ? "\n" : "\r\n";
      return replace_file(path, old + bytes);
    }
    if (errno == ENXIO)
      result.error = not_a_file_text(S_IFIFO);  // a FIFO nobody reads
    else
      result.error = errno == EACCES ? read_only_text() : errno_text();
    return result;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    result.error = errno_text();
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.error = not_a_file_text(st.st_mode);
    return result;
  }
  if (!may_write(name, st.st_mode)) {
    result.error = read_only_text();
    return result;
  }
  // A line cut short before (a crash, a hand edit) is ended first, so the new
  // line starts on its own.
  QByteArray out;
  // An empty file counts as ended, so its first line gets no line end before it.
  char last = '\n';
  if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1) last = '\n';
  if (last == '\r')
    out = "\n";
  else if (last != '\n')
    out = "\r\n";
  out += bytes;
  // The line end and the new bytes go out as one buffer, and st_size was taken under the lock, so
  // cutting back to it removes both.
  bool written = write_all(fd, out, &result.error);
  if (written && ::fsync(fd) != 0) {
    result.error = errno_text();
    written = false;
  }
  if (!written) {
    // Nothing half written stays: the file is cut back to its old end.
    if (::ftruncate(fd, st.st_size) == 0) ::fsync(fd);
    return result;
  }
  result.ok = true;
  result.failed.clear();
  return result;
}

}  // namespace talven
