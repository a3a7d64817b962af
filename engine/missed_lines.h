#pragma once
// Person/missed.tv3: the lines the persona had no taught reply for, so that
// the person can see what to teach. One line per distinct entry, the count,
// when it was last typed, the person's mood then and the text, the text last
// because it may hold anything:
//
//   3|21.12.2026 15:04:07|1|Как дела, друг?
//
// Entries are the same line when they differ only in case, ё for е and blanks.
// A missing file is an empty list (the first miss makes it); damaged lines are
// skipped and the file named once. Every change reads, changes and replaces it
// under the persona directory's edit lock, as the training base is edited.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/problems.h"

namespace talven {

struct AnswerTrace;

struct MissedLine {
  QString text;  // as last typed
  int count = 1;
  QDateTime last;
  int mood = 1;  // the person's mood as the turn took it: the phrase mood to teach it with
  bool operator==(const MissedLine&) const = default;
};

inline constexpr qsizetype kMissedLimit = 1000;
// A longer line is no phrase anyone would teach.
inline constexpr qsizetype kMissedTextLimit = 500;

// What two entries share when they count as the same line.
QString missed_key(QStringView text);
// A line the list can keep: not blank, not too long, and storable as a phrase
// of the training base as it is typed.
bool missable(const QString& text);

// Most frequent first, the more recent first among equals; at most kMissedLimit.
QList<MissedLine> read_missed_lines(const QString& root, Problems* problems);
// The file's layout of a list.
QByteArray missed_lines_bytes(const QList<MissedLine>& lines);

// The line typed once more at `when`: counted, or added with count 1; the
// least recent lines go beyond the limit. A line that is not missable is left out.
bool record_missed(const QString& root, const QString& text, int mood, const QDateTime& when, Problems* problems);
// Takes the lines with these texts' keys off the list; nothing to take changes
// nothing. A failure is reported as `said`: every time when the person asked.
bool forget_missed(const QString& root, const QStringList& texts, Problems* problems, Said said);

// After a turn: a line the persona answered without a taught reply goes on
// the list, one it answered with a taught phrase leaves it.
void note_turn(const QString& root, const AnswerTrace& trace, const QDateTime& when, Problems* problems);

}  // namespace talven
