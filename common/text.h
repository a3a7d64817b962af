#pragma once
#include <QString>

namespace talven {

// Leading and trailing blanks removed; tabs and other white space stay, as
// the persona's texts are trimmed everywhere.
inline QString trim_blanks(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text.at(first) == u' ') ++first;
  while (last > first && text.at(last - 1) == u' ') --last;
  return text.mid(first, last - first);
}

// CR LF, a lone CR and a lone LF each become one blank: a text that must stay
// on one line of a file keeps its words apart.
inline QString line_breaks_to_blanks(QString text) {
  if (!text.contains(u'\r') && !text.contains(u'\n')) return text;
  return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
}

}  // namespace talven
