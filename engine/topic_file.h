#pragma once
// Person/topics.tv3: one topic a line, its words, then its replies as a
// record holds them: "собака пёс щенок|Собаки — лучшие слушатели.1|А какая она?1".
// The words are single words separated by blanks; a line of the person's
// that holds one of them (by stem) is on that topic. Kept in memory, with
// the stems of its words, one copy per version of the file (PersonaBases).
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/problems.h"
#include "common/text_copy.h"

namespace talven {

struct TopicLine {
  QStringList words;  // as written
  QString replies;    // the items after the first "|"
  int line = 0;       // from 1
  QString text;       // the whole line as stored
};

class TopicBase {
 public:
  TopicBase();  // no topics
  // A line without words or replies is left out and the file named once.
  TopicBase(const TextCopy& text, Problems* problems);
  // Person/topics.tv3 as it is now; a missing file is a persona without
  // topics and says nothing.
  static TopicBase read(const QString& root, Problems* problems);
  // Lines as the file holds them, for tests.
  static TopicBase from_lines(const QStringList& lines);

  const std::vector<TopicLine>& topics() const { return data_->topics; }
  bool empty() const { return data_->topics.empty(); }

  // The topic a stem names (the first line to name it keeps it) and the
  // topic's word it came from; topic -1 for none.
  struct Named {
    int topic = -1;
    QString word;
  };
  Named named_by(const QString& stem) const { return data_->by_stem.value(stem); }

 private:
  struct Data {
    std::vector<TopicLine> topics;
    QHash<QString, Named> by_stem;
  };
  explicit TopicBase(const QStringList& lines, Problems* problems);
  std::shared_ptr<const Data> data_;
};

}  // namespace talven
