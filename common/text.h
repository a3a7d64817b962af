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

// What a person typed or pasted, kept on one line of a file: CR LF, a lone
// CR and a lone LF each become one blank, and so does every other C0 control
// character and NUL (an escape, a bell), which no text of the persona holds:
// written, it would make the next read call the file damaged. A tab stays:
// the files hold tabs, and items read it as a blank.
inline QString typed_line(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
    out += c.unicode() < 0x20 && c != u'\t' ? QChar(u' ') : c;
  }
  return out;
}

}  // namespace talven
