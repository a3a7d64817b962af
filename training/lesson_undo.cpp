/*
 * Keeps one earlier state of the training base in a file and puts it back on request. An edit
 * calls before_change, then after_change; Undo compares both files with SHA-256 hashes held in
 * memory, so a lesson can be undone only while this object lives.
 */
#include "training/lesson_undo.h"

#include <QCryptographicHash>

#include "common/file_store.h"
#include "common/line_file.h"
#include "common/paths.h"

namespace talven {
namespace {

QByteArray hash_of(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

bool read_whole(const QString& path, QByteArray* bytes) { return read_file(path, bytes) == ReadStatus::Read; }

}  // namespace

void LessonUndo::before_change(const QByteArray& before, Problems* problems) {
  // Down until after_change confirms the edit, since the write below replaces the copy the
  // previous lesson would need.
  available_ = false;
  // Part of the lesson the person gives: said every time.
  kept_ = report_write(replace_file(paths::in(root_, paths::kLessonUndo), before), root_, problems, Said::EveryTime);
  if (kept_) kept_hash_ = hash_of(before);
}

void LessonUndo::after_change(const QByteArray& after, bool replaced) {
  // A failed edit left the base as it was, and the lesson before it is no longer kept.
  available_ = kept_ && replaced;
  if (available_) after_hash_ = hash_of(after);
}

LessonUndo::Result LessonUndo::Undo(Problems* problems) {
  if (!available_) return Result::NothingToUndo;
  const QString base = paths::in(root_, paths::base(0));
  // Held from the hash check to the write, so no other holder of this lock can edit the base in
  // between.
  const EditLock lock(base);
  if (!lock.held()) {
    report(problems, unwritable_file_message(paths::base(0), EditLock::busy_text()), Said::EveryTime);
    return Result::Failed;
  }
  QByteArray now;
  // A base that cannot be read also counts as changed. available_ stays set, so a later call can
  // succeed once the base has the remembered bytes again.
  if (!read_whole(base, &now) || hash_of(now) != after_hash_) return Result::ChangedSince;
  QByteArray kept;
  if (!read_whole(paths::in(root_, paths::kLessonUndo), &kept) || hash_of(kept) != kept_hash_) {
    report(problems,
           QStringLiteral("Файл %1 изменён или удалён, поэтому урок отменить нельзя.").arg(paths::kLessonUndo),
           Said::EveryTime);
    return Result::Failed;
  }
  if (!report_write(replace_file(base, kept), root_, problems, Said::EveryTime)) return Result::Failed;
  available_ = false;
  return Result::Undone;
}

}  // namespace talven
