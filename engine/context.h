#pragma once
// What a handler of the main window works on: the dialogue state, the screen
// model, the timers, the generator and the persona directory. Files are the
// only thing that crosses events; what is kept besides (the phrase base and
// the self-use base in memory) is keyed on the version of its file.
#include <QString>

#include "common/dialogue_state.h"
#include "common/problems.h"
#include "common/random.h"
#include "engine/screen_model.h"
#include "engine/timers.h"

namespace talven {

struct AnswerTrace;
class Clock;
class PersonaBases;

struct Context {
  DialogueState& state;
  ScreenModel& screen;
  Timers& timers;
  Random& random;
  QString root;  // the persona directory
  Problems* problems = nullptr;
  // Where the turn and the remarks say how they found their words; null: nowhere.
  AnswerTrace* trace = nullptr;
  // The bases kept between events; null: each turn and remark reads them.
  PersonaBases* bases = nullptr;
  // The time a turn notes a line it had no taught reply for (Person/missed.tv3),
  // from the trace; null, or no trace: it notes nothing.
  const Clock* clock = nullptr;
  // The record of the persona's last line, which a remark that shows nothing
  // leaves as it was; null: none is kept.
  AnswerTrace* last_line = nullptr;
};

// text_only and user_name afresh from the settings file, as every handler
// that shows or says something starts.
void refresh_settings(Context& ctx);

}  // namespace talven
