#pragma once
// Person/char.tv3: nine character weights, four steering percentages, the
// birth date and the prefix and suffix chances, one item per line.
#include <QString>

#include "common/dialogue_state.h"
#include "common/one_based.h"
#include "common/problems.h"

namespace talven {

struct CharacterFile {
  OneBased<qint32, 9> character;  // per MoodSlot
  qint32 face_only_chance = 0;
  qint32 match_threshold = 0;
  qint32 talk_chance = 0;
  qint32 human_mood_weight = 0;
  QString birth_date;
  qint32 prefix_chance = 0;
  qint32 suffix_chance = 0;
};

// The values of a friendly persona, used for every item a file lacks.
CharacterFile default_character();

// Missing items or non-numbers take the default and report the file once.
CharacterFile load_character_file(const QString& root, Problems* problems);

// What every reader of the main window keeps: items 1 to 14.
void apply_character(DialogueState& state, const CharacterFile& file);

}  // namespace talven
