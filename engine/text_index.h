#pragma once
// The text passes' index of a phrase base: every phrase lowered, and lowered
// after the phrase end cut, hashed, with the records of each text in the
// base's order. A pass that looks for a phrase inside the entry tries each
// piece of the entry that is long enough to cover it; one that looks for the
// entry inside a phrase tries the records TokenIndex says may hold it.
#include <QByteArrayView>
#include <vector>

namespace talven {

class PhraseBase;
struct PhraseEdit;

// One text pass's question, the entry as its Windows-1251 codes (-1 for a
// character without one; no phrase holds it).
struct TextPassQuery {
  std::vector<int> entry;
  // The entry's length for the coverage, in characters: an emoji is one.
  // A phrase's is its bytes, as a base file holds no emoji.
  qsizetype length = 0;
  bool as_stored = false;  // passes 1 and 2 compare the phrase as stored, the others lowered
  bool cut = false;        // passes 5..8 cut the phrase's end first
  bool mood_rule = false;  // only records of this phrase mood
  int mood = 0;
  bool question_rule = false;
  bool entry_asks = false;
  double threshold = 0;
};

class TextIndex {
 public:
  explicit TextIndex(const PhraseBase& base);
  // The index of `base` made from that of the version before it and how
  // their records differ: what a fresh one would be, part for part.
  TextIndex(const TextIndex& before, const PhraseBase& base, const PhraseEdit& edit);

  bool operator==(const TextIndex& other) const = default;

  // The first record, in the base's order, that the pass accepts; -1 for none.
  qsizetype first_inside_entry(const PhraseBase& base, const TextPassQuery& q) const;
  qsizetype first_holding_entry(const PhraseBase& base, const TextPassQuery& q) const;

 private:
  qsizetype length(const PhraseBase& base, qsizetype record, bool cut) const;
  bool has_length(qsizetype n, bool cut) const {
    return n < static_cast<qsizetype>(lengths_.size()) && (lengths_[n] & (cut ? 2 : 1));
  }
  // The group of a text's hash, -1 for none.
  qint64 group(quint32 hash) const;

  void count_length(qsizetype size, qsizetype cut, int step);
  void set_length_bits();

  std::vector<quint8> dropped_;  // what the end cut takes from each phrase
  std::vector<quint8> lengths_;  // bit 1: some phrase is that long, bit 2: after the cut
  // How many phrases are that long, and that long after the cut, for a patch.
  std::vector<quint32> length_count_, cut_count_;
  // The texts' hashes in ascending order, one for each group of records
  // whose text has it, and where the groups of each top 16 bits begin.
  std::vector<quint32> hashes_;
  std::vector<quint32> group_begin_;
  std::vector<quint32> directory_;
  // The records of each group in the base's order, the high bit set where it
  // is the text after the cut (which differs from the lowered one). Two texts
  // of one hash share a group; the search compares the texts.
  std::vector<quint32> entries_;
};

}  // namespace talven
