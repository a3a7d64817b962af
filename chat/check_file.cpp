/*
 * Reads a written conversation into steps with expectations, and judges a reaction against one
 * expectation at a time. parse_check sorts lines by their first character and attaches each
 * readable "<" line to the latest step, so the order of lines matters. It goes on after a mistake,
 * so one pass collects an error for every bad line; the caller must look at the errors before
 * using the script. check_difference returns an empty string when an expectation is met, and
 * otherwise a message built from the descriptions of both sides.
 */
#include "chat/check_file.h"

#include "chat/chat_options.h"
#include "chat/chat_output.h"

namespace talven {
namespace {

using Kind = Expectation::Kind;

// "<taught" and its kind; the words are English so that a file reads the same
// wherever it was written.
std::optional<Kind> keyword_kind(const QString& word) {
  if (word == QStringLiteral("taught")) return Kind::Taught;
  if (word == QStringLiteral("stock")) return Kind::Stock;
  if (word == QStringLiteral("topic")) return Kind::Topic;
  if (word == QStringLiteral("face")) return Kind::Face;
  if (word == QStringLiteral("none")) return Kind::None;
  if (word == QStringLiteral("end")) return Kind::End;
  return std::nullopt;
}

// What follows "<": " text", " /pattern/" or "/pattern/i", or a keyword.
std::optional<Expectation> parse_expectation(const QString& rest, int line, QString* why) {
  Expectation e;
  e.line = line;
  // One space after "<" is a separator and is dropped; further spaces belong to the text.
  const QString body = rest.startsWith(u' ') ? rest.mid(1) : rest;
  // The length test tells a pattern from a short text. "/a/i" has four characters, so mid(1, 4 -
  // 3) yields "a"; "/a/" yields "a" by mid(1, 3 - 2). "/i" is only two long, which is not more
  // than 2, so it is left to be plain text.
  const bool flagged = body.endsWith(QStringLiteral("/i"));
  if (body.size() >= 2 && body.startsWith(u'/') && (body.endsWith(u'/') || flagged) &&
      body.size() > (flagged ? 2 : 1)) {
    e.kind = Kind::Pattern;
    e.text = body;
    e.pattern.setPattern(body.mid(1, body.size() - (flagged ? 3 : 2)));
    if (flagged) e.pattern.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    if (!e.pattern.isValid()) {
      *why = QStringLiteral("неверное регулярное выражение %1: %2").arg(body, e.pattern.errorString());
      return std::nullopt;
    }
    return e;
  }
  // The leading space is what separates text from keywords: "< taught" expects the word itself,
  // "<taught" a taught answer.
  if (rest.startsWith(u' ')) {
    e.kind = Kind::Text;
    e.text = body;
    return e;
  }
  const QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
  if (words.size() == 2 && words[0] == QStringLiteral("mood")) {
    bool ok = false;
    e.mood = words[1].toInt(&ok);
    // The range is that of mood_emoji's table, 0 being the farewell. "mood 9" or "mood x" falls
    // through to the error at the end.
    if (ok && e.mood >= 0 && e.mood <= 8) {
      e.kind = Kind::Mood;
      return e;
    }
  }
  if (words.size() == 1) {
    if (const auto kind = keyword_kind(words[0])) {
      e.kind = *kind;
      return e;
    }
  }
  *why = QStringLiteral(
             "непонятное ожидание «<%1»: после «<» пробел и текст, /выражение/, taught, topic, stock, face, none, "
             "end или mood N")
             .arg(rest);
  return std::nullopt;
}

// Splits the line at its first space. With no space, left(-1) gives the whole line as the name and
// the value is empty, so a bare "@seed" is reported as a wrong value. A repeated directive
// replaces the earlier one. A wrong value may still leave its field set, so the script is usable
// only if no error was reported.
bool directive(CheckScript& script, const QString& text, QString* why) {
  const qsizetype blank = text.indexOf(u' ');
  const QString name = text.left(blank);
  const QString value = blank < 0 ? QString() : text.mid(blank + 1).trimmed();
  bool ok = false;
  if (name == QStringLiteral("@seed")) {
    script.seed = value.toUInt(&ok);
  } else if (name == QStringLiteral("@date")) {
    script.date = parse_chat_date(value);
    ok = script.date.has_value();
  } else if (name == QStringLiteral("@hour")) {
    script.hour = value.toInt(&ok);
    // The field was assigned on the line above, so it can be read even when toInt failed; ok
    // already holds that failure.
    ok = ok && *script.hour >= 0 && *script.hour <= 23;
  } else {
    *why = QStringLiteral("непонятная строка «%1»: известны @seed, @date и @hour").arg(text);
    return false;
  }
  if (!ok) *why = QStringLiteral("неверное значение в «%1»").arg(text);
  return ok;
}

QString describe_expectation(const Expectation& e) {
  switch (e.kind) {
    case Kind::Text: return QStringLiteral("«%1»").arg(e.text);
    case Kind::Pattern: return e.text;
    case Kind::Taught: return QStringLiteral("выученный ответ");
    case Kind::Stock: return QStringLiteral("запасной ответ");
    case Kind::Topic: return QStringLiteral("ответ на тему");
    case Kind::Face: return QStringLiteral("только лицо");
    case Kind::None: return QStringLiteral("нет ответа");
    case Kind::End: return QStringLiteral("конец разговора");
    case Kind::Mood: return QStringLiteral("настроение %1 (%2)").arg(e.mood).arg(mood_word(e.mood));
  }
  return {};
}

bool shows_mood(const Reaction& r) { return !r.words.isEmpty() || r.face_only || r.ended; }

// A refused line meets no expectation, not even "none". The text must equal the words exactly,
// case and spaces included.
bool met(const Expectation& e, const Reaction& r) {
  if (r.kind == ReactionKind::Refused) return false;
  switch (e.kind) {
    case Kind::Text: return r.words == e.text;
    // The pattern may match anywhere in the words, so it needs ^ and $ to cover the whole answer.
    // Empty words never match, even if the pattern would accept them.
    case Kind::Pattern: return !r.words.isEmpty() && e.pattern.match(r.words).hasMatch();
    case Kind::Taught: return r.how.source == AnswerAccount::Source::Taught;
    case Kind::Stock: return r.how.source == AnswerAccount::Source::Stock;
    case Kind::Topic: return r.how.source == AnswerAccount::Source::Topic;
    case Kind::Face: return r.face_only;
    case Kind::None: return r.words.isEmpty() && !r.face_only && !r.ended;
    case Kind::End: return r.ended;
    // The number is compared only when the reaction shows a mood; a silent one fails whatever its
    // field holds.
    case Kind::Mood: return shows_mood(r) && r.mood == e.mood;
  }
  return false;
}

}  // namespace

CheckScript parse_check(const QString& text, QStringList* errors) {
  CheckScript script;
  const QStringList lines = text.split(u'\n');
  int number = 0;
  for (QString line : lines) {
    ++number;
    // Drops the carriage return of a CRLF file; otherwise it would become part of the spoken line
    // or the expected text.
    if (line.endsWith(u'\r')) line.chop(1);
    // A byte order mark must go before the first character is examined, or the first line would
    // not be recognised.
    if (number == 1 && line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
    if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
    QString why;
    if (line.startsWith(u'@')) {
      if (!directive(script, line, &why)) errors->append(QStringLiteral("строка %1: %2").arg(number).arg(why));
    } else if (line.startsWith(u'>')) {
      // Only one space is removed: "> hi" and ">hi" both say "hi", while a second space is spoken.
      // A lone ">" says an empty line.
      script.steps.append({number, line.mid(line.startsWith(QStringLiteral("> ")) ? 2 : 1), {}});
    } else if (line.startsWith(u'<')) {
      const std::optional<Expectation> e = parse_expectation(line.mid(1), number, &why);
      if (!e) {
        errors->append(QStringLiteral("строка %1: %2").arg(number).arg(why));
        continue;
      }
      // An expectation before any ">" needs a step to belong to. Its line number 0 makes
      // run_check_script ask for the opening remark instead of entering a line.
      if (script.steps.isEmpty()) {
        script.opening = true;
        script.steps.append({0, QString(), {}});
      }
      script.steps.last().expected.append(*e);
    } else {
      errors->append(QStringLiteral("строка %1: непонятная строка «%2»: строки начинаются с «>», «<», «#» или «@»")
                         .arg(number)
                         .arg(line));
    }
  }
  return script;
}

// An answered end without words or a face leaves said empty, and the notes then stand alone. With
// the words "Пока", mood 0, an end and no account, the result is "«Пока» (прощание; конец
// разговора)".
QString describe_reaction(const Reaction& r) {
  if (r.kind == ReactionKind::Refused) return QStringLiteral("реплика не принята (%1)").arg(r.refusal);
  QString said;
  if (!r.answered)
    said = QStringLiteral("нет ответа");
  else if (!r.words.isEmpty())
    said = QStringLiteral("«%1»").arg(r.words);
  else if (r.face_only)
    said = QStringLiteral("только лицо");
  else if (!r.ended)
    said = QStringLiteral("нет ответа");
  QStringList notes;
  if (shows_mood(r)) notes << mood_word(r.mood);
  const QString how = account_text(r);
  if (!how.isEmpty()) notes << how;
  if (r.ended) notes << QStringLiteral("конец разговора");
  if (said.isEmpty()) return notes.join(QStringLiteral("; "));
  return notes.isEmpty() ? said : QStringLiteral("%1 (%2)").arg(said, notes.join(QStringLiteral("; ")));
}

QString check_difference(const Expectation& expected, const Reaction& reaction) {
  if (met(expected, reaction)) return {};
  // The two descriptions go into a single arg call, which fills both places in one pass. With
  // separate calls, a "%3" inside the expected text would be taken for a place to fill.
  return QStringLiteral("строка %1: ожидалось %2, ответ %3")
      .arg(expected.line)
      .arg(describe_expectation(expected), describe_reaction(reaction));
}

}  // namespace talven
