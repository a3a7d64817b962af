#pragma once
// The data the tolerant reading of an entry works from: the filler words that
// count on neither side, the Russian keys under the Latin ones, and the usual
// ways of writing Russian letters in Latin ones.
#include <QChar>
#include <QStringView>
#include <span>

namespace talven {

// Words that carry no meaning of their own in a chat line ("ну", "слушай",
// "пожалуйста"); written with е for ё.
bool is_filler_word(QStringView word);
// All the filler words, for the spelling of a misspelt one.
std::span<const char16_t* const> filler_words();

// "зовут-то" → "зовут", "давай-ка" → "давай": the emphatic particle after a
// hyphen goes, but not from a question word, where it makes another word
// ("кто-то"). Any other word comes back as it is.
QStringView without_particle(QStringView word);

// Words whose absence from a phrase turns its meaning round: an entry word of
// these must be matched by the phrase.
bool is_negation(QStringView word);

// The word a chat form stands for ("чо" → "что", "щас" → "сейчас", "спс" →
// "спасибо"), given with е for ё; empty for any other word.
QStringView colloquial_word(QStringView word);

// Prepositions and conjunctions ("и", "в", "для").
bool is_joining_word(QStringView word);
// Those and the personal and possessive pronouns: words that say little of
// what a line is about, unlike "кот" or "заболел".
bool is_light_word(QStringView word);

// The Cyrillic letter on the key of a lower-case Latin letter or of , . ; ' [ ] `
// in the standard Russian layout; a null QChar for any other character.
QChar layout_letter(QChar latin);
bool is_layout_key(QChar c);

// One way of writing Cyrillic letters in Latin ones: `latin` (lower case) may
// stand for any of `cyrillic` (one or two letters each).
struct TranslitUnit {
  const char* latin;
  const char16_t* cyrillic[3];
};
std::span<const TranslitUnit> translit_units();

// The consonants after which a writer in Latin letters often leaves out ь.
bool takes_soft_sign(QChar cyrillic);

}  // namespace talven
