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

// What a person typed or pasted, kept on one line of a file: its line breaks
// become blanks (line_breaks_to_blanks), and so does every other C0 control
// character and NUL (an escape, a bell), which no text of the persona holds:
// written, it would make the next read call the file damaged. A tab stays:
// the files hold tabs, and items read it as a blank.
inline QString typed_line(const QString& text) {
  QString out = line_breaks_to_blanks(text);
  for (QChar& c : out)
    if (c.unicode() < 0x20 && c != u'\t') c = u' ';
  return out;
}

}  // namespace talven
