#include "engine/topic_step.h"

#include <QHash>

#include "common/options_file.h"
#include "common/paths.h"
#include "engine/answer_trace.h"
#include "engine/entry_reading.h"
#include "engine/phrase_search.h"
#include "engine/stemmer.h"
#include "engine/tolerant_base.h"

namespace talven {
TopicFinding find_topic(const std::vector<TopicLine>& topics, const QStringList& words, const QString& user_name) {
  if (topics.empty() || words.isEmpty()) return {};
  Stemmer stemmer;
  struct Word {
    int topic;
    QString word;
  };
  QHash<QString, Word> by_stem;
  for (int t = 0; t < static_cast<int>(topics.size()); ++t)
    for (const QString& w : topics[t].words) {
      // The first topic to name a stem keeps it.
      const QString stem = stemmer.stem(normal_letters(w));
      if (!stem.isEmpty() && !by_stem.contains(stem)) by_stem.insert(stem, Word{t, w});
    }
  const QString name = normal_letters(user_name);
  TopicFinding best;
  for (const QString& typed : words) {
    const QString word = normal_letters(typed);
    if (word.isEmpty() || (!name.isEmpty() && word == name)) continue;
    const auto found = by_stem.constFind(stemmer.stem(word));
    if (found != by_stem.constEnd() && (best.topic < 0 || found->topic < best.topic))
      best = TopicFinding{found->topic, typed, found->word};
  }
  return best;
}

bool TopicStep(Context& ctx, const QString& entry, const PhraseBase& base) {
  const Options options = read_options(ctx.root, ctx.problems);
  if (!options.keep_to_topic) return false;
  const std::vector<TopicLine> topics = read_topics(ctx.root, ctx.problems);
  if (topics.empty()) return false;
  QStringList words = split_words(entry);
  if (options.understand_typos) {
    // Read as the tolerant search reads it, but a word it took for another
    // by its spelling stays as typed: that other word is one the phrases
    // know, not one the topics do ("полгода" is not "погода").
    const EntryWords read = read_entry(entry, base.tolerant(), ctx.state.user_name);
    words = read.words;
    for (const WordReading& r : read.readings)
      if (r.kind == ReadingKind::Spelling)
        for (QString& w : words)
          if (w == r.read) w = r.typed;
  }
  const TopicFinding found = find_topic(topics, words, ctx.state.user_name);
  if (found.topic < 0) return false;
  const TopicLine& topic = topics[found.topic];
  NoDraws none;
  const QStringList items = gather_replies(topic.replies, kStoredMoods, none);
  if (items.isEmpty()) return false;
  ctx.state.search_state = 2;
  ctx.state.reply_parts = items;
  trace_found(ctx, FoundBy::Topic);
  trace_topic(ctx, found.typed, found.word, TraceSource{paths::kTopics, topic.line, topic.text}, items);
  return true;
}

}  // namespace talven
