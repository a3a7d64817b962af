/*
 * Answers an entry from the topics when one of its words shares a stem with a topic's word.
 * TopicStep splits or reads the entry into words, find_topic picks the topic, and that topic's
 * replies become reply_parts. The step writes search_state and reply_parts only after the last
 * check, so when it returns false it has set neither.
 */
#include "engine/topic_step.h"

#include "common/options_file.h"
#include "common/paths.h"
#include "engine/answer_trace.h"
#include "engine/entry_reading.h"
#include "engine/persona_bases.h"
#include "engine/phrase_search.h"
#include "engine/stemmer.h"
#include "engine/tolerant_base.h"

namespace talven {
TopicFinding find_topic(const TopicBase& topics, const QStringList& words, const QString& user_name) {
  if (topics.empty() || words.isEmpty()) return {};
  Stemmer stemmer;
  const QString name = normal_letters(user_name);
  TopicFinding best;
  for (const QString& typed : words) {
    const QString word = normal_letters(typed);
    if (word.isEmpty() || (!name.isEmpty() && word == name)) continue;
    const TopicBase::Named named = topics.named_by(stemmer.stem(word));
    // The lowest index wins whatever the order of the words: words naming topics 5, 2 and 2 give
    // topic 2 with the first word that named it, since an equal index replaces nothing.
    if (named.topic >= 0 && (best.topic < 0 || named.topic < best.topic))
      best = TopicFinding{named.topic, typed, named.word};
  }
  return best;
}

bool TopicStep(Context& ctx, const QString& entry, const PhraseBase& base, const Options& options) {
  if (!options.keep_to_topic) return false;
  // Kept in a local for the whole step, because `topic` below is a reference into its data.
  const TopicBase topics =
      ctx.bases ? ctx.bases->topics(ctx.root, ctx.problems) : TopicBase::read(ctx.root, ctx.problems);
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
  const TopicLine& topic = topics.topics()[found.topic];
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
