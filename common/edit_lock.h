#pragma once
// The lock that keeps two programs' edits of one persona directory apart.
// Every writer of a file takes it on the file's directory: a read-modify-write
// (the training base, the history counts, the display mode) for the whole
// edit, a replacement for its work files and renames. Readers that must see
// a pair of files as one version take it shared.
#include <QString>
#include <thread>

namespace talven {

// How long a step waits for a lock another program holds. A write holds it
// for milliseconds and a killed program drops it, so only a stopped one makes
// a step wait this long; the step is then not done and the person is told.
// The wait runs on the window's thread, so it is kept short.
inline constexpr int kLockWaitMs = 2000;
// A reader may read without the lock (a rename never tears a file), so it
// waits less.
inline constexpr int kReadLockWaitMs = 250;

// Locks the directory of `file_path`. Within one thread the lock is shared
// by nested holders: a writer inside an edit does not wait for its own edit.
// Another thread waits as another program would.
// Where locks are not supported it holds nothing and says held().
class EditLock {
 public:
  enum class Mode { Exclusive, Shared };
  explicit EditLock(const QString& file_path, Mode mode = Mode::Exclusive);
  ~EditLock();
  EditLock(const EditLock&) = delete;
  EditLock& operator=(const EditLock&) = delete;

  // False when another program kept the lock past kLockWaitMs: the edit must not go on.
  bool held() const { return held_; }
  static QString busy_text();

 private:
  quint64 key_[2] = {0, 0};
  std::thread::id thread_;
  bool held_ = false;
  bool counted_ = false;
};

}  // namespace talven
