/*
 * Parses topic lines into a list of topics and a table from word stem to topic, which named_by
 * looks up. Reading from disk and taking given lines both end in the one parsing constructor. The
 * result is held as shared constant data, so copies of a TopicBase share it and it stays unchanged
 * once built.
 */
#include "engine/topic_file.h"

#include <QFileInfo>

#include "common/paths.h"
#include "engine/stemmer.h"
#include "engine/tolerant_base.h"

namespace talven {

TopicBase::TopicBase() : data_(std::make_shared<const Data>()) {}

TopicBase::TopicBase(const TextCopy& text, Problems* problems) : TopicBase(text.lines(), problems) {}

TopicBase::TopicBase(const QStringList& lines, Problems* problems) {
  auto data = std::make_shared<Data>();
  Stemmer stemmer;
  bool damaged = false;
  int number = 0;
  for (const QString& text : lines) {
    ++number;
    if (text.trimmed().isEmpty()) continue;
    const qsizetype bar = text.indexOf(u'|');
    TopicLine topic;
    // A bar at position 0 leaves no words, so such a line is dropped like one without a bar.
    if (bar > 0) topic.words = text.left(bar).split(u' ', Qt::SkipEmptyParts);
    topic.replies = bar > 0 ? text.mid(bar + 1) : QString();
    if (topic.words.isEmpty() || topic.replies.trimmed().isEmpty()) {
      damaged = true;
      continue;
    }
    topic.line = number;
    topic.text = text;
    const int index = static_cast<int>(data->topics.size());
    for (const QString& w : topic.words) {
      const QString stem = stemmer.stem(normal_letters(w));
      if (!stem.isEmpty() && !data->by_stem.contains(stem)) data->by_stem.insert(stem, Named{index, w});
    }
    data->topics.push_back(std::move(topic));
  }
  if (damaged)
    report(problems, damaged_file_message(paths::kTopics, QStringLiteral("строки без слов или ответов пропущены")));
  data_ = std::move(data);
}

TopicBase TopicBase::read(const QString& root, Problems* problems) {
  if (!QFileInfo::exists(paths::in(root, paths::kTopics))) return TopicBase();
  return TopicBase(*read_text_copy(root, paths::kTopics, problems), problems);
}

TopicBase TopicBase::from_lines(const QStringList& lines) { return TopicBase(lines, nullptr); }

}  // namespace talven
