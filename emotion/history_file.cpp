#include "emotion/history_file.h"

#include <limits>

#include "common/line_file.h"
#include "common/mood.h"
#include "common/paths.h"

namespace talven {
namespace {

History from_state(const DialogueState& state) { return History{state.relation_counts, state.history_tail}; }

// Not had in time: the count is not made rather than made on an old copy.
bool locked(const EditLock& lock, Problems* problems) {
  if (!lock.held()) report(problems, unwritable_file_message(paths::kHistory, EditLock::busy_text()), Said::Summed);
  return lock.held();
}

void to_state(DialogueState& state, const History& history) {
  state.relation_counts = history.counts;
  state.history_tail = history.tail;
}

}  // namespace

qint64 History::sum() const {
  qint64 s = 0;
  for (qint32 c : counts) s += c;
  return s;
}

History read_history(const QString& root, Problems* problems) {
  History h;
  LineReader reader = LineReader::open(root, paths::kHistory, problems);
  if (!reader.exists()) return h;
  int missing = 0;
  int wrong = 0;
  auto item = [&]() {
    bool ok = false;
    const qint32 v = reader.read_number_item(&ok);
    if (!ok) ++missing;
    return v;
  };
  for (int i = 1; i <= 8; ++i) {
    h.counts[i] = item();
    if (h.counts[i] < 0) {
      h.counts[i] = 0;
      ++wrong;
    }
  }
  for (int i = 1; i <= 8; ++i) {
    h.tail[i] = item();
    if (h.tail[i] < 0 || h.tail[i] > kMoodCount) {
      h.tail[i] = 0;
      ++wrong;
    }
  }
  // One message for the whole file, saying each kind of damage it has.
  QStringList what;
  if (missing > 0) what << QStringLiteral("%1 из 16 чисел нет или они не числа").arg(missing);
  if (wrong > 0) what << QStringLiteral("%1 чисел вне допустимых пределов").arg(wrong);
  if (!what.isEmpty()) report(problems, damaged_file_message(paths::kHistory, what.join(QStringLiteral("; "))));
  return h;
}

bool write_history(const QString& root, const History& history, Problems* problems) {
  LineWriter writer;
  for (qint32 c : history.counts) writer.number(c);
  for (qint32 t : history.tail) writer.number(t);
  // Every turn counts: on a full disk the failures are summed up.
  return save_lines(root, paths::kHistory, writer, problems, Said::Summed);
}

qint64 load_history(DialogueState& state, const QString& root, Problems* problems) {
  const History h = read_history(root, problems);
  to_state(state, h);
  return h.sum();
}

namespace {

// Counts `mood` once and makes it the newest of the four places from `first`
// (1 the person's, 5 the persona's).
void record_mood(DialogueState& state, const QString& root, Problems* problems, int mood, int first) {
  if (!is_mood(mood)) return;
  // Another program counting at the same time waits rather than losing a count.
  const EditLock lock(paths::in(root, paths::kHistory));
  if (!locked(lock, problems)) return;
  History h = read_history(root, problems);
  if (h.counts[mood] < std::numeric_limits<qint32>::max()) ++h.counts[mood];
  for (int i = first; i < first + 3; ++i) h.tail[i] = h.tail[i + 1];
  h.tail[first + 3] = mood;
  write_history(root, h, problems);
  to_state(state, h);
}

}  // namespace

void RecordPersonMood(DialogueState& state, const QString& root, Problems* problems, int mood) {
  record_mood(state, root, problems, mood, 1);
}

void RecordPersonaMood(DialogueState& state, const QString& root, Problems* problems, int slot) {
  record_mood(state, root, problems, mood_of_slot(slot), 5);
}

void ApplyHistoryLimits(DialogueState& state, const QString& root, Problems* problems, qint64 sum) {
  if (sum < 32) {
    for (qint32& c : state.relation_counts) c = 4;
  } else if (sum > 1000) {
    for (qint32& c : state.relation_counts) c /= 2;  // counts are never negative here
  } else {
    return;
  }
  const EditLock lock(paths::in(root, paths::kHistory));
  if (locked(lock, problems)) write_history(root, from_state(state), problems);
}

}  // namespace talven
