#pragma once
// Person/hist.tv3: sixteen whole numbers, one a line. 1..8 how often each mood
// occurred in the relationship, 9..12 the person's last four moods and 13..16
// the persona's, oldest first, 0 where there is none yet.
#include <QString>

#include "common/dialogue_state.h"
#include "common/one_based.h"
#include "common/problems.h"

namespace talven {

struct History {
  OneBased<qint32, 8> counts;
  OneBased<qint32, 8> tail;

  qint64 sum() const;
};

// The one reader of the file, for the turn, the remarks and the chart window.
// A missing or short file reads its missing items as 0; a tail value outside
// 0..8 and a negative count read as 0. A damaged file is reported once per
// reading, naming the file and each kind of damage found.
History read_history(const QString& root, Problems* problems);
// Always all sixteen items, through the work file.
bool write_history(const QString& root, const History& history, Problems* problems);

// Reads the file into relation_counts and history_tail; returns the sum of the counts.
qint64 load_history(DialogueState& state, const QString& root, Problems* problems);

// The person's mood counts once and becomes the newest of the person's four.
void RecordPersonMood(DialogueState& state, const QString& root, Problems* problems, int mood);
// The persona's mood (slot - 1) counts once and becomes the newest of its four.
void RecordPersonaMood(DialogueState& state, const QString& root, Problems* problems, int slot);

// The turn's bounds on the counts just loaded, sum S: under 32 all become 4,
// over 1000 all are halved; either way the file is rewritten, tail unchanged.
void ApplyHistoryLimits(DialogueState& state, const QString& root, Problems* problems, qint64 sum);

}  // namespace talven
