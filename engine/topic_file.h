#pragma once
// Person/topics.tv3: one topic a line, its words, then its replies as a
// record holds them: "собака пёс щенок|Собаки — лучшие слушатели.1|А какая она?1".
// The words are single words separated by blanks; a line of the person's
// that holds one of them (by stem) is on that topic.
#include <QString>
#include <QStringList>
#include <vector>

#include "common/problems.h"

namespace talven {

struct TopicLine {
  QStringList words;  // as written
  QString replies;    // the items after the first "|"
  int line = 0;       // from 1
  QString text;       // the whole line as stored
};

// A missing file is a persona without topics and says nothing; a line
// without words or replies is left out and the file is named once.
std::vector<TopicLine> read_topics(const QString& root, Problems* problems);

}  // namespace talven
