#pragma once
// The phrase base Person/base1.tv3, the self-use base Person/base3.tv3 and
// the topics Person/topics.tv3 in memory, one copy of each per version of its file, shared by the twelve
// passes, the tolerant search and the idle remarks. Each asking looks at the
// file's version first (common/file_version): while it is the same, nothing
// is read; a change, by this program or another, is read at the next asking,
// as if the file were read every time. form1 and talven-chat own one; a turn
// or a remark without one reads the file for itself.
#include <QString>
#include <span>
#include <vector>

#include "common/problems.h"
#include "common/text_copy.h"
#include "engine/phrase_base.h"
#include "engine/topic_file.h"

namespace talven {

// The self-use base: its lines, and which of them have each phrase mood
// (character 3, 0 when it is no digit).
class SelfUseBase {
 public:
  SelfUseBase() : SelfUseBase(std::make_shared<const TextCopy>()) {}
  explicit SelfUseBase(std::shared_ptr<const TextCopy> text);
  static SelfUseBase read(const QString& root, Problems* problems);

  qsizetype size() const { return text_->size(); }
  QString line(qsizetype i) const { return text_->line(i); }
  // The lines (from 0) of phrase mood 0..9, in the file's order.
  std::span<const quint32> lines_of_mood(int mood) const;

 private:
  std::shared_ptr<const TextCopy> text_;
  std::vector<quint32> by_mood_;
  std::vector<quint32> mood_begin_;
};

class PersonaBases {
 public:
  PhraseBase phrases(const QString& root, Problems* problems);
  SelfUseBase self_use(const QString& root, Problems* problems);
  TopicBase topics(const QString& root, Problems* problems);

  // The copy kept is the file's present content: asking reads nothing.
  bool phrases_current(const QString& root) const;
  // Reads a changed phrase base and makes all its indexes, for a window that
  // does so in the background before the turn that needs them.
  void prepare_phrases(const QString& root, Problems* problems);

  // How often a copy was made anew, for tests.
  int phrase_reads() const { return phrases_.makes(); }
  int self_use_reads() const { return self_use_.makes(); }

 private:
  VersionedCopy<PhraseBase> phrases_;
  VersionedCopy<SelfUseBase> self_use_;
  VersionedCopy<TopicBase> topics_;
};

}  // namespace talven
