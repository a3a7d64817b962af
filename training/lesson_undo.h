#pragma once
// The last lesson of this run of the program, to take back. Before the
// training window changes Person/base0.tv3, the base as it was goes to
// Person/undo0.tv3 (replaced whole, under the base's edit lock); the base as
// the change left it is remembered here. Only while the base is still what
// that change left can the lesson be undone, so an edit made since, by school
// or by hand, is never lost to an undo.
#include <QByteArray>
#include <QString>

#include "common/problems.h"

namespace talven {

class LessonUndo {
 public:
  explicit LessonUndo(QString root) : root_(std::move(root)) {}

  // An edit of the base, under its edit lock, before it replaces the file:
  // keeps `before`. When it cannot be kept (said), the edit goes on and that
  // lesson cannot be undone.
  void before_change(const QByteArray& before, Problems* problems);
  // The edit replaced the base with `after`, or failed and left it as it was.
  void after_change(const QByteArray& after, bool replaced);

  bool available() const { return available_; }

  enum class Result { Undone, NothingToUndo, ChangedSince, Failed };
  // Puts the kept base back, byte for byte. Failed is said.
  Result Undo(Problems* problems);

 private:
  QString root_;
  bool available_ = false;
  bool kept_ = false;
  QByteArray kept_hash_;   // of Person/undo0.tv3 as written
  QByteArray after_hash_;  // of the base as the last change left it
};

}  // namespace talven
