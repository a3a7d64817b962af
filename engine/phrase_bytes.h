#pragma once
// The phrase search's character rules on Windows-1251 bytes, one byte a
// character as the bases hold them: the search's lower case and word
// characters, the tokens of a phrase, and the hash its indexes are keyed on.
#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <array>
#include <vector>

#include "training/normalize_phrase.h"

namespace talven {

// Latin and Cyrillic without the table lookup: the search lowers every phrase.
inline QChar lower_char(QChar ch) {
  const char16_t c = ch.unicode();
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? QChar(char16_t(c + 32)) : ch;
  if (c >= 0x0430 && c <= 0x044F) return ch;
  if (c >= 0x0410 && c <= 0x042F) return QChar(char16_t(c + 32));
  return ch.toLower();
}

namespace phrase_bytes {

struct Tables {
  std::array<unsigned char, 256> lower;  // the byte of lower_char of the byte's character
  std::array<bool, 256> word;            // is_phrase_word_character of it
  std::array<bool, 256> letter;          // QChar::isLetterOrNumber of it, for the tolerant search
};
// Made when the program starts: the indexes look a table up for every byte of every phrase.
extern const Tables kTables;

inline unsigned char lower(unsigned char b) { return kTables.lower[b]; }
inline bool word(unsigned char b) { return kTables.word[b]; }
inline bool letter(unsigned char b) { return kTables.letter[b]; }
inline unsigned char at(QByteArrayView text, qsizetype i) { return static_cast<unsigned char>(text[i]); }

// The end marks of the tokeniser: "." (also for "!", "..." and none), "?", "?!", "!?".
enum EndMark : unsigned char { kDotMark = 1, kQuestionMark, kQuestionBangMark, kBangQuestionMark };

// As the tokeniser reads the end of a text: its mark, and how many
// characters come before it.
EndMark end_mark(QByteArrayView text, qsizetype& body);

// The phrase end cut: "...", then ".", then "!"; the length left.
qsizetype cut_length(QByteArrayView text);

// Horner's rule over lowered bytes, so that the hash of a text grows a
// character at a time, as the search tries the pieces of an entry.
inline constexpr quint64 kHashBase = 0x100000001B3ULL;
inline quint64 hash_step(quint64 h, unsigned char lowered) { return h * kHashBase + lowered + 1; }
quint64 finish_hash(quint64 h);

// Words by their bytes (lowered when kLowered), one after the other in one
// buffer, found by hash: the vocabularies of the indexes, looked up for
// every word of every phrase, so kept small and close together. Numbered
// from `first` in the order they came.
template <bool kLowered>
class ByteWords {
 public:
  explicit ByteWords(quint32 first = 0) : begin_(first + 1, 0), hash_(first, 0), slots_(1024, 0), first_(first) {}

  static unsigned char fold(unsigned char b) { return kLowered ? lower(b) : b; }
  static quint64 hash_of(QByteArrayView w) {
    quint64 h = 0;
    for (qsizetype i = 0; i < w.size(); ++i) h = hash_step(h, fold(at(w, i)));
    return finish_hash(h);
  }

  // The number of `w` (folded), added when new; `hash` is hash_of(w).
  quint32 add(QByteArrayView w, quint64 hash) {
    std::size_t mask = slots_.size() - 1;
    std::size_t s = hash & mask;
    for (;; s = (s + 1) & mask) {
      const quint32 held = slots_[s];
      if (held == 0) break;
      if (hash_[held - 1] == hash && same(w, held - 1)) return held - 1;
    }
    const quint32 id = end();
    for (qsizetype i = 0; i < w.size(); ++i) blob_.append(static_cast<char>(fold(at(w, i))));
    begin_.push_back(static_cast<quint32>(blob_.size()));
    hash_.push_back(hash);
    slots_[s] = id + 1;
    // At most half full, so a word not there is told at the first or second slot.
    if ((hash_.size() - first_) * 2 > slots_.size()) {
      slots_.assign(slots_.size() * 2, 0);
      mask = slots_.size() - 1;
      for (quint32 k = first_; k <= id; ++k) {
        std::size_t t = hash_[k] & mask;
        while (slots_[t] != 0) t = (t + 1) & mask;
        slots_[t] = k + 1;
      }
    }
    return id;
  }
  // The number of a word given folded already, -1 for none.
  qint64 find(QByteArrayView folded, quint64 hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
      const quint32 held = slots_[s];
      if (held == 0) return -1;
      if (hash_[held - 1] == hash && word(held - 1) == folded) return held - 1;
    }
  }

  QByteArrayView word(quint32 id) const {
    return QByteArrayView(blob_).sliced(begin_[id], begin_[id + 1] - begin_[id]);
  }
  quint64 hash(quint32 id) const { return hash_[id]; }
  quint32 end() const { return static_cast<quint32>(begin_.size() - 1); }

 private:
  // Byte by byte: words are short, and a call of memcmp costs more.
  bool same(QByteArrayView w, quint32 id) const {
    const quint32 b = begin_[id];
    if (begin_[id + 1] - b != w.size()) return false;
    for (qsizetype i = 0; i < w.size(); ++i)
      if (static_cast<unsigned char>(blob_[b + i]) != fold(at(w, i))) return false;
    return true;
  }

  QByteArray blob_;
  std::vector<quint32> begin_;
  std::vector<quint64> hash_;
  std::vector<quint32> slots_;  // number + 1, 0 for none
  quint32 first_;
};

}  // namespace phrase_bytes
}  // namespace talven
