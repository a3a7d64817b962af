#pragma once
// What identifies the content of a file without reading it: device, inode,
// size and modification time. A copy of a file kept in memory is good while
// the file's version stays the same.
#include <QString>
#include <QtGlobal>

namespace talven {

class FileVersion {
 public:
  // A file written this recently may still change within the same clock
  // tick, so its version is not trusted: it matches nothing, not even itself.
  static constexpr qint64 kSettleNs = 2'000'000'000;

  FileVersion() = default;
  static FileVersion of(const QString& path);

  bool known() const { return state_ != State::Unknown; }
  bool exists() const { return state_ == State::Present; }
  // Two versions are the same only when both are known.
  bool operator==(const FileVersion& other) const;
  bool operator!=(const FileVersion& other) const { return !(*this == other); }

 private:
  enum class State { Unknown, Missing, Present };
  State state_ = State::Unknown;
  quint64 device_ = 0;
  quint64 inode_ = 0;
  qint64 size_ = 0;
  qint64 mtime_ns_ = 0;
};

}  // namespace talven
