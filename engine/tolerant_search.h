#pragma once
// The tolerant search: after the twelve passes accepted nothing, the entry is
// read as the base's words (entry_reading) and compared by stems with each
// phrase whose rarest stem it holds, in the base's order. It draws nothing,
// so a miss leaves every draw of the turn as it was.
#include <optional>

#include "common/dialogue_state.h"
#include "common/options_file.h"
#include "engine/context.h"
#include "engine/entry_reading.h"
#include "engine/phrase_search.h"
#include "engine/tolerant_base.h"

namespace talven {

// Whether a phrase fits the entry: an ordered phrase's words stand in the entry
// next to each other in its order, a free one's in any order; either way they
// make at least `threshold` percent of the entry's words and of those that
// are no preposition, conjunction or pronoun, and every "не", "ни", "нет" of
// the entry is among them.
bool phrase_fits(const TolerantBase::Phrase& phrase, const EntryWords& entry, double threshold);

// The first record that fits, as an index into the base; -1 for none.
qsizetype find_fitting(const TolerantBase& base, const EntryWords& entry, qint32 threshold);

struct TolerantFinding {
  qsizetype record = -1;  // into the phrase base
  EntryWords entry;
};

// The first record that fits the whole line; when none does and the line has
// several clauses, the earliest record that fits one of them, both the clause
// and the phrase of two words or more, and a part that asks only by a phrase that asks.
TolerantFinding find_in_clauses(const QString& entry, const PhraseBase& base, const QString& name, qint32 threshold);

// On a fitting record: search_state 2 and reply_parts its items with their stored moods.
std::optional<TolerantFinding> TolerantSearch(DialogueState& state, const QString& entry, const PhraseBase& base);

// For a review of what the tolerant search makes of lines: "line → phrase"
// for every line on which it takes a record, the phrase as stored.
QStringList TolerantPairs(const PhraseBase& base, const QStringList& lines, qint32 threshold, const QString& user_name);
inline const QString kPairArrow = QStringLiteral(" → ");

// The step of a turn after the twelve passes: runs when the switches of
// talven3.opt (read once by the turn) let it,
// on the normalised base of the turn's phrase base, and records what it read
// in the trace. True when it accepted a record.
bool TolerantStep(Context& ctx, const QString& entry, const PhraseBase& base, const Options& options);

}  // namespace talven
