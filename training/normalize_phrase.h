#pragma once
// The free-order form of a phrase: its words sorted by character code, single
// blanks, the end mark after the last word. "Ты кто такой?" lower-cased gives
// "кто такой ты?".
#include <QString>

namespace talven {

QString NormalizePhrase(const QString& text);

// Hyphen, digits, codes 65..122 and Cyrillic А..я, by Windows-1251 code.
bool is_phrase_word_character(QChar c);

}  // namespace talven
