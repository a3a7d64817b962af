/*
 * Keeps the list of lines that no taught phrase answered, with how often and when each was typed.
 * note_turn is called with the trace of a turn and either records its line or forgets it. Both
 * changes go the same way: take the edit lock, read the file afresh, change the list in memory,
 * write the whole file back. Lines are told apart by missed_key, and reading merges those with
 * equal keys, so a list holds each key once.
 */
#include "engine/missed_lines.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <climits>
#include <optional>

#include "common/line_file.h"
#include "common/mood.h"
#include "common/paths.h"
#include "common/text.h"
#include "engine/answer_trace.h"
#include "training/training_base.h"

namespace talven {
namespace {

// parse_time reads this layout by fixed positions, so the two must change together.
const QString kTimeFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

QString file_path(const QString& root) { return paths::in(root, paths::kMissed); }

// "21.12.2026 15:04:07"; QDateTime::fromString takes a hundred times longer.
QDateTime parse_time(QStringView t) {
  // The exact length keeps all the fixed indexes below inside the text.
  if (t.size() != 19) return {};
  auto number = [&t](qsizetype from, qsizetype digits) {
    int v = 0;
    for (qsizetype i = from; i < from + digits; ++i) {
      const char16_t c = t[i].unicode();
      if (c < u'0' || c > u'9') return -1;
      v = v * 10 + (c - u'0');
    }
    return v;
  };
  const bool marks = t[2] == u'.' && t[5] == u'.' && t[10] == u' ' && t[13] == u':' && t[16] == u':';
  const QDate date(number(6, 4), number(3, 2), number(0, 2));
  const QTime time(number(11, 2), number(14, 2), number(17, 2));
  if (!marks || !date.isValid() || !time.isValid()) return {};
  return QDateTime(date, time);
}

std::optional<MissedLine> parse_line(const QString& line) {
  // Only the first three bars divide the line; any later one belongs to the text, so "3|21.12.2026
  // 15:04:07|2|да|нет" has the text field "да|нет".
  const qsizetype a = line.indexOf(u'|');
  const qsizetype b = a < 0 ? -1 : line.indexOf(u'|', a + 1);
  const qsizetype c = b < 0 ? -1 : line.indexOf(u'|', b + 1);
  // A missing bar makes the later positions -1 as well, so this one test covers all three.
  if (c < 0) return std::nullopt;
  bool ok = false;
  MissedLine m;
  m.count = line.left(a).trimmed().toInt(&ok);
  if (!ok || m.count < 1) return std::nullopt;
  m.last = parse_time(QStringView(line).mid(a + 1, b - a - 1).trimmed());
  if (!m.last.isValid()) return std::nullopt;
  const QString mood = line.mid(b + 1, c - b - 1).trimmed();
  m.mood = mood.size() == 1 ? mood_value(mood.front()) : 0;
  if (!is_mood(m.mood)) return std::nullopt;
  m.text = trim_blanks(line.mid(c + 1));
  if (!missable(m.text)) return std::nullopt;
  return m;
}

// Most frequent first, then the latest; the list as read otherwise.
void order(QList<MissedLine>& lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const MissedLine& x, const MissedLine& y) {
    return x.count != y.count ? x.count > y.count : x.last > y.last;
  });
}

// The least recent go when the list is too long.
void keep_limit(QList<MissedLine>& lines) {
  if (lines.size() <= kMissedLimit) return;
  std::stable_sort(lines.begin(), lines.end(),
                   [](const MissedLine& x, const MissedLine& y) { return x.last > y.last; });
  lines.resize(kMissedLimit);
}

bool store(const QString& root, const QList<MissedLine>& lines, Problems* problems, Said said) {
  return report_write(replace_file(file_path(root), missed_lines_bytes(lines)), root, problems, said);
}

// The caller keeps the EditLock as a local, so that it lasts until the file is written.
bool lock(const EditLock& held, Problems* problems, Said said) {
  if (!held.held()) report(problems, unwritable_file_message(paths::kMissed, EditLock::busy_text()), said);
  return held.held();
}

}  // namespace

QString missed_key(QStringView text) {
  // Lower case comes first, so replacing the small ё covers the capital as well. "Всё  ХОРОШО "
  // becomes "все хорошо".
  QString key = text.toString().toLower();
  key.replace(u'ё', u'е');
  return key.simplified();
}

bool missable(const QString& text) {
  return !trim_blanks(text).isEmpty() && text.size() <= kMissedTextLimit && unstorable_reason(text).isEmpty();
}

QList<MissedLine> read_missed_lines(const QString& root, Problems* problems) {
  // Nothing missed yet: no file, and nothing to say about it.
  if (!QFileInfo::exists(file_path(root))) return {};
  QList<MissedLine> lines;
  QHash<QString, qsizetype> at;
  bool damaged = false;
  for (const QString& text : read_text_lines(root, paths::kMissed, problems)) {
    if (text.isEmpty()) continue;
    const std::optional<MissedLine> m = parse_line(text);
    if (!m) {
      damaged = true;
      continue;
    }
    // A line that a person's editing has made twice counts once, with both counts.
    const QString key = missed_key(m->text);
    if (const auto found = at.constFind(key); found != at.constEnd()) {
      MissedLine& kept = lines[*found];
      // Compared before adding, because the sum of two large counts would overflow an int; it
      // stops at INT_MAX instead.
      kept.count = kept.count > INT_MAX - m->count ? INT_MAX : kept.count + m->count;
      // Text and mood go with the later time; at equal times the line read first keeps its own.
      if (m->last > kept.last) {
        kept.last = m->last;
        kept.text = m->text;
        kept.mood = m->mood;
      }
      continue;
    }
    // The index is taken just before the append. It stays right because nothing is sorted until
    // all lines are read.
    at.insert(key, lines.size());
    lines.append(*m);
  }
  if (damaged) report(problems, damaged_file_message(paths::kMissed, QStringLiteral("строки не по форме пропущены")));
  keep_limit(lines);
  order(lines);
  return lines;
}

QByteArray missed_lines_bytes(const QList<MissedLine>& lines) {
  LineWriter writer;
  // The text is filled in last: an earlier place in the chain would let a "%4" inside it be taken
  // for one to fill.
  for (const MissedLine& m : lines)
    writer.text(QStringLiteral("%1|%2|%3|%4").arg(m.count).arg(m.last.toString(kTimeFormat)).arg(m.mood).arg(m.text));
  return writer.bytes();
}

// False when the line cannot be kept, the lock is busy or the write fails; only the last two are
// passed on to `problems`.
bool record_missed(const QString& root, const QString& text, int mood, const QDateTime& when, Problems* problems) {
  const QString typed = trim_blanks(text);
  if (!missable(typed) || !when.isValid()) return false;
  // The turn's own step, at every miss: a failure is said once, then summed up.
  const EditLock held(file_path(root));
  if (!lock(held, problems, Said::Summed)) return false;
  // Read under the lock, so that a change another holder has just written is not overwritten.
  QList<MissedLine> lines = read_missed_lines(root, problems);
  const QString key = missed_key(typed);
  const auto same =
      std::find_if(lines.begin(), lines.end(), [&](const MissedLine& m) { return missed_key(m.text) == key; });
  // Seconds are what the file keeps; a later read must find the same time.
  const QDateTime at = when.addMSecs(-when.time().msec());
  if (same != lines.end()) {
    same->count = same->count == INT_MAX ? INT_MAX : same->count + 1;
    // If the clock was set back, the later time already stored stays.
    same->last = std::max(same->last, at);
    same->text = typed;
    same->mood = is_mood(mood) ? mood : 1;
  } else {
    // In front: of lines typed in the same second, the newest comes first.
    lines.prepend({typed, 1, at, is_mood(mood) ? mood : 1});
  }
  keep_limit(lines);
  order(lines);
  return store(root, lines, problems, Said::Summed);
}

bool forget_missed(const QString& root, const QStringList& texts, Problems* problems, Said said) {
  QSet<QString> keys;
  for (const QString& t : texts) keys.insert(missed_key(t));
  const auto listed = [&keys](const MissedLine& m) { return keys.contains(missed_key(m.text)); };
  // Most taught answers concern no listed line: look before taking the lock.
  const QList<MissedLine> now = read_missed_lines(root, nullptr);
  if (std::none_of(now.begin(), now.end(), listed)) return true;
  const EditLock held(file_path(root));
  if (!lock(held, problems, said)) return false;
  QList<MissedLine> lines = read_missed_lines(root, problems);
  // The file may have changed between the look and the lock. With nothing left to remove, it is
  // not written.
  if (lines.removeIf(listed) == 0) return true;
  return store(root, lines, problems, said);
}

void note_turn(const QString& root, const AnswerTrace& trace, const QDateTime& when, Problems* problems) {
  // Greetings, remarks and the exchange after a greeting never touch the list.
  if (trace.kind != TraceKind::Answer || trace.person_line.isEmpty()) return;
  // The results are not used: a failure shows only through `problems`, and the turn goes on.
  switch (trace.found_by) {
    case FoundBy::Pass:
    case FoundBy::Tolerant: forget_missed(root, {trace.person_line}, problems, Said::Summed); return;
    // A topic reply keeps the talk going; the line itself is still untaught.
    case FoundBy::Topic:
    case FoundBy::Stock: record_missed(root, trace.person_line, trace.person_mood, when, problems); return;
    case FoundBy::Nothing:
    case FoundBy::Remark: return;
  }
}

}  // namespace talven
