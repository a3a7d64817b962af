#pragma once
// A persona text file held in memory as it was read: its Windows-1251 bytes,
// one byte a character, and where each of its lines starts, the lines a line
// read gives. A copy of a new version made after the copy before takes from
// it the lines both have alike at the start and at the end. VersionedCopy
// keeps what a reader makes of a file while the file's version (FileVersion)
// stays the same, so asking again reads nothing; a version that cannot be
// told apart is read again, and when its bytes are the same as before what
// was made of them is kept.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "common/edit_lock.h"
#include "common/file_version.h"
#include "common/paths.h"
#include "common/problems.h"

namespace talven {

class TextCopy {
 public:
  TextCopy();  // a missing file: no lines
  // With `drop_control_lines`, a line holding a control character (a sign of
  // binary data) is left out; binary() says whether there was one.
  TextCopy(QByteArray bytes, bool drop_control_lines);
  // The same lines, those that stand alike at the start and at the end of
  // `previous` (another version read the same way) taken from it rather
  // than cut again: a new version of a large file mostly differs in a few
  // lines.
  TextCopy(QByteArray bytes, bool drop_control_lines, const TextCopy& previous);

  qsizetype size() const { return static_cast<qsizetype>(starts_.size()); }
  QByteArrayView bytes(qsizetype i) const { return QByteArrayView(data_).sliced(starts_[i], sizes_[i]); }
  QString line(qsizetype i) const;
  QStringList lines() const;
  bool exists() const { return exists_; }
  bool binary() const { return binary_; }
  // The file's bytes as read, line ends and left-out lines included.
  const QByteArray& data() const { return data_; }
  bool same_content(const TextCopy& other) const;

  // The lines taken from `previous`, when this copy was made after it: its
  // first `front` lines are the first `front` of `previous`, its last `back`
  // the last `back` there, byte for byte.
  struct Kept {
    qsizetype front = 0, back = 0;
  };
  std::optional<Kept> kept_from(const TextCopy& previous) const;

 private:
  void cut(qsizetype from, qsizetype to, std::vector<quint32>& starts, std::vector<quint32>& sizes,
           bool& control) const;

  QByteArray data_;
  std::vector<quint32> starts_;
  std::vector<quint32> sizes_;
  bool exists_ = false;
  bool binary_ = false;
  bool drop_ = false;
  // Which copy this is, and which it was made after (0 for none): an
  // address could be a later copy's.
  quint64 serial_;
  quint64 made_after_ = 0;
  Kept kept_;
  bool same_as_before_ = false;
};

// The persona's text file `file` under `root` as read_text_lines reads it:
// the derived bases under the directory lock held shared, and a missing,
// refused or binary file reported naming it.
// With `previous`, the lines it has alike are taken from it.
std::shared_ptr<const TextCopy> read_text_copy(const QString& root, const QString& file, Problems* problems,
                                               const TextCopy* previous = nullptr);

// Person/base1.tv3 and Person/base3.tv3, which an analysis replaces together.
bool is_derived_base(const QString& file);

template <typename T>
class VersionedCopy {
 public:
  // Given the copy made of the version before, if any, to take over what
  // still holds.
  using Make = std::function<T(std::shared_ptr<const TextCopy>, const T* previous)>;

  // What `make` made of the file's present content. Safe to call from any
  // thread; a call waits for one that is reading.
  T get(const QString& root, const QString& file, Problems* problems, const Make& make) {
    const std::lock_guard<std::mutex> guard(mutex_);
    const QString path = paths::in(root, file);
    FileVersion now;
    std::shared_ptr<const TextCopy> text;
    {
      std::optional<EditLock> lock;
      if (is_derived_base(file)) lock.emplace(path, EditLock::Mode::Shared);
      // Taken before the read: a change during the read shows as a new version next time.
      now = FileVersion::of(path);
      if (value_ && path == path_ && now == version_) return *value_;
      text = read_text_copy(root, file, problems, text_ && path == path_ ? text_.get() : nullptr);
    }
    if (!value_ || path != path_ || !text->same_content(*text_)) {
      std::optional<T> old = std::move(value_);
      value_ = make(text, old && path == path_ ? &*old : nullptr);
      // The copy it replaces goes on a thread of its own: letting go of a
      // large base and its indexes takes a while.
      std::thread([old = std::move(old)]() mutable { old.reset(); }).detach();
      text_ = std::move(text);
      ++makes_;
    }
    path_ = path;
    version_ = now;
    return *value_;
  }

  // The copy kept is what the file holds now: get() would read nothing.
  bool current(const QString& root, const QString& file) const {
    const std::lock_guard<std::mutex> guard(mutex_);
    const QString path = paths::in(root, file);
    return value_ && path == path_ && FileVersion::of(path) == version_;
  }

  // How often a copy was made anew (not kept for the same bytes).
  int makes() const {
    const std::lock_guard<std::mutex> guard(mutex_);
    return makes_;
  }

 private:
  mutable std::mutex mutex_;
  QString path_;
  FileVersion version_;
  std::shared_ptr<const TextCopy> text_;
  std::optional<T> value_;
  int makes_ = 0;
};

}  // namespace talven
