#pragma once
// The phrase base as the tolerant search compares it: every phrase as the
// stems of its words, fillers left out, and the vocabulary the entry is read
// against (which words, stems and beginnings of words the base knows, and how
// often it uses each word). Made once per copy of Person/base1.tv3 in memory
// (PhraseBase::tolerant), the first time a turn needs it.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/phrase_base.h"
#include "engine/phrase_bytes.h"
#include "engine/stemmer.h"

namespace talven {

// Lower case, ё as е, a letter written three or more times in a row taken once
// ("Приветтт" → "привет"); twice stays ("ссора").
QString normal_letters(QStringView word);
// A phrase's word as the tolerant search compares it: its normal letters, and
// a chat form as the word it stands for ("щас" → "сейчас").
QString normal_word(QStringView word);

// The words of a text: runs of letters and digits, a hyphen between two of
// them kept inside the word ("что-нибудь"); everything else separates.
QStringList split_words(QStringView text);

// Fillers dropped unless nothing else is there ("ну да" → "да", "ну" → "ну").
// Returns the fillers left out.
QStringList drop_fillers(QStringList& words);

class TolerantBase {
 public:
  // A phrase as the search compares it.
  struct Phrase {
    std::span<const int> stems;  // ids of the stems of its words, in order
    bool ordered = true;         // order_flag 1: the words must stand together in this order
  };

  // Words as strings, one after the other in one buffer, found by hash and
  // numbered in the order they came: a patched base copies them at the cost
  // of a few arrays.
  class Strings {
   public:
    Strings() : slots_(1024, 0) {}
    // Its number, -1 for none.
    qint64 find(QStringView s) const;
    // Its number, added when new.
    quint32 add(QStringView s);
    QStringView at(quint32 id) const {
      return QStringView(chars_.data() + begin_[id], static_cast<qsizetype>(begin_[id + 1] - begin_[id]));
    }
    quint32 size() const { return static_cast<quint32>(begin_.size() - 1); }

   private:
    static quint32 hash_of(QStringView s);
    std::vector<char16_t> chars_;
    std::vector<quint32> begin_{0};
    std::vector<quint32> hash_;
    std::vector<quint32> slots_;  // number + 1, 0 for none
  };

  // Each word as written (its bytes in the base) with its word (normal
  // letters) and its stem, and the words and stems themselves: what a copy
  // of the next version of the base can take instead of working them out
  // again, as most of its words are these. The words begin with the
  // fillers, used or not.
  struct Spellings {
    phrase_bytes::ByteWords<false> bytes;
    std::vector<quint32> word, stem;  // numbers in `words` and `stems`
    static constexpr quint8 kFiller = 1, kJoining = 2;
    std::vector<quint8> kind;
    Strings words, stems;
    quint32 fillers = 0;  // words 0 .. fillers - 1
  };

  // `known` (another version's spellings), when given, spares the stemming
  // of the words it holds; what is made is the same either way.
  explicit TolerantBase(const PhraseBase& base, std::shared_ptr<const Spellings> known = nullptr);
  // The normalised base of `base` made from that of the version before it
  // and how their records differ; what a fresh one is, part for part, the
  // numbers of words and stems aside (same_as). Words and stems no phrase
  // uses any more keep their numbers and count as unknown.
  TolerantBase(const TolerantBase& before, const PhraseBase& base, const PhraseEdit& edit);

  std::shared_ptr<const Spellings> spellings() const { return spellings_; }
  // How many words it stemmed, for the tests of what a copy takes over.
  qsizetype stemmed() const { return stemmed_; }
  // Every part is the other's, words and stems compared as strings: for the
  // tests of a copy made with `known` or patched.
  bool same_as(const TolerantBase& other) const;

  // One for each record of the base, in its order.
  qsizetype size() const { return static_cast<qsizetype>(ordered_.size()); }
  Phrase phrase(qsizetype i) const {
    return {std::span<const int>(stems_).subspan(stem_begin_[i], stem_begin_[i + 1] - stem_begin_[i]),
            ordered_[i] != 0};
  }
  // The fillers left out of phrase i.
  QStringList fillers(qsizetype i) const;
  // The phrases that may fit an entry of these stems: those whose rarest
  // stem is among them, each once, in the base's order. Every phrase whose
  // stems all stand in the entry is among them.
  std::vector<quint32> candidates(const std::vector<int>& entry_stems) const;

  // The id of a stem some phrase uses, -1 for none.
  int stem_id(const QString& stem) const;
  QString stem(const QString& word) const;

  // A word (normal letters) the base uses, a filler, or a form of a stem the
  // base uses. With `bare_stems` false a word that is only a stem ("собак")
  // does not count: a reading of Latin letters easily makes one ("to" through
  // the layout is "ещ"), what the person typed in Russian hardly.
  bool knows(const QString& word, bool bare_stems = true) const;
  bool knows_word(const QString& word) const { return frequency(word) > 0 || is_filler(word); }
  // Some known word or filler begins with `prefix`.
  bool has_prefix(QStringView prefix) const;
  // How often the base's phrases use the word; 0 for fillers it does not use.
  int frequency(const QString& word) const;
  // The known word (fillers included) at the fewest edits from `word`, at most
  // `max_edits`, the most frequent of those at that distance; "" for none.
  QString closest_word(const QString& word, int max_edits) const;

 private:
  static bool is_filler(const QString& word);
  // Higher is better: the most used first, then the one the base used first.
  struct Rank {
    int count = 0;
    qint64 first = 0;
    bool operator>(const Rank& o) const { return count > o.count || (count == o.count && first < o.first); }
  };
  Rank rank(quint32 word) const;
  QStringView word_text(quint32 word) const { return spellings_->words.at(word); }
  bool listed(quint32 word) const { return word_count_[word] > 0 || word < spellings_->fillers; }
  void index_by_rarest_stem(int chunks);
  void patch_rarest_stems(const TolerantBase& before, const PhraseEdit& edit);
  int rarest_stem(qsizetype record) const;
  void list_by_key();
  void sort_words();

  // The phrases, one after the other.
  std::vector<int> stems_;
  std::vector<quint32> stem_begin_;
  std::vector<quint8> ordered_;
  std::vector<quint32> fillers_;  // spellings
  std::vector<quint32> filler_begin_;
  // The phrases by their rarest stem: how many phrases use each stem, each
  // phrase's rarest (-1 for none), and the phrases of each.
  std::vector<quint32> used_;
  std::vector<int> key_;
  std::vector<quint32> by_key_;
  std::vector<quint32> key_begin_;

  std::shared_ptr<const Spellings> spellings_;
  // For each word: how often the phrases use it (0: no phrase now) and where first.
  std::vector<int> word_count_;
  std::vector<qint64> word_first_;
  // For each stem, how often the phrases use a word of it.
  std::vector<int> stem_uses_;

  mutable std::mutex stemmer_mutex_;
  std::unique_ptr<Stemmer> stemmer_;
  qsizetype stemmed_ = 0;
  std::vector<quint32> sorted_;  // words used and fillers, for beginnings
  struct Spelt {
    quint32 word = 0;
    quint32 letters = 0;  // which letters it has, to pass over most words at once
  };
  std::vector<std::vector<Spelt>> by_length_;  // words used and fillers by length, for spelling
};

// The cost of the edits (insert, delete, replace, swap two neighbours) from a
// to b in half edits: 2 for an edit, 1 for the slips Russian spelling invites
// (a vowel for its neighbour, ь, a doubled letter); max_cost + 1 when dearer.
inline constexpr int kHalfEdit = 1;
int edit_cost(QStringView a, QStringView b, int max_cost);

}  // namespace talven
