#pragma once
// The phrase search's character rules on Windows-1251 bytes, one byte a
// character as the bases hold them: the search's lower case and word
// characters, the tokens of a phrase, and the hash its indexes are keyed on.
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <array>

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
};
const Tables& tables();

inline unsigned char lower(unsigned char b) { return tables().lower[b]; }
inline bool word(unsigned char b) { return tables().word[b]; }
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

}  // namespace phrase_bytes
}  // namespace talven
