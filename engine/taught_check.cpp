/*
 * Tells which lines would now get a taught answer by running the ordinary search on a private
 * dialogue state. Basis gathers what has to be read from files, the constructor copies it, and
 * after that questions can be asked one after another.
 */
#include "engine/taught_check.h"

#include "common/line_file.h"
#include "common/options_file.h"
#include "common/paths.h"
#include "common/random.h"
#include "common/settings_file.h"
#include "emotion/character_file.h"
#include "engine/tolerant_search.h"

namespace talven {
namespace {

// Int(Rnd × 100) is 0: every gate whose threshold a turn can pass opens.
class OpenGates final : public Random {
 public:
  double Rnd() override { return 0.0; }
};

}  // namespace

TaughtCheck::Basis TaughtCheck::read(const QString& root, Problems* problems) {
  Basis basis;
  basis.phrase_base = PhraseBase::read(root, problems);
  basis.match_threshold = load_character_file(root, problems).match_threshold;
  basis.user_name = read_settings(root, problems).user_name;
  basis.understand_typos = read_options(root, problems).understand_typos;
  return basis;
}

TaughtCheck::TaughtCheck(const Basis& basis) : base_(basis.phrase_base), tolerant_(basis.understand_typos) {
  state_.match_threshold = basis.match_threshold;
  state_.user_name = basis.user_name;
}

bool TaughtCheck::answers(const QString& line, int mood) {
  OpenGates gates;
  state_.human_mood = mood;
  // A hit on the previous line may have left 2 here, which would shut out the passes after the
  // first.
  state_.search_state = 1;
  state_.entered_text = line;
  state_.work_number = static_cast<qint32>(line.size());
  state_.reply_parts.clear();
  if (SearchPhrases(state_, line, base_, gates) > 0) return true;
  // Given the line itself, because the search has by now lowered entered_text and perhaps cut its
  // end.
  return tolerant_ && TolerantSearch(state_, line, base_).has_value();
}

QStringList answered_lines(const TaughtCheck::Basis& basis, const QList<MissedLine>& lines,
                           const std::function<bool()>& stop) {
  QStringList answered;
  if (lines.isEmpty()) return answered;
  TaughtCheck taught(basis);
  for (const MissedLine& m : lines) {
    // Stopping early still returns the lines found so far, in their original order.
    if (stop && stop()) break;
    if (taught.answers(m.text, m.mood)) answered << m.text;
  }
  return answered;
}

}  // namespace talven
