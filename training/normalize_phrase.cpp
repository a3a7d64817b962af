#include "training/normalize_phrase.h"

#include <QStringList>
#include <algorithm>

namespace talven {

QString NormalizePhrase(const QString& text) {
  qsizetype n = text.size();
  QString end_mark;
  // Each test looks at the text as typed, so "..." and "?!" undo part of the
  // first test's cut rather than adding to it.
  if (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('!')) || text.endsWith(QLatin1Char('?'))) {
    end_mark = text.right(1);
    n -= 1;
  }
  if (text.endsWith(QStringLiteral("..."))) {
    end_mark = QStringLiteral("...");
    n -= 2;
  }
  if (text.endsWith(QStringLiteral("?!"))) {
    end_mark = QStringLiteral("?!");
    n -= 1;
  }
  if (text.endsWith(QStringLiteral("!?"))) {
    end_mark = QStringLiteral("!?");
    n -= 1;
  }

  QStringList words;
  QString word;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (is_phrase_word_character(c)) {
      word += c;
    } else if (!word.isEmpty()) {
      words.append(word);
      word.clear();
    }
  }
  if (!word.isEmpty()) words.append(word);

  // UTF-16 order equals Windows-1251 order on word characters; a prefix sorts first.
  std::stable_sort(words.begin(), words.end());
  return words.join(QLatin1Char(' ')) + end_mark;
}

}  // namespace talven
