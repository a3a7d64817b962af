#include "chat/answer_account.h"

#include <QList>
#include <algorithm>

#include "common/line_file.h"
#include "common/paths.h"
#include "engine/phrase_search.h"
#include "engine/take_turn.h"
#include "training/phrase_record.h"

namespace talven {
namespace {

using Source = AnswerAccount::Source;

// The words as said, and as they were before a stock prefix, and maybe a
// suffix after it, was put around them.
struct Core {
  QString text;
  bool decorated = false;
};

QList<Core> cores_of(const QString& words, const QString& root) {
  QList<Core> cores{{words, false}};
  const QStringList suffixes = read_text_lines(root, paths::base(5), nullptr);
  for (const QString& prefix : read_text_lines(root, paths::base(4), nullptr)) {
    if (prefix.isEmpty() || !words.startsWith(prefix + u' ')) continue;
    const QString rest = words.mid(prefix.size() + 1);
    cores.append({rest, true});
    for (const QString& suffix : suffixes)
      if (!suffix.isEmpty() && rest.endsWith(u' ' + suffix)) cores.append({rest.chopped(suffix.size() + 1), true});
  }
  return cores;
}

const Core* said_as(const QList<Core>& cores, const QString& taught, const QString& user_name) {
  const QString said = NameSubstitution(taught, user_name);
  for (const Core& core : cores)
    if (core.text == said) return &core;
  return nullptr;
}

// The taught phrases with a reply that gives these words; those where it is
// the reply item the turn chose come first.
void find_taught(AnswerAccount& how, const QList<Core>& cores, const Reaction& reaction, const QString& root,
                 const QString& user_name) {
  struct Match {
    QString phrase, reply;
    bool decorated, chosen;
  };
  QList<Match> matches;
  for (const QString& line : read_text_lines(root, paths::base(1), nullptr)) {
    const std::optional<PhraseLine> record = parse_phrase_line(line);
    if (!record) continue;
    const QList<QStringView> items = record->replies().split(u'|');
    for (qsizetype i = 0; i < items.size(); ++i) {
      if (items[i].isEmpty()) continue;
      const QString reply = items[i].chopped(1).toString();
      const Core* core = said_as(cores, reply, user_name);
      if (!core) continue;
      matches.append({record->phrase().toString(), reply, core->decorated, i + 1 == reaction.chosen_item});
      break;
    }
  }
  std::stable_partition(matches.begin(), matches.end(), [](const Match& m) { return m.chosen; });
  for (const Match& m : matches) {
    if (!how.phrases.isEmpty() && m.chosen != matches.first().chosen) break;
    if (how.phrases.isEmpty()) {
      how.reply = m.reply;
      how.decorated = m.decorated;
    }
    if (!how.phrases.contains(m.phrase)) how.phrases.append(m.phrase);
  }
}

// A stock line (its text before the mood digit) that gives these words.
void find_stock(AnswerAccount& how, const QList<Core>& cores, const QString& root, int base, const QString& user_name) {
  for (const QString& line : read_text_lines(root, paths::base(base), nullptr)) {
    if (line.isEmpty()) continue;
    if (const Core* core = said_as(cores, line.chopped(1), user_name)) {
      how.reply = line.chopped(1);
      how.decorated = core->decorated;
      return;
    }
  }
}

// A phrase of the self-use base.
void find_self_use(AnswerAccount& how, const QList<Core>& cores, const QString& root, const QString& user_name) {
  for (const QString& line : read_text_lines(root, paths::base(3), nullptr)) {
    const std::optional<PhraseRecordView> record = view_record(line);
    if (!record) continue;
    const QString phrase = record->phrase().toString();
    if (const Core* core = said_as(cores, phrase, user_name)) {
      how.phrases.append(phrase);
      how.reply = phrase;
      how.decorated = core->decorated;
      return;
    }
  }
}

}  // namespace

AnswerAccount account_for(const Reaction& reaction, const QString& root, const QString& user_name) {
  AnswerAccount how;
  const bool words = !reaction.words.isEmpty();
  switch (reaction.kind) {
    case ReactionKind::Refused: return how;
    case ReactionKind::Opening:
      how.source = Source::Opening;
      if (words) find_stock(how, {{reaction.words}}, root, 2, user_name);
      return how;
    case ReactionKind::Idle:
      how.source = reaction.ended ? Source::Farewell : Source::Idle;
      if (words && reaction.ended) find_stock(how, {{reaction.words}}, root, 7, user_name);
      if (words && !reaction.ended) find_self_use(how, cores_of(reaction.words, root), root, user_name);
      return how;
    case ReactionKind::Turn: break;
  }
  if (!reaction.answered) {
    how.source = Source::Listened;
  } else if (reaction.ended) {
    how.source = Source::Taught;  // in a turn only a taught reply of mood 0 ends the talk
    if (words) find_taught(how, {{reaction.words}}, reaction, root, user_name);
  } else if (!words) {
    // A taught reply item said without words leaves its number; the stock face leaves none.
    how.source = !reaction.face_only ? Source::Silent : reaction.chosen_item >= 1 ? Source::Taught : Source::Stock;
  } else {
    const QList<Core> cores = cores_of(reaction.words, root);
    find_taught(how, cores, reaction, root, user_name);
    how.source = how.phrases.isEmpty() ? Source::Stock : Source::Taught;
    if (how.source == Source::Stock) find_stock(how, cores, root, 6, user_name);
  }
  return how;
}

}  // namespace talven
