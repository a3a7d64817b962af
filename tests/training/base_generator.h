#pragma once
// Training bases made up for the analysis tests and the benchmark.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <random>

#include "common/cp1251.h"

namespace talven::testing {

template <typename T>
const T& pick_one(std::mt19937& gen, const QList<T>& from) {
  return from.at(std::uniform_int_distribution<qsizetype>(0, from.size() - 1)(gen));
}

inline int draw(std::mt19937& gen, int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen); }

// Small pools so that twins, identical keys and prefixes turn up often, with
// every kind of line the format allows and several it does not.
inline QByteArray awkward_training_base(std::mt19937& gen) {
  static const QStringList kFlags = {
      QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
      QStringLiteral("А"),  // sorts above the digits
      QStringLiteral("„"),  // above А as text, below it as a Windows-1251 byte
  };
  static const QStringList kPhrases = {
      QStringLiteral("а"),
      QStringLiteral("п"),
      QStringLiteral("привет"),
      QStringLiteral("привет как"),
      QStringLiteral("привет как дела"),
      QStringLiteral("ты кто?"),
      QStringLiteral("ab"),
      QStringLiteral("|"),
      QStringLiteral("x|y"),
  };
  static const QStringList kOdd = {
      QString(),
      QStringLiteral("-"),
      QStringLiteral("ab"),
      QStringLiteral("|||"),
      QStringLiteral("10"),
      QStringLiteral("101"),
      QStringLiteral("101|x1"),
      QStringLiteral("1|1ab||x2"),
      QStringLiteral("101привет"),
      QStringLiteral("111привет как"),
      QStringLiteral("1011|"),
      QStringLiteral("||||"),
      QStringLiteral("0016"),
  };
  static const QStringList kEnds = {QStringLiteral("\r\n"), QStringLiteral("\r\n"), QStringLiteral("\r\n"),
                                    QStringLiteral("\r"), QStringLiteral("\n")};
  QString text;
  const int count = draw(gen, 0, 30);
  for (int i = 0; i < count; ++i) {
    QString line;
    if (draw(gen, 0, 4) == 0) {
      line = pick_one(gen, kOdd);
    } else {
      line = pick_one(gen, kFlags) + QString::number(draw(gen, 0, 1)) + QString::number(draw(gen, 1, 2)) +
             pick_one(gen, kPhrases) + QStringLiteral("||");
      const int replies = draw(gen, 1, 3);
      for (int r = 0; r < replies; ++r) {
        if (r > 0) line += QLatin1Char('|');
        line += QStringLiteral("ответ") + QString::number(draw(gen, 0, 8));
      }
    }
    text += line;
    if (i + 1 < count || draw(gen, 0, 3) > 0) text += pick_one(gen, kEnds);
  }
  return encode_cp1251(text);
}

// A base as people teach it: phrases of one to six words, most with the word
// order fixed, some free-order twins, one to four replies each.
inline QByteArray realistic_training_base(int records, unsigned seed) {
  std::mt19937 gen(seed);
  static const QString kLetters = QStringLiteral("абвгдежзийклмнопрстуфхцчшщыьэюя");
  QStringList words;
  for (int w = 0; w < 600; ++w) {
    QString word;
    const int length = draw(gen, 1, 9);
    for (int c = 0; c < length; ++c) word += kLetters.at(draw(gen, 0, kLetters.size() - 1));
    words.append(word);
  }
  static const QStringList kMarks = {QString(), QStringLiteral("?"), QStringLiteral("!"), QStringLiteral("."),
                                     QStringLiteral("...")};
  QString text;
  QStringList phrases;
  for (int r = 0; r < records; ++r) {
    QString phrase;
    if (!phrases.isEmpty() && draw(gen, 0, 19) == 0) {
      phrase = pick_one(gen, phrases);  // taught again with the other order flag or mood
    } else {
      const int count = draw(gen, 1, 6);
      for (int w = 0; w < count; ++w) phrase += (w ? QStringLiteral(" ") : QString()) + pick_one(gen, words);
      phrase += pick_one(gen, kMarks);
      phrases.append(phrase);
    }
    QString line = QString::number(draw(gen, 0, 3) ? 1 : 0) + QString::number(draw(gen, 0, 4) ? 0 : 1) +
                   QString::number(draw(gen, 1, 8)) + phrase + QStringLiteral("||");
    const int replies = draw(gen, 1, 4);
    for (int k = 0; k < replies; ++k) {
      if (k) line += QLatin1Char('|');
      const int count = draw(gen, 1, 8);
      for (int w = 0; w < count; ++w) line += (w ? QStringLiteral(" ") : QString()) + pick_one(gen, words);
      line += QString::number(draw(gen, 0, 8));
    }
    text += line + QStringLiteral("\r\n");
  }
  return encode_cp1251(text);
}

}  // namespace talven::testing
