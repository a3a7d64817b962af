#pragma once
// The word-set passes W1..W4 of the phrase search (phrase_search calls them
// after pass 8): each record in the base's order draws for its gates (two
// draws, five from twelve entry tokens on) and is accepted by the first pass
// whose gate opens and whose share of common tokens reaches the threshold.
// Only records that could reach it are compared; for the others their draws
// are skipped.
#include <QString>

#include "common/dialogue_state.h"
#include "common/random.h"
#include "engine/phrase_base.h"

namespace talven {

// Returns the pass that accepted (kPassW1.. + 3), 0 for none; `token_count`
// is the entry's. Leaves entry_words, phrase_words and end_mark as the passes
// do: the entry's tokens, then those of the last record compared.
int WordSetPasses(DialogueState& state, const QString& entry_box, const PhraseBase& base, Random& random,
                  qint32& token_count, qsizetype* accepted);

}  // namespace talven
