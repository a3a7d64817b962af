#pragma once
// How the tolerant search reads a person's line against what the base knows:
// letters normalised, a word typed in the Latin layout or in Latin letters
// read as the Russian word it stands for, a misspelt word read as the known
// word it nearly is, fillers left out. Each change is kept as a reading, so
// the persona can later say how it understood the line.
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "engine/tolerant_base.h"

namespace talven {

enum class ReadingKind {
  Letters,   // ё as е, a letter repeated three times or more taken once
  Layout,    // typed with the Latin layout on: "gjrf" for "пока"
  Translit,  // Russian in Latin letters: "spasibo" for "спасибо"
  Spelling,  // "харашо" for "хорошо"
  Chat,      // the way chat writes a word: "щас" for "сейчас"
};

struct WordReading {
  QString typed;  // as the person typed it, without the punctuation around it
  QString read;   // the word it was read as
  ReadingKind kind = ReadingKind::Letters;
  bool operator==(const WordReading&) const = default;
};

// "харашо → хорошо"
QString reading_text(const WordReading& reading);

struct EntryWords {
  QStringList words;       // as read, fillers left out
  std::vector<int> stems;  // their stem ids in the base, -1 for a stem no phrase has
  std::vector<bool> negation;
  std::vector<bool> light;  // a preposition, conjunction or pronoun
  QList<WordReading> readings;
  QStringList fillers;  // the fillers left out, as read
};

// `user_name` is never read as another word.
EntryWords read_entry(QStringView entry, const TolerantBase& base, const QString& user_name);

}  // namespace talven
