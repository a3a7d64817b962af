#include "engine/persona_bases.h"

#include <QFileInfo>

#include "common/cp1251.h"
#include "common/mood.h"
#include "common/options_file.h"
#include "common/paths.h"

namespace talven {
namespace {

bool tolerant_wanted(const QString& root) { return read_options(root, nullptr).understand_typos; }

}  // namespace

SelfUseBase::SelfUseBase(std::shared_ptr<const TextCopy> text) : text_(std::move(text)) {
  constexpr int kMoods = 10;
  std::vector<quint8> mood(static_cast<std::size_t>(size()), 0);
  std::vector<quint32> count(kMoods, 0);
  for (qsizetype i = 0; i < size(); ++i) {
    const QByteArrayView l = text_->bytes(i);
    mood[i] = l.size() >= 3 ? static_cast<quint8>(mood_value(QChar(cp1251_char(static_cast<unsigned char>(l[2]))))) : 0;
    ++count[mood[i]];
  }
  mood_begin_.assign(kMoods + 1, 0);
  for (int m = 0; m < kMoods; ++m) mood_begin_[m + 1] = mood_begin_[m] + count[m];
  by_mood_.resize(mood_begin_.back());
  std::vector<quint32> at(mood_begin_.begin(), mood_begin_.end() - 1);
  for (qsizetype i = 0; i < size(); ++i) by_mood_[at[mood[i]]++] = static_cast<quint32>(i);
}

SelfUseBase SelfUseBase::read(const QString& root, Problems* problems) {
  return SelfUseBase(read_text_copy(root, paths::base(3), problems));
}

std::span<const quint32> SelfUseBase::lines_of_mood(int mood) const {
  if (mood < 0 || mood + 1 >= static_cast<int>(mood_begin_.size())) return {};
  return std::span<const quint32>(by_mood_).subspan(mood_begin_[mood], mood_begin_[mood + 1] - mood_begin_[mood]);
}

PhraseBase PersonaBases::phrases(const QString& root, Problems* problems) {
  // A copy made anew makes the indexes of the later passes at once, beside
  // the first passes, which make their own when they run; the tolerant
  // search's only when it is switched on (asked quietly: the turn reads the
  // switch again in its place and says what is wrong with it).
  // The indexes of the version before are taken over when its phrases are
  // this one's.
  return phrases_.get(
      root, paths::base(1), problems, [&root](std::shared_ptr<const TextCopy> text, const PhraseBase* previous) {
        PhraseBase base = previous ? PhraseBase(std::move(text), *previous) : PhraseBase(std::move(text));
        base.start_indexes(tolerant_wanted(root));
        return base;
      });
}

SelfUseBase PersonaBases::self_use(const QString& root, Problems* problems) {
  return self_use_.get(root, paths::base(3), problems, [](std::shared_ptr<const TextCopy> text, const SelfUseBase*) {
    return SelfUseBase(std::move(text));
  });
}

TopicBase PersonaBases::topics(const QString& root, Problems* problems) {
  // A persona without topics says nothing of the missing file.
  if (!QFileInfo::exists(paths::in(root, paths::kTopics))) return TopicBase();
  return topics_.get(
      root, paths::kTopics, problems,
      [problems](std::shared_ptr<const TextCopy> text, const TopicBase*) { return TopicBase(*text, problems); });
}

bool PersonaBases::phrases_current(const QString& root) const { return phrases_.current(root, paths::base(1)); }

void PersonaBases::prepare_phrases(const QString& root, Problems* problems) {
  phrases(root, problems).make_indexes(tolerant_wanted(root));
}

}  // namespace talven
