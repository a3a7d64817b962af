#pragma once
// The tokens of every phrase of a phrase base (the word-set passes' tokens:
// lowered runs of word characters, empty runs included, then the end mark),
// as ids, and for each token the records that hold it, in the base's order.
// The word-set passes find the records that share enough tokens with an
// entry through it, and the passes that look for an entry inside a phrase
// the records whose words can hold the entry's.
#include <QByteArrayView>
#include <span>
#include <utility>
#include <vector>

#include "engine/phrase_bytes.h"

namespace talven {

class PhraseBase;
struct PhraseEdit;

class TokenIndex {
 public:
  explicit TokenIndex(const PhraseBase& base);
  // The index of `base` made from that of the version before it and how
  // their records differ. The words keep their ids, and those new to the
  // base come after them; a word no record holds any more keeps its id with
  // no records and stands in no order of words. Otherwise it is what a
  // fresh index is (same_as).
  TokenIndex(const TokenIndex& before, const PhraseBase& base, const PhraseEdit& edit);

  // The same records under the same words, part for part, the words' ids
  // aside (for tests).
  bool same_as(const TokenIndex& other) const;

  // Id 0 is the empty token, 1..4 the end marks ".", "?", "?!", "!?"; words
  // follow from kFirstWord.
  static constexpr quint32 kEmpty = 0;
  static constexpr quint32 kFirstWord = 5;

  // The id of a word (lowered bytes) some phrase holds; -1 for none.
  qint64 word_id(QByteArrayView lowered) const;
  std::span<const quint32> tokens(qsizetype record) const {
    return std::span<const quint32>(tokens_).subspan(token_begin_[record],
                                                     token_begin_[record + 1] - token_begin_[record]);
  }
  // The records holding the token, each once, in the base's order.
  std::span<const quint32> records_with(quint32 id) const { return slice(with_, with_begin_, id); }
  // Those that hold it more than once.
  std::span<const quint32> records_repeating(quint32 id) const { return slice(repeating_, repeating_begin_, id); }
  std::span<const quint32> records_with_empty() const { return records_with(kEmpty); }
  // The fewest tokens a record has (2 at least: a run and the end mark).
  qsizetype fewest_tokens() const { return fewest_; }

  // The records whose phrase may hold `lowered` (the entry of a pass that
  // looks for it inside the phrase, lowered, every character a byte): each
  // run of word characters of it stands in a word of the phrase, whole when
  // the entry goes on past it on both sides, as the end or the start of a
  // word when the entry begins or ends in it. Every record that holds it is
  // among them, in the base's order; `all` when it is cheaper to try every
  // record.
  struct Candidates {
    bool all = false;
    std::vector<quint32> records;
  };
  Candidates containing(QByteArrayView lowered) const;

 private:
  using Vocabulary = phrase_bytes::ByteWords<true>;
  struct Chunk;

  static std::span<const quint32> slice(const std::vector<quint32>& v, const std::vector<quint32>& begin, quint32 id) {
    return std::span<const quint32>(v).subspan(begin[id], begin[id + 1] - begin[id]);
  }
  QByteArrayView word(quint32 id) const { return words_.word(id); }
  void make_lists(int chunks);
  static void read_tokens(const PhraseBase& base, qsizetype from, qsizetype to, Vocabulary& words,
                          std::vector<quint32>& tokens, std::vector<quint32>& begin);
  void sort_words();
  std::vector<qsizetype> totals(const std::vector<quint32>& order) const;
  qsizetype range_total(bool reversed, QByteArrayView piece, std::pair<qsizetype, qsizetype>& range) const;

  qsizetype records_ = 0;
  std::vector<quint32> tokens_;
  std::vector<quint32> token_begin_;
  std::vector<quint32> with_, with_begin_;
  std::vector<quint32> repeating_, repeating_begin_;
  qsizetype fewest_ = 2;

  Vocabulary words_;
  // Words in byte order, and in the byte order of their reversed bytes, with
  // the running total of their records, for the beginnings and ends of words.
  std::vector<quint32> by_start_, by_end_;
  std::vector<qsizetype> start_totals_, end_totals_;
};

}  // namespace talven
