#pragma once
// Reading and writing whole files where a person's directory may hold
// anything under a file's name: a FIFO, a device, a link, a read-only file,
// a directory, a disk with no space left. Readers and writers of the
// formats sit on top of these; none of them blocks, follows a link into a
// work file, or leaves a file torn.
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace talven {

// No persona file comes near this; a larger one is refused unread.
inline constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;

enum class ReadStatus { Read, Missing, Refused };

// Reads a whole regular file; a link is followed. Opened without blocking
// and checked on the descriptor, so a FIFO or a device is refused at once,
// as are directories and files beyond kMaxFileBytes. `why` says why in words
// for the person.
ReadStatus read_file(const QString& path, QByteArray* bytes, QString* why = nullptr);

struct WriteResult {
  bool ok = false;
  QString error;   // why it failed, for the person
  QString failed;  // the path that failed
  // Names that were links: each is now a file of its own with the new
  // content, and the file it named is left as it was. (path, link target)
  QList<std::pair<QString, QString>> links;
};

struct Replacement {
  QString path;
  QByteArray bytes;
};

// Replaces files through their work files (base0.tv3 -> base0.tmp), under
// the directory lock of the first: every work file is created new (a stale
// one is removed first, a link is never followed), written and flushed to
// disk, and only then are they all renamed over their files, so a crash
// leaves each old or new file whole, and a reader that takes the lock shared
// sees them all old or all new. A replaced file keeps its mode; a file
// without write permission, and a name that is not a regular file, are not
// replaced.
WriteResult replace_files(const QList<Replacement>& files);
WriteResult replace_file(const QString& path, const QByteArray& bytes);
bool replace_file(const QString& path, const QByteArray& bytes, QString* error);

// Appends to a regular file, creating it through a work file when missing.
// A short write (a full disk) is cut off again, so the file stays as it was;
// a file that does not end with a line end gets one before the new bytes.
// A link is replaced by a file holding what it named and the new bytes.
WriteResult append_file(const QString& path, const QByteArray& bytes);

QString work_file_for(const QString& path);

// Renames `from` over `to` in one step, replacing it; flushes the directory.
bool rename_over(const QString& from, const QString& to, QString* error = nullptr);

// For tests only: writes behave as on a disk with `bytes` free: a write
// that does not fit writes what fits and fails as on a full disk. A negative
// value gives the real disk back.
void fake_free_space_for_tests(qint64 bytes);

}  // namespace talven
