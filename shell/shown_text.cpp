/*
 * Builds the text for the screen from a copy, first removing the farewell's end mark, then raising
 * the first letter.
 */
#include "shell/shown_text.h"

#include "common/mood.h"
#include "common/text.h"
#include "engine/transcript.h"

namespace talven {

QString shown_line(const QString& line, bool farewell) {
  QString shown = line;
  if (farewell) {
    QString words = line.startsWith(kPersonaPrefix) ? line.mid(kPersonaPrefix.size()) : line;
    // The mark goes before the blanks: "Пока! end" becomes "Пока! ", then "Пока!". A farewell of
    // the mark alone shows mood_in_words(0).
    if (words.endsWith(QLatin1String("end"))) words.chop(3);
    words = trim_blanks(words);
    shown = kPersonaPrefix + (words.isEmpty() ? mood_in_words(0) : words);
  }
  if (shown.startsWith(kPersonaPrefix) && shown.size() > kPersonaPrefix.size()) {
    QChar& first = shown[kPersonaPrefix.size()];
    if (first.isLower()) first = first.toUpper();
  }
  return shown;
}

}  // namespace talven
