/*
 * Reads the persona's settings over a full set of defaults, so the result is usable even when the
 * file is absent or damaged. Items are read strictly in file order, and each one that can't be
 * used is counted for a single message at the end. A separate step copies the part the dialogue
 * needs into its state.
 */
#include "emotion/character_file.h"

#include "common/line_file.h"
#include "common/paths.h"

namespace talven {

CharacterFile default_character() {
  CharacterFile c;
  const qint32 weights[9] = {4, 300, 260, 90, 25, 80, 70, 90, 25};
  for (int k = 1; k <= 9; ++k) c.character[k] = weights[k - 1];
  c.face_only_chance = 8;
  c.match_threshold = 75;
  c.talk_chance = 48;
  c.human_mood_weight = 50;
  c.birth_date = QStringLiteral("14.02.24");
  c.prefix_chance = 20;
  c.suffix_chance = 35;
  return c;
}

CharacterFile load_character_file(const QString& root, Problems* problems) {
  CharacterFile c = default_character();
  LineReader reader = LineReader::open(root, paths::kCharacter, problems);
  if (!reader.exists()) return c;
  int missing = 0;
  // Leaves the target alone on failure, so the default already in it stands.
  auto number = [&](qint32& target) {
    bool ok = false;
    const qint32 v = reader.read_number_item(&ok);
    if (ok)
      target = v;
    else
      ++missing;
  };
  for (int k = 1; k <= 9; ++k) number(c.character[k]);
  // A negative weight becomes 0, not its default. The defaults are all positive, so an item
  // already counted as missing isn't counted again here.
  for (int k = 1; k <= 9; ++k) {
    if (c.character[k] < 0) {
      c.character[k] = 0;
      ++missing;
    }
  }
  number(c.face_only_chance);
  number(c.match_threshold);
  number(c.talk_chance);
  number(c.human_mood_weight);
  if (reader.at_end())
    ++missing;
  else {
    const QString date = reader.read_text_item();
    if (date.isEmpty())
      ++missing;
    else
      c.birth_date = date;
  }
  number(c.prefix_chance);
  number(c.suffix_chance);
  if (missing > 0)
    report(problems,
           damaged_file_message(paths::kCharacter,
                                QStringLiteral("%1 из 16 значений нет, они не числа или отрицательны").arg(missing)));
  return c;
}

// The prefix and suffix chances are left out; a caller that needs them must take them from the
// file's own values.
void apply_character(DialogueState& state, const CharacterFile& file) {
  state.character = file.character;
  state.face_only_chance = file.face_only_chance;
  state.match_threshold = file.match_threshold;
  state.talk_chance = file.talk_chance;
  state.human_mood_weight = file.human_mood_weight;
  state.birth_date = file.birth_date;
}

}  // namespace talven
