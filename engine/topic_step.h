#pragma once
// Keeping to the topic: a line that neither the twelve passes nor the
// tolerant search could answer, but that names a topic of Person/topics.tv3,
// is answered by one of that topic's replies, so that a talk about the
// person's day stays on it instead of a stock line. Runs only when
// talven3.opt lets it; draws nothing when no topic is named.
#include <QString>
#include <QStringList>
#include <vector>

#include "common/options_file.h"
#include "engine/context.h"
#include "engine/phrase_base.h"
#include "engine/topic_file.h"

namespace talven {

struct TopicFinding {
  int topic = -1;  // into the topics; -1 for none
  QString typed;   // the person's word that named it, as read
  QString word;    // the topic's word it met
};

// Of the topics `words` name, the first in the file: the file lists the
// particular ones ("кофемашина") before the broad ("работа", "утро"), so a
// line is answered on the most particular thing it names. The person's
// name names none.
TopicFinding find_topic(const TopicBase& topics, const QStringList& words, const QString& user_name);

// The step of a turn after the tolerant search: on a topic named, search_state
// 2 and reply_parts its items with their stored moods, and the trace says
// which word named which topic. The entry is read as the tolerant search
// reads it when that is on, else by its letters alone.
bool TopicStep(Context& ctx, const QString& entry, const PhraseBase& base, const Options& options);

}  // namespace talven
