/*
 * Runs a turn at once when the phrase base is small or current, and otherwise prepares the base in
 * a background job first. Timer ticks held meanwhile are replayed after the turn, before busy_
 * ends.
 */
#include "shell/ui/turn_wait.h"

#include <QFileInfo>
#include <QWidget>
#include <memory>

#include "common/paths.h"

namespace talven {

TurnWait::TurnWait(QWidget* window, PersonaBases& bases, QString root, Problems& problems, QtTimers& timers)
    : QObject(window), bases_(bases), root_(std::move(root)), problems_(problems), timers_(timers), busy_(window) {}

// A missing file has size 0 and so counts as small; the size is asked first, which spares small
// bases the second check.
bool TurnWait::ready() const {
  return QFileInfo(paths::in(root_, paths::base(1))).size() < background_from_ || bases_.phrases_current(root_);
}

void TurnWait::then(std::function<void()> turn) {
  if (waiting()) return;
  if (ready()) {
    turn();
    return;
  }
  busy_.begin();
  // The window's messages are not for another thread: the read keeps its
  // own and hands them over.
  auto said = std::make_shared<QStringList>();
  job_.start(
      [this, said] {
        Problems own;
        bases_.prepare_phrases(root_, &own);
        *said = own.take_new();
      },
      [this, said, turn = std::move(turn)] {
        for (const QString& message : *said) problems_.report(message);
        turn();
        const QList<std::pair<TimerId, int>> held = std::move(held_);
        held_.clear();
        QList<TimerId> done;
        for (const auto& [id, changes] : held) {
          // A timer held three times ticks at most once, and not at all if it was stopped or its
          // change count has moved since.
          if (done.contains(id) || !timers_.enabled(id) || timers_.changes(id) != changes) continue;
          done.append(id);
          if (tick_) tick_(id);
        }
        busy_.end();
      });
}

bool TurnWait::hold(TimerId id) {
  if (!waiting()) return false;
  held_.append({id, timers_.changes(id)});
  return true;
}

}  // namespace talven
