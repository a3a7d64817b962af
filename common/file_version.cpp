#include "common/file_version.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <ctime>

namespace talven {
namespace {

qint64 to_ns(const timespec& t) { return qint64{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

}  // namespace

FileVersion FileVersion::of(const QString& path) {
  FileVersion v;
  if (path.isEmpty()) return v;
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
    // Only a file that is surely not there is a version; any other error is unknown.
    if (errno == ENOENT || errno == ENOTDIR) v.state_ = State::Missing;
    return v;
  }
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const qint64 mtime = to_ns(st.st_mtim);
  // A time in the future is as untrustworthy as one just past.
  if (to_ns(now) - mtime < kSettleNs) return v;
  v.state_ = State::Present;
  v.device_ = st.st_dev;
  v.inode_ = st.st_ino;
  v.size_ = st.st_size;
  v.mtime_ns_ = mtime;
  return v;
}

bool FileVersion::operator==(const FileVersion& other) const {
  if (!known() || !other.known() || state_ != other.state_) return false;
  return device_ == other.device_ && inode_ == other.inode_ && size_ == other.size_ && mtime_ns_ == other.mtime_ns_;
}

}  // namespace talven
