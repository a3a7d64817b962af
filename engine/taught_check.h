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
  // What the check takes from the files: the phrase base, the threshold of
  // the character file, the person's name, the switch. Read on the caller's
  // thread, as the reads of the derived bases take the directory's lock.
  struct Basis {
    PhraseBase phrase_base;
    qint32 match_threshold = 0;
    QString user_name;
    bool understand_typos = true;
  };
  static Basis read(const QString& root, Problems* problems);

  // Touches no file, so it may be made and asked on a thread of its own.
  explicit TaughtCheck(const Basis& basis);

  // The person says `line` in `mood`.
  bool answers(const QString& line, int mood);

 private:
  PhraseBase base_;
  DialogueState state_;
  bool tolerant_ = false;  // the switch
};

// The texts of the lines the persona now answers with a taught phrase;
// `stop`, asked between lines, ends it early.
QStringList answered_lines(const TaughtCheck::Basis& basis, const QList<MissedLine>& lines,
                           const std::function<bool()>& stop = {});

}  // namespace talven
