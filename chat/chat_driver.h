#pragma once
// talven-chat's persona: the same context, calls and timers as form1 drives
// (DialogueShell at start-up and every minute, OnEntryKey with the line in the
// entry box, OpeningRemark, IdleRemark), with what each event showed read
// back as one Reaction for the terminal.
//   The words come from the dialogue log, which holds exactly what was said;
//   the face and the end of the talk from the screen model; how the answer was
//   found from the record the turn made (AnswerTrace).
#include <QString>
#include <optional>

#include "chat/reaction.h"
#include "common/clock.h"
#include "common/dialogue_state.h"
#include "common/problems.h"
#include "common/random.h"
#include "engine/answer_trace.h"
#include "engine/context.h"
#include "engine/persona_bases.h"
#include "engine/screen_model.h"
#include "engine/timers.h"
#include "engine/tolerant_base.h"
#include "shell/dialogue_shell.h"

namespace talven {

// Reads what was appended to the dialogue log since the last look.
class LogTail {
 public:
  explicit LogTail(QString path) : path_(std::move(path)) {}
  // The log starts afresh (the start-up step has emptied it).
  void restart() { offset_ = 0; }
  QStringList fresh();

 private:
  QString path_;
  qint64 offset_ = 0;
};

class ChatDriver {
 public:
  ChatDriver(const QString& root, Random& random, const Clock& clock, Timers& timers, Problems* problems);

  // The window's first millisecond: Timer4 (start-up) and Timer1 (moods).
  void start();
  // A timer's tick, as form1 handles it; a remark gives what it showed.
  std::optional<Reaction> tick(TimerId id);
  // A key typed into the line, Enter aside: it postpones the silence.
  void key(int code);
  // Enter with `line` in the entry box; a line the persona cannot take is
  // refused and nothing happens.
  Reaction enter(const QString& line);

  bool ended() const { return !screen_.text1_enabled; }
  // Whether reactions say how their answer was found.
  void set_accounts(bool on) { accounts_ = on; }
  // How the last event found what it said, as the turn or the remark recorded it.
  const AnswerTrace& trace() const { return trace_; }
  const DialogueState& state() const { return state_; }
  const ScreenModel& screen() const { return screen_; }
  const QString& root() const { return root_; }

 private:
  void before_event();
  Reaction after_event(ReactionKind kind);
  std::optional<Reaction> remark(ReactionKind kind);

  const QString root_;
  const Clock& clock_;
  DialogueState state_;
  ScreenModel screen_;
  AnswerTrace trace_;
  PersonaBases bases_;  // kept between turns, as form1 keeps them
  Context ctx_;
  DialogueShell shell_;
  LogTail log_;
  bool accounts_ = true;
  bool ended_before_ = false;
};

}  // namespace talven
