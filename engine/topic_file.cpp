#include "engine/topic_file.h"

#include <QFileInfo>

#include "common/line_file.h"
#include "common/paths.h"

namespace talven {

std::vector<TopicLine> read_topics(const QString& root, Problems* problems) {
  std::vector<TopicLine> topics;
  if (!QFileInfo::exists(paths::in(root, paths::kTopics))) return topics;
  bool damaged = false;
  int number = 0;
  for (const QString& text : read_text_lines(root, paths::kTopics, problems)) {
    ++number;
    if (text.trimmed().isEmpty()) continue;
    const qsizetype bar = text.indexOf(u'|');
    TopicLine topic;
    if (bar > 0) topic.words = text.left(bar).split(u' ', Qt::SkipEmptyParts);
    topic.replies = bar > 0 ? text.mid(bar + 1) : QString();
    if (topic.words.isEmpty() || topic.replies.trimmed().isEmpty()) {
      damaged = true;
      continue;
    }
    topic.line = number;
    topic.text = text;
    topics.push_back(std::move(topic));
  }
  if (damaged)
    report(problems, damaged_file_message(paths::kTopics, QStringLiteral("строки без слов или ответов пропущены")));
  return topics;
}

}  // namespace talven
