#include "training/lesson_undo.h"

#include <QCryptographicHash>
#include <QFile>

#include "common/line_file.h"
#include "common/paths.h"

namespace talven {
namespace {

QByteArray hash_of(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

bool read_whole(const QString& path, QByteArray* bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  *bytes = file.readAll();
  return file.error() == QFileDevice::NoError;
}

}  // namespace

void LessonUndo::before_change(const QByteArray& before, Problems* problems) {
  available_ = false;
  QString error;
  kept_ = replace_file(paths::in(root_, paths::kLessonUndo), before, &error);
  if (!kept_) {
    report(problems, unwritable_file_message(paths::kLessonUndo, error));
    return;
  }
  kept_hash_ = hash_of(before);
}

void LessonUndo::after_change(const QByteArray& after, bool replaced) {
  // A failed edit left the base as it was, and the lesson before it is no longer kept.
  available_ = kept_ && replaced;
  if (available_) after_hash_ = hash_of(after);
}

LessonUndo::Result LessonUndo::Undo(Problems* problems) {
  if (!available_) return Result::NothingToUndo;
  const QString base = paths::in(root_, paths::base(0));
  const EditLock lock(base);
  if (!lock.held()) {
    report(problems, unwritable_file_message(paths::base(0), EditLock::busy_text()));
    return Result::Failed;
  }
  QByteArray now;
  if (!read_whole(base, &now) || hash_of(now) != after_hash_) return Result::ChangedSince;
  QByteArray kept;
  if (!read_whole(paths::in(root_, paths::kLessonUndo), &kept) || hash_of(kept) != kept_hash_) {
    report(problems,
           QStringLiteral("Файл %1 изменён или удалён, поэтому урок отменить нельзя.").arg(paths::kLessonUndo));
    return Result::Failed;
  }
  QString error;
  if (!replace_file(base, kept, &error)) {
    report(problems, unwritable_file_message(paths::base(0), error));
    return Result::Failed;
  }
  available_ = false;
  return Result::Undone;
}

}  // namespace talven
