#include "chat/chat_driver.h"

#include <QFile>

#include "chat/answer_account.h"
#include "chat/chat_input.h"
#include "common/cp1251.h"
#include "common/file_store.h"
#include "common/mood.h"
#include "common/paths.h"
#include "engine/take_turn.h"
#include "engine/transcript.h"
#include "initiative/remarks.h"

namespace talven {
namespace {

// A value the turn never leaves in search_state: still there afterwards, the
// turn gave no answer at all (the line right after the opening remark).
constexpr qint32 kNoAnswerYet = -1;

// The mood of "Person/face<m>c.gif", 0 for any other picture.
int persona_face_mood(const QString& picture) {
  for (int m = 1; m <= kMoodCount; ++m)
    if (picture == paths::persona_face(m)) return m;
  return 0;
}

// The words of a logged line of the persona. A farewell is logged with "end"
// after it: a taught one as "<words> end", one in silence as "TALVEN:  <words>end".
QString persona_words(const QString& line, bool farewell) {
  const bool prefixed = line.startsWith(kPersonaPrefix);
  QString words = prefixed ? line.mid(kPersonaPrefix.size()) : line;
  const QString end = prefixed ? QStringLiteral("end") : QStringLiteral(" end");
  if (farewell && words.endsWith(end)) words.chop(end.size());
  return words;
}

}  // namespace

QStringList LogTail::fresh() {
  // Read as every persona file is: a FIFO under the log's name must not block.
  QByteArray bytes;
  if (read_file(path_, &bytes) != ReadStatus::Read) return {};
  if (bytes.size() < offset_) offset_ = 0;  // emptied meanwhile
  bytes.remove(0, offset_);
  const qsizetype end = bytes.lastIndexOf("\r\n");
  if (end < 0) return {};
  bytes.truncate(end + 2);
  offset_ += bytes.size();
  QStringList lines = decode_cp1251(bytes).split(QStringLiteral("\r\n"));
  lines.removeLast();
  return lines;
}

ChatDriver::ChatDriver(const QString& root, Random& random, const Clock& clock, Timers& timers, Problems* problems)
    : root_(root),
      clock_(clock),
      ctx_{state_, screen_, timers, random, root, problems, &trace_, &bases_, &clock},
      shell_(ctx_),
      log_(paths::in(root, paths::kDialogueLog)) {}

void ChatDriver::start() {
  tick(TimerId::Timer4);
  tick(TimerId::Timer1);
}

std::optional<Reaction> ChatDriver::tick(TimerId id) {
  switch (id) {
    case TimerId::Timer4:
      shell_.StartUp();
      log_.restart();
      return std::nullopt;
    case TimerId::Timer1: shell_.MoodTick(clock_); return std::nullopt;
    case TimerId::Timer3: return remark(ReactionKind::Opening);
    case TimerId::Timer5: return remark(ReactionKind::Idle);
    case TimerId::Timer6: shell_.PulseStep(); return std::nullopt;
    case TimerId::Timer2: return std::nullopt;  // the program leaves
  }
  return std::nullopt;
}

std::optional<Reaction> ChatDriver::remark(ReactionKind kind) {
  before_event();
  if (kind == ReactionKind::Opening)
    OpeningRemark(ctx_);
  else
    IdleRemark(ctx_);
  Reaction reaction = after_event(kind);
  if (!reaction.shown()) return std::nullopt;
  return reaction;
}

void ChatDriver::key(int code) {
  if (ended() || code <= 0 || code == kEnterKey) return;
  OnEntryKey(ctx_, code);
}

Reaction ChatDriver::enter(const QString& line) {
  Reaction refused;
  refused.kind = ReactionKind::Refused;
  refused.entry = line;
  refused.answered = false;
  refused.refusal = refusal_for(line);
  if (ended()) refused.refusal = QStringLiteral("TALVEN уже закончил разговор.");
  if (!refused.refusal.isEmpty()) return refused;

  before_event();
  const qint32 search_before = state_.search_state;
  state_.search_state = kNoAnswerYet;
  screen_.text1 = line;
  OnEntryKey(ctx_, kEnterKey);
  const bool answered = state_.search_state != kNoAnswerYet;
  if (!answered) state_.search_state = search_before;

  Reaction reaction = after_event(ReactionKind::Turn);
  reaction.entry = line;
  reaction.answered = answered;
  reaction.chosen_item = answered ? state_.search_state : 0;
  if (accounts_) reaction.how = account_for(trace_, reaction);
  return reaction;
}

void ChatDriver::before_event() {
  // The reply picture is only shown here: emptied before each event, a face
  // in it afterwards is this event's face alone. No procedure reads it.
  screen_.image2_visible = false;
  screen_.image2_picture.clear();
  ended_before_ = ended();
}

Reaction ChatDriver::after_event(ReactionKind kind) {
  Reaction reaction;
  reaction.kind = kind;
  reaction.ended = ended() && !ended_before_;
  for (const QString& line : log_.fresh()) {
    if (line.startsWith(kPersonPrefix)) continue;
    reaction.words = persona_words(line, reaction.ended);
  }
  if (reaction.ended) {
    // A farewell in silence shows its own face; one taught, and one without
    // words, keep the last.
    reaction.mood =
        kind == ReactionKind::Idle && !reaction.words.isEmpty() ? persona_face_mood(screen_.image10_picture) : 0;
  } else if (!reaction.words.isEmpty()) {
    reaction.mood = persona_face_mood(screen_.image10_picture);
  } else if (screen_.image2_visible && persona_face_mood(screen_.image2_picture) > 0) {
    reaction.face_only = true;
    reaction.mood = persona_face_mood(screen_.image2_picture);
  }
  if (accounts_ && kind != ReactionKind::Turn) reaction.how = account_for(trace_, reaction);
  return reaction;
}

}  // namespace talven
