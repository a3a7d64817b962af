#pragma once
// The search of the sorted phrase base Person/base1.tv3: eight text passes
// from strict to loose, then the word-set passes W1..W4 over tokens. Every
// pass is gated by a draw against match_threshold, which is also the coverage
// a match needs. Each pass finds its first fitting record in the base's order
// through the base's indexes rather than record by record; where the passes
// would have drawn for records that cannot fit, the draws are taken all the
// same (Random::skip), so the draws and what they decide stay as they were.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "common/dialogue_state.h"
#include "common/random.h"
#include "engine/phrase_base.h"
#include "training/phrase_record.h"

namespace talven {

// One record line held as text, for those who read a line or two of a base
// (the chat's account of an answer).
struct PhraseLine {
  QString line;
  qsizetype bar = 0;  // index of the first "|"
  int mood = 0;       // phrase_mood, character 3
  bool free_order = false;
  qsizetype wide = 0;  // characters of the phrase beyond the Basic Multilingual Plane, two UTF-16 units each

  PhraseRecordView view() const { return PhraseRecordView{line, bar}; }
  QStringView phrase() const { return view().phrase(); }
  QStringView replies() const { return view().replies(); }
};

// The lines the training base would refuse as records are no records here either: nullopt.
std::optional<PhraseLine> parse_phrase_line(const QString& line);

// The length in characters: a character beyond the Basic Multilingual Plane
// (an emoji) is one, not the two UTF-16 units it takes.
qsizetype char_count(QStringView text);
qsizetype wide_chars(QStringView text);

// Lower case character by character, so positions and lengths stay.
QString lower_text(QStringView text);

// The tokens of a text: the lower-cased runs between non-word characters
// (empty runs included), then the end mark, "." when the text has none.
QStringList tokenise(QStringView text, QString* end_mark = nullptr);

inline constexpr int kStoredMoods = 0;
inline constexpr int kRandomMoods1to8 = 8;  // passes 7 and 8
inline constexpr int kRandomMoods0to8 = 9;  // W2 and W4

// The reply items of a replies part, split at every "|". With random moods,
// every item but the last gets a drawn mood digit in place of its own, one
// draw per item.
QStringList gather_replies(QStringView replies, int moods, Random& random);

// With stored moods gather_replies draws nothing; it wants a generator all the same.
class NoDraws final : public Random {
 public:
  double Rnd() override { return 0.0; }
};

// The passes that can accept: 1..8 the text passes, 9..12 W1..W4.
inline constexpr int kPassW1 = 9;

// Runs the passes on state.entered_text (the trimmed entry; lower-cased and
// cut on the way) and `entry_box` (the entry as typed, for the tokens), with
// search_state 1 on entry. On acceptance search_state is 2 and reply_parts
// holds the items. Returns the pass that accepted, 0 for none; `accepted`
// then holds the record's index in `base`. work_number is left as the last
// step that ran set it: the entry's length after the end cut, then its token
// count. Draws are taken as Random gives them, in [0, 1).
int SearchPhrases(DialogueState& state, const QString& entry_box, const PhraseBase& base, Random& random,
                  qsizetype* accepted = nullptr);

}  // namespace talven
