#pragma once
// A conversation kept as a check: "> what the person says", then what the
// answer must be ("< text", "< /regular expression/", "<taught", "<stock",
// "<face", "<none", "<end", "<mood N"). "<" lines before the first ">" are
// about the opening remark; "#" starts a comment; "@seed N", "@date DD.MM.YY"
// and "@hour H" fix the run.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

#include "chat/reaction.h"

namespace talven {

struct Expectation {
  enum class Kind { Text, Pattern, Taught, Stock, Topic, Face, None, End, Mood };
  Kind kind = Kind::Text;
  int line = 0;  // in the file, from 1
  QString text;  // Text; the pattern as written for Pattern
  QRegularExpression pattern;
  int mood = 0;
};

struct CheckStep {
  int line = 0;  // of the "> " line; 0 for the opening remark
  QString said;  // what the person says
  QList<Expectation> expected;
};

struct CheckScript {
  bool opening = false;  // the first step is the opening remark
  QList<CheckStep> steps;
  std::optional<quint32> seed;
  std::optional<QDate> date;
  std::optional<int> hour;
};

// The file's text; `errors` gets "строка N: ..." for every line it cannot read.
CheckScript parse_check(const QString& text, QStringList* errors);

// The expectation met by the reaction, or why not: "строка N: ожидалось ..., ответ ...".
QString check_difference(const Expectation& expected, const Reaction& reaction);

// The reaction in a few words, as a difference names it.
QString describe_reaction(const Reaction& reaction);

}  // namespace talven
