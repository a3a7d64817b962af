#include "common/line_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "common/arithmetic.h"
#include "common/cp1251.h"
#include "common/paths.h"
#include "common/text.h"

namespace talven {
namespace {

bool is_blank(QChar c) { return c == u' ' || c == u'\t'; }
bool is_line_break(QChar c) { return c == u'\r' || c == u'\n'; }

QString errno_text() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool sync_directory_of(const QString& path) {
  const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
  const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  ::fsync(fd);
  ::close(fd);
  return true;
}

bool write_with_flags(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode, bool sync,
                      QString* error) {
  QFile file(path);
  if (!file.open(mode)) {
    if (error) *error = file.errorString();
    return false;
  }
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    if (error) *error = file.errorString();
    return false;
  }
  if (sync && ::fsync(file.handle()) != 0) {
    if (error) *error = errno_text();
    return false;
  }
  file.close();
  return true;
}

enum class Lock { Held, Busy, Unsupported };

// An exclusive flock on `fd`, waiting up to kLockWaitMs for another holder.
Lock lock_exclusive(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Held;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return Lock::Unsupported;
    if (std::chrono::steady_clock::now() >= deadline) return Lock::Busy;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool same_file(int fd, const QByteArray& path) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// Opens the work file locked. A writer that waited may find the file it
// locked already renamed over the target by the writer before it: the name
// then stands for another file or none, and it opens the name again.
int open_locked_work_file(const QByteArray& work, QString* error) {
  for (;;) {
    const int fd = ::open(work.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (error) *error = errno_text();
      return -1;
    }
    const Lock lock = lock_exclusive(fd);
    if (lock == Lock::Busy) {
      ::close(fd);
      if (error) *error = EditLock::busy_text();
      return -1;
    }
    if (lock == Lock::Unsupported || same_file(fd, work)) return fd;
    ::close(fd);
  }
}

bool write_all(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

}  // namespace

EditLock::EditLock(const QString& file_path) {
  const QByteArray dir = QFile::encodeName(QFileInfo(file_path).absolutePath());
  fd_ = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    held_ = true;  // no directory yet: nothing another program could be editing
    return;
  }
  held_ = lock_exclusive(fd_) != Lock::Busy;
}

EditLock::~EditLock() {
  if (fd_ >= 0) ::close(fd_);
}

QString EditLock::busy_text() { return QStringLiteral("файл занят другой программой"); }

bool has_control_bytes(QByteArrayView bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 && b != '\t' && b != '\r' && b != '\n') return true;
  }
  return false;
}

QString binary_file_what() { return QStringLiteral("в нём двоичные данные, а не текст"); }

LineReader LineReader::open(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return LineReader();
  const QByteArray bytes = file.readAll();
  LineReader reader(decode_cp1251(bytes));
  reader.binary_ = has_control_bytes(bytes);
  return reader;
}

bool LineReader::at_line_end() const { return at_end() || is_line_break(text_.at(pos_)); }

void LineReader::consume_line_end() {
  if (at_end()) return;
  if (text_.at(pos_) == u'\r') {
    ++pos_;
    if (!at_end() && text_.at(pos_) == u'\n') ++pos_;
  } else if (text_.at(pos_) == u'\n') {
    ++pos_;
  }
}

QString LineReader::read_line() {
  const qsizetype start = pos_;
  while (!at_line_end()) ++pos_;
  QString line = text_.mid(start, pos_ - start);
  consume_line_end();
  return line;
}

QString LineReader::read_text_item() {
  while (!at_end() && is_blank(text_.at(pos_))) ++pos_;
  if (at_line_end()) {
    consume_line_end();
    return {};
  }
  if (text_.at(pos_) == u'"') {
    const qsizetype start = ++pos_;
    while (!at_line_end() && text_.at(pos_) != u'"') ++pos_;
    QString item = text_.mid(start, pos_ - start);
    while (!at_line_end() && text_.at(pos_) != u',') ++pos_;
    if (!at_end() && text_.at(pos_) == u',')
      ++pos_;
    else
      consume_line_end();
    return item;
  }
  const qsizetype start = pos_;
  while (!at_line_end() && text_.at(pos_) != u',') ++pos_;
  QString item = text_.mid(start, pos_ - start);
  if (!at_end() && text_.at(pos_) == u',')
    ++pos_;
  else
    consume_line_end();
  return item;
}

qint32 LineReader::read_number_item(bool* ok) {
  if (ok) *ok = false;
  if (at_end()) return 0;
  const QString item = read_text_item().trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < item.size() && (item.at(i) == u'-' || item.at(i) == u'+')) negative = item.at(i++) == u'-';
  const qsizetype digits_start = i;
  qint64 value = 0;
  while (i < item.size() && item.at(i) >= u'0' && item.at(i) <= u'9') {
    if (value < 10000000000LL) value = value * 10 + (item.at(i).unicode() - u'0');
    ++i;
  }
  if (i == digits_start || i != item.size()) return 0;
  if (negative) value = -value;
  if (ok) *ok = true;
  return clamp_to_int32(static_cast<double>(value));
}

QStringList LineReader::read_all_lines() {
  QStringList lines;
  while (!at_end()) lines.append(read_line());
  return lines;
}

QStringList read_lines(const QString& path, bool* exists) {
  LineReader reader = LineReader::open(path);
  if (exists) *exists = reader.exists();
  return reader.read_all_lines();
}

QStringList read_text_lines(const QString& root, const QString& file, Problems* problems) {
  LineReader reader = LineReader::open(paths::in(root, file));
  if (!reader.exists()) report(problems, missing_file_message(file));
  QStringList lines = reader.read_all_lines();
  if (reader.binary()) {
    report(problems, damaged_file_message(file, binary_file_what()));
    lines.removeIf([](const QString& line) {
      for (const QChar c : line)
        if (c.unicode() < 32 && c != u'\t') return true;
      return false;
    });
  }
  return lines;
}

void LineWriter::text(const QString& item) {
  bool lost = false;
  bytes_.append(encode_cp1251(line_breaks_to_blanks(item), &lost));
  bytes_.append("\r\n");
  lossy_ = lossy_ || lost;
}

QString number_item_text(qint32 value) {
  const qint64 v = value;
  return (v < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(v < 0 ? -v : v) + QLatin1Char(' ');
}

void LineWriter::number(qint32 value) { text(number_item_text(value)); }

bool write_file(const QString& path, const QByteArray& bytes, QString* error) {
  return write_with_flags(path, bytes, QIODevice::WriteOnly | QIODevice::Truncate, false, error);
}

bool append_file(const QString& path, const QByteArray& bytes, QString* error) {
  return write_with_flags(path, bytes, QIODevice::WriteOnly | QIODevice::Append, false, error);
}

QString work_file_for(const QString& path) {
  const QFileInfo info(path);
  const QString dir = info.path();
  const QString name = info.completeBaseName() + QStringLiteral(".tmp");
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

bool replace_file(const QString& path, const QByteArray& bytes, QString* error) {
  const QString work = work_file_for(path);
  const QByteArray work_name = QFile::encodeName(work);
  const int fd = open_locked_work_file(work_name, error);
  if (fd < 0) return false;
  // The lock is held until the descriptor closes, after the rename.
  bool ok = ::ftruncate(fd, 0) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
  if (!ok && error) *error = errno_text();
  if (ok) ok = rename_over(work, path, error);
  if (!ok) ::unlink(work_name.constData());
  ::close(fd);
  return ok;
}

}  // namespace talven
