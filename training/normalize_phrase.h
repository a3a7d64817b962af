#pragma once
// The free-order form of a phrase: its words sorted by character code, single
// blanks, the end mark after the last word. "Ты кто такой?" lower-cased gives
// "кто такой ты?".
#include <QChar>
#include <QString>

namespace talven {

QString NormalizePhrase(const QString& text);

// Hyphen, digits, codes 65..122 and Cyrillic А..я, by Windows-1251 code: the
// characters of a word both here and in the phrase search's tokens. Below
// 0x80 a character is its own Windows-1251 code, and codes 192..255 are
// exactly U+0410..U+044F; nothing else reaches these code ranges. Inline, as
// the search tests every character of every phrase.
inline bool is_phrase_word_character(QChar c) {
  const char16_t u = c.unicode();
  return u == u'-' || (u >= u'0' && u <= u'9') || (u >= 65 && u <= 122) || (u >= 0x0410 && u <= 0x044F);
}

}  // namespace talven
