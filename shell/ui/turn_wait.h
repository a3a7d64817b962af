#pragma once
// The turn that waits for a changed phrase base: when Person/base1.tv3 is
// large and not in memory as its file holds it now, it is read and indexed
// in the background while form1 keeps painting and takes no input; the turn
// runs when that is done, then the timer ticks that came meanwhile, each if
// its timer was left alone, and the keys typed meanwhile. Events keep their
// order and every draw is the one the turn would have made at once.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "common/background_job.h"
#include "common/problems.h"
#include "common/ui/busy_window.h"
#include "engine/persona_bases.h"
#include "shell/qt_timers.h"

class QWidget;

namespace talven {

class TurnWait final : public QObject {
  Q_OBJECT

 public:
  TurnWait(QWidget* window, PersonaBases& bases, QString root, Problems& problems, QtTimers& timers);

  // Runs `turn` now, or once the phrase base is read.
  void then(std::function<void()> turn);
  bool waiting() const { return job_.running(); }
  // A tick that came while waiting: held back, and true.
  bool hold(TimerId id);
  // Runs a held tick.
  void set_tick(std::function<void(TimerId)> tick) { tick_ = std::move(tick); }

  // A phrase base of kLargeBaseBytes or more is read in the background; for tests.
  void set_background_from(qint64 bytes) { background_from_ = bytes; }

 private:
  bool ready() const;

  PersonaBases& bases_;
  const QString root_;
  Problems& problems_;
  QtTimers& timers_;
  BusyWindow busy_;
  BackgroundJob job_;
  qint64 background_from_ = kLargeBaseBytes;
  QList<std::pair<TimerId, int>> held_;
  std::function<void(TimerId)> tick_;
};

}  // namespace talven
