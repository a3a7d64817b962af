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

}  // namespace talven
