#pragma once
// The window "Чему научить TALVEN?" apart from its widgets: the lines the
// persona had no taught reply for (Person/missed.tv3), most frequent first;
// teaching one, forgetting one, and taking back the last lesson of this run
// of the program. The window hands each event in and shows lines() and the
// texts it gets back.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/handover_file.h"
#include "common/problems.h"
#include "engine/missed_lines.h"
#include "training/lesson_undo.h"

namespace talven {

class MissedList {
 public:
  // Messages about the files go to `problems` (the main window's).
  MissedList(QString root, LessonUndo& lessons, Problems* problems)
      : root_(std::move(root)), lessons_(lessons), problems_(problems) {}

  const QList<MissedLine>& lines() const { return lines_; }
  // The file as it is now.
  void Reload();
  // Takes off the list the lines a taught phrase answers now.
  void LeaveAnswered(const QStringList& texts);
  // "Забыть": what to tell the person, "" when it is done.
  QString Forget(int row);
  // What the training window is to open with: the line as a phrase of the
  // person's mood, as a clicked transcript line is handed over.
  std::optional<Handover> Lesson(int row) const;

  bool can_undo() const { return lessons_.available(); }
  // The training base as it was before the last lesson, then the analysis;
  // what to tell the person.
  QString UndoLastLesson();

 private:
  const MissedLine* line(int row) const;

  const QString root_;
  LessonUndo& lessons_;
  Problems* problems_;
  QList<MissedLine> lines_;
};

}  // namespace talven
