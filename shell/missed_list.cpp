/*
 * Keeps lines_ as a copy of the missed-lines file and answers the window's events by row. Changes
 * go to the file first and Reload() then reads it back, so row numbers and MissedLine pointers
 * taken earlier no longer hold.
 */
#include "shell/missed_list.h"

#include "common/mood.h"
#include "training/vocabulary_analysis.h"

namespace talven {

void MissedList::Reload() { lines_ = read_missed_lines(root_, problems_); }

const MissedLine* MissedList::line(int row) const {
  // Null for a row outside the list, such as -1 for no selection; callers test for it.
  return row >= 0 && row < lines_.size() ? &lines_.at(row) : nullptr;
}

void MissedList::LeaveAnswered(const QStringList& texts) {
  if (texts.isEmpty()) return;
  forget_missed(root_, texts, problems_, Said::Summed);
  Reload();
}

QString MissedList::Forget(int row) {
  const MissedLine* m = line(row);
  if (!m) return {};
  // A Problems of its own, so the reason of a failure goes into the returned text and not to the
  // main window's messages.
  Problems failure;
  const bool ok = forget_missed(root_, {m->text}, &failure, Said::EveryTime);
  Reload();
  return ok ? QString() : QStringLiteral("Фраза не забыта. ") + failure.take_new().join(u' ');
}

std::optional<Handover> MissedList::Lesson(int row) const {
  const MissedLine* m = line(row);
  if (!m) return std::nullopt;
  return Handover{QStringLiteral("10") + mood_code(m->mood), m->text};
}

QString MissedList::UndoLastLesson() {
  Problems failure;
  QString said;
  // Only Undone goes on to the analysis; the other results return their message and leave the list
  // as it is.
  switch (lessons_.Undo(&failure)) {
    case LessonUndo::Result::NothingToUndo:
      return QStringLiteral("Отменять нечего: с начала этого разговора TALVEN ничему не учился.");
    case LessonUndo::Result::ChangedSince:
      return QStringLiteral(
          "Урок не отменён: обучающую базу с тех пор изменили (в программе school или вручную), "
          "и отмена стёрла бы эти изменения.");
    case LessonUndo::Result::Failed: return QStringLiteral("Урок не отменён. ") + failure.take_new().join(u' ');
    case LessonUndo::Result::Undone: break;
  }
  // What the base holds now works in the next turn, as after any lesson.
  if (!AnalyseVocabulary(root_, {}, &failure).ok)
    return QStringLiteral("Урок отменён, но анализ словарного запаса не удался. ") + failure.take_new().join(u' ');
  Reload();
  return QStringLiteral("Последний урок отменён: обучающая база снова такая, как была до него.");
}

}  // namespace talven
