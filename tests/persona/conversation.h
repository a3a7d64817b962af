#pragma once
// A whole conversation with a persona directory: the mood timer once, the
// opening remark, then one Enter per line, as the main window drives them.
// Each answer is classified from what the turn leaves behind: the dialogue
// log holds the words, and search_state keeps the index of the chosen taught
// reply item (a stock answer leaves 1 when it speaks and 0 when it does not).
#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <random>
#include <vector>

#include "common/clock.h"
#include "common/dialogue_state.h"
#include "common/line_file.h"
#include "common/paths.h"
#include "common/random.h"
#include "emotion/mood_probabilities.h"
#include "engine/answer_trace.h"
#include "engine/context.h"
#include "engine/screen_model.h"
#include "engine/take_turn.h"
#include "engine/timers.h"
#include "engine/transcript.h"
#include "initiative/remarks.h"
#include "support/recording_timers.h"
#include "training/phrase_record.h"

namespace talven::testing {

// The same seed gives the same conversation however many draws a turn takes.
class SeededRandom final : public Random {
 public:
  explicit SeededRandom(quint32 seed) : engine_(seed) {}
  double Rnd() override { return static_cast<double>(engine_()) / 4294967296.0; }
  void reseed_from_clock() override {}  // stays on its seed, or the run would not repeat

 private:
  std::mt19937 engine_;
};

// The reply texts of the training base as the persona says them, and the
// stock prefixes and suffixes that may stand around them.
class TaughtReplies {
 public:
  TaughtReplies(const QString& root, const QString& user_name) {
    for (const QString& line : read_lines(paths::in(root, paths::base(0)))) {
      const auto record = split_record(line);
      if (!record) continue;
      for (const QString& item : record->items()) replies_.insert(NameSubstitution(reply_text(item), user_name));
    }
    prefixes_ = read_lines(paths::in(root, paths::base(4)));
    suffixes_ = read_lines(paths::in(root, paths::base(5)));
  }

  enum class Kind { Other, Bare, Decorated };

  // A taught reply as it is, or with a stock prefix and, after it, maybe a suffix.
  Kind classify(const QString& said) const {
    if (replies_.contains(said)) return Kind::Bare;
    for (const QString& prefix : prefixes_) {
      if (!said.startsWith(prefix + u' ')) continue;
      const QString rest = said.mid(prefix.size() + 1);
      if (replies_.contains(rest)) return Kind::Decorated;
      for (const QString& suffix : suffixes_)
        if (rest.endsWith(u' ' + suffix) && replies_.contains(rest.chopped(suffix.size() + 1))) return Kind::Decorated;
    }
    return Kind::Other;
  }

 private:
  QSet<QString> replies_;
  QStringList prefixes_;
  QStringList suffixes_;
};

struct TurnOutcome {
  QString line;            // what the person typed
  bool answered = false;   // false right after the opening remark: the persona listens
  QString said;            // the persona's words, "" for a face alone
  bool taught = false;     // the answer is a reply item of a taught phrase
  bool topic = false;      // the answer is a reply of a topic the line named
  bool decorated = false;  // a taught reply with a stock prefix (and maybe a suffix)
  int mood = 0;            // the answer's mood; 0 when it ended the conversation
  bool ended = false;
};

struct Conversation {
  QString opening;  // the opening remark, "" when the persona only showed its face
  std::vector<TurnOutcome> turns;
};

inline int face_mood(const QString& picture) {
  // "Person/face<m>c.gif"
  const qsizetype at = picture.indexOf(QStringLiteral("face"));
  return at >= 0 && at + 4 < picture.size() ? picture.at(at + 4).digitValue() : 0;
}

// The conversation stops where the persona ends it (the entry box is disabled).
inline Conversation RunConversation(const QString& root, const QStringList& lines, Random& random, const QDateTime& at,
                                    const QString& user_name) {
  DialogueState state;
  ScreenModel screen;
  RecordingTimers timers;
  AnswerTrace trace;
  Context ctx{state, screen, timers, random, root, nullptr, &trace};
  const FixedClock clock(at);
  const TaughtReplies taught(root, user_name);
  const QString log = paths::in(root, paths::kDialogueLog);
  QFile::remove(log);

  RunMoodTimer(state, root, clock, random, nullptr);
  timers.enable(TimerId::Timer3);
  OpeningRemark(ctx);
  Conversation talk;
  QStringList logged = read_lines(log);
  if (!logged.isEmpty()) talk.opening = logged.last().mid(kPersonaPrefix.size());

  for (const QString& line : lines) {
    TurnOutcome turn;
    turn.line = line;
    screen.image10_picture.clear();
    state.search_state = 0;
    screen.text1 = line;
    OnEntryKey(ctx, kEnterKey);

    const QStringList now = read_lines(log);
    const QStringList fresh = now.mid(logged.size());
    logged = now;
    turn.ended = !screen.text1_enabled;
    turn.answered = turn.ended || !screen.image10_picture.isEmpty();
    turn.mood = turn.ended ? 0 : face_mood(screen.image10_picture);
    for (const QString& entry : fresh) {
      if (entry.startsWith(kPersonPrefix)) continue;
      if (entry.startsWith(kPersonaPrefix))
        turn.said = entry.mid(kPersonaPrefix.size());
      else if (entry.endsWith(QStringLiteral(" end")))  // a farewell in words
        turn.said = entry.chopped(4);
    }
    if (turn.said == QStringLiteral("end")) turn.said.clear();  // the farewell without words
    // A topic's reply is no taught one, though it too leaves the item's index.
    turn.topic = turn.answered && trace.found_by == FoundBy::Topic;
    if (turn.answered && turn.said.isEmpty()) turn.taught = !turn.topic && state.search_state >= 1;
    if (turn.answered && !turn.said.isEmpty()) {
      const TaughtReplies::Kind kind = taught.classify(turn.said);
      turn.taught = kind != TaughtReplies::Kind::Other;
      turn.decorated = kind == TaughtReplies::Kind::Decorated;
    }
    talk.turns.push_back(turn);
    if (turn.ended) break;
  }
  return talk;
}

}  // namespace talven::testing
