#pragma once
// Whether the persona would now answer a line with a taught phrase, asked
// without a conversation: the twelve passes with every gate open, then the
// tolerant search where talven3.opt lets it. It draws from a generator of its
// own, so no draw of the conversation is taken, and it writes nothing.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "common/dialogue_state.h"
#include "common/problems.h"
#include "engine/missed_lines.h"
#include "engine/phrase_search.h"
#include "engine/tolerant_base.h"

namespace talven {

class TaughtCheck {
 public:
  // Reads the phrase base, the character file (the threshold), the settings
  // (the name) and the switches once. `cache` keeps the normalised base; null: made here.
  TaughtCheck(const QString& root, Problems* problems, TolerantCache* cache = nullptr);

  // The person says `line` in `mood`.
  bool answers(const QString& line, int mood);

 private:
  PhraseBase base_;
  DialogueState state_;
  std::shared_ptr<const TolerantBase> tolerant_;  // null when the switch is off
};

// The texts of the lines the persona now answers with a taught phrase. Safe to
// run in a thread of its own: it shares nothing and reports nothing; `stop`
// asked between lines ends it early.
QStringList answered_lines(const QString& root, const QList<MissedLine>& lines, const std::function<bool()>& stop = {});

}  // namespace talven
