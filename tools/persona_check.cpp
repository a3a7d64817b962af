/*
 * Judges the files of a persona directory against the form their readers need, and can also
 * rewrite the training base. CheckPersona runs one check after another on a shared Report; a check
 * takes its lines from read_checked, which judges the bytes, and then judges the items, so a bad
 * file adds problems and the later checks still run. The keyword and training files read on the
 * way feed the keyword table and the phrase search that the phrase checks use.
 * NormaliseTrainingBase and PhraseMoods work without a Report: each hands a change function to
 * edit_records, which locks, reads and writes.
 */
#include "tools/persona_check.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "common/cp1251.h"
#include "common/line_file.h"
#include "common/mood.h"
#include "common/paths.h"
#include "common/text.h"
#include "emotion/character_file.h"
#include "engine/stemmer.h"
#include "engine/tolerant_base.h"
#include "training/normalize_phrase.h"
#include "training/phrase_record.h"

namespace talven::check {
namespace {

// The lines of a persona file after checking its bytes: Windows-1251 text
// of CR LF lines, without tabs.
QStringList read_checked(const QString& dir, const QString& name, Report& r, QByteArray* bytes_out = nullptr) {
  QFile file(paths::in(dir, name));
  if (!file.open(QIODevice::ReadOnly)) {
    r.problems << name + QStringLiteral(": missing or unreadable");
    return {};
  }
  const QByteArray bytes = file.readAll();
  // Handed over before the checks below can return, so the caller has the raw bytes even of a file
  // that then yields no lines; if the file cannot be opened, they stay as they were.
  if (bytes_out) *bytes_out = bytes;
  if (bytes.isEmpty()) {
    r.problems << name + QStringLiteral(": empty file");
    return {};
  }
  if (!bytes.endsWith("\r\n")) r.problems << name + QStringLiteral(": last line has no CR LF");
  // replace works in place, hence the copies. With the CR LF pairs taken out, a CR or LF that is
  // left stood alone: "a\r\nb\n" becomes "ab\n" and is reported.
  if (QByteArray(bytes).replace("\r\n", "").contains('\r') || QByteArray(bytes).replace("\r\n", "").contains('\n'))
    r.problems << name + QStringLiteral(": a line end other than CR LF");
  // 0x98 is the one byte value Windows-1251 leaves unassigned. It is looked for before decoding,
  // while the position still is an offset in the file's bytes.
  if (const qsizetype at = bytes.indexOf('\x98'); at >= 0) {
    r.problems << name + QStringLiteral(": byte 0x98 at offset %1 is not Windows-1251").arg(at);
    return {};
  }
  const QStringList lines = LineReader(decode_cp1251(bytes)).read_all_lines();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString where = QStringLiteral("%1:%2").arg(name).arg(i + 1);
    if (lines[i].contains(u'\t')) r.problems << where + QStringLiteral(": a tab");
  }
  return lines;
}

// A whole number as the programs write it: " 17 ".
std::optional<int> number_item(const QString& line) {
  // One blank on either side, no sign, nine digits at most: 999999999 fits an int, so toInt cannot
  // overflow, and a result is never negative, which lets callers test the upper bound alone. "17"
  // without its blanks gives nullopt.
  static const QRegularExpression form(QStringLiteral("^ (\\d{1,9}) $"));
  const QRegularExpressionMatch m = form.match(line);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toInt();
}

void check_settings(const QString& dir, Report& r) {
  const QStringList lines = read_checked(dir, paths::kSettings, r);
  // first() must not be called on an empty list, which is what read_checked returns for a missing
  // or refused file; having no mode then leads to the complaint below.
  const std::optional<int> mode = lines.isEmpty() ? std::nullopt : number_item(lines.first());
  if (lines.size() != 2 || !mode || *mode > 1)
    r.problems << paths::kSettings + QStringLiteral(": want a display mode line \" 0 \" and a name line");
  QStringList shown;
  for (const QString& line : lines) shown << quoted(line);
  r.summary << QStringLiteral("%1: %2 lines: %3").arg(paths::kSettings).arg(lines.size()).arg(shown.join(u' '));
}

void check_character(const QString& dir, Report& r) {
  const QString& name = paths::kCharacter;
  const QStringList lines = read_checked(dir, name, r);
  // The code below indexes lines[0] to lines[15] without asking again, so any other count has to
  // stop here.
  if (lines.size() != 16) {
    r.problems << QStringLiteral("%1: %2 items, want 16").arg(name).arg(lines.size());
    return;
  }
  for (int i = 1; i <= 16; ++i)
    if (i != 14 && !number_item(lines[i - 1]))
      r.problems << QStringLiteral("%1: item %2 is not a number item: %3").arg(name).arg(i).arg(quoted(lines[i - 1]));
  static const QRegularExpression date(QStringLiteral("^(0[1-9]|[12]\\d|3[01])\\.(0[1-9]|1[0-2])\\.\\d\\d$"));
  if (!date.match(lines[13]).hasMatch())
    r.problems << QStringLiteral("%1: birth date %2 is not dd.mm.yy").arg(name, quoted(lines[13]));
  // The percent items. One that is no number was reported above, and value_or(0) keeps it from
  // being reported a second time.
  for (int i : {10, 11, 12, 13, 15, 16})
    if (number_item(lines[i - 1]).value_or(0) > 100)
      r.problems << QStringLiteral("%1: item %2 above 100 percent").arg(name).arg(i);
  QStringList weights;
  for (int i = 0; i < 9; ++i) weights << trim_blanks(lines[i]);
  r.summary << QStringLiteral(
                   "%1: weights %2; face-only %3, threshold %4, talk %5, human weight %6, born %7, "
                   "prefix %8, suffix %9")
                   .arg(name, weights.join(QStringLiteral(", ")), trim_blanks(lines[9]), trim_blanks(lines[10]),
                        trim_blanks(lines[11]), trim_blanks(lines[12]), lines[13], trim_blanks(lines[14]),
                        trim_blanks(lines[15]));
}

void check_history(const QString& dir, Report& r) {
  const QStringList lines = read_checked(dir, paths::kHistory, r);
  bool good = lines.size() == 16;
  QStringList shown;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const std::optional<int> v = number_item(lines[i]);
    // Once false, good stays false, so one bad item spoils the file but the loop still collects
    // them all for the summary. Items 1 to 8 may be any number; items 9 to 16 hold a mood or 0.
    good = good && v && (i < 8 || *v <= kMoodCount);
    shown << (v ? QString::number(*v) : quoted(lines[i]));
  }
  if (!good) r.problems << paths::kHistory + QStringLiteral(": want 16 number items, the last eight 0..8");
  r.summary << QStringLiteral("%1: %2 items: %3").arg(paths::kHistory).arg(lines.size()).arg(shown.join(u' '));
}

void check_card(const QString& dir, Report& r) {
  const QStringList lines = read_checked(dir, paths::kCard, r);
  if (lines.size() != 3 || lines.contains(QString())) {
    r.problems << paths::kCard + QStringLiteral(": want three non-empty lines");
    return;
  }
  r.summary << QStringLiteral("%1: heading %2, text %3, caption %4 characters")
                   .arg(paths::kCard)
                   .arg(lines[0].size())
                   .arg(lines[1].size())
                   .arg(lines[2].size());
}

// A base of texts followed by their mood digit: opening remarks, stock
// answers, farewells. Farewells are followed by " end" on screen, so they
// end in a blank of their own.
void check_mood_lines(const QString& dir, int n, const char* what, int minimum, Report& r) {
  const QString name = paths::base(n);
  const bool farewells = n == 7;
  const QStringList lines = read_checked(dir, name, r);
  QList<int> counts(kMoodCount, 0);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const QString where = QStringLiteral("%1:%2").arg(name).arg(i + 1);
    // A digit alone has no text, hence the size test. A line refused here is not counted for any
    // mood, and the lines that go on have a mood of 1..8, which keeps the index into counts in
    // range.
    if (line.size() < 2 || !is_mood(line_mood(line))) {
      r.problems << QStringLiteral("%1: no text with a mood digit 1..8: %2").arg(where, quoted(line));
      continue;
    }
    const QString text = line.chopped(1);
    ++counts[line_mood(line) - 1];
    if (text.contains(u'|')) r.problems << where + QStringLiteral(": \"|\" in the text");
    if (farewells && !text.endsWith(u' '))
      r.problems << where + QStringLiteral(": a farewell must end with a blank before \"end\"");
    // The opposite of the rule for farewells: these texts may have no blank at either end, while a
    // farewell must have one at its end.
    if (!farewells && trim_blanks(text) != text) r.problems << where + QStringLiteral(": blanks around the text");
    if (text.count(QStringLiteral("_name_")) > 1)
      r.problems << where + QStringLiteral(": \"_name_\" twice (only the first is replaced)");
  }
  // The minimum holds for each mood and not for the sum: with 5 wanted, forty lines all of mood 1
  // still give seven problems, for moods 2 to 8.
  for (int m = 1; m <= kMoodCount; ++m)
    if (counts[m - 1] < minimum)
      r.problems
          << QStringLiteral("%1: only %2 lines of mood %3 (want %4)").arg(name).arg(counts[m - 1]).arg(m).arg(minimum);
  r.summary << QStringLiteral("%1: %2 %3; per mood %4")
                   .arg(name)
                   .arg(lines.size())
                   .arg(QLatin1String(what), per_mood(counts, 1));
}

// Topic lines: lower-case words, each naming one topic only (by stem), and
// at least three replies, each with a mood digit that does not end the talk.
void check_topics(const QString& dir, Report& r) {
  const QString name = paths::kTopics;
  // A persona may have no topics: it then answers as before.
  if (!QFile::exists(paths::in(dir, name))) {
    r.summary << name + QStringLiteral(": none");
    return;
  }
  const QStringList lines = read_checked(dir, name, r);
  Stemmer stemmer;
  QHash<QString, QString> topic_of_stem;
  int replies = 0;
  static const QRegularExpression word_form(QStringLiteral("^[а-яё]+(-[а-яё]+)*$"));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString where = QStringLiteral("%1:%2").arg(name).arg(i + 1);
    const qsizetype bar = lines[i].indexOf(u'|');
    if (bar <= 0) {
      r.problems << where + QStringLiteral(": no words before \"|\"");
      continue;
    }
    const QString words = lines[i].left(bar);
    for (const QString& w : words.split(u' ')) {
      if (!word_form.match(w).hasMatch()) {
        r.problems << QStringLiteral("%1: %2 is not one lower-case Russian word").arg(where, quoted(w));
        continue;
      }
      // Words clash by stem, not by spelling. The stem is kept with the whole word list of its
      // line, so two forms of one word within a topic are no problem, while the same stem under a
      // different list is.
      const QString stem = stemmer.stem(normal_letters(w));
      const auto other = topic_of_stem.constFind(stem);
      if (other != topic_of_stem.constEnd() && *other != words)
        r.problems << QStringLiteral("%1: %2 names the topic %3 too").arg(where, quoted(w), quoted(*other));
      topic_of_stem.insert(stem, words);
    }
    // split gives one empty item for an empty rest, so a line that ends right after its first "|"
    // is reported twice: for too few replies and for a reply without text.
    const QStringList items = lines[i].mid(bar + 1).split(u'|');
    if (items.size() < 3) r.problems << where + QStringLiteral(": fewer than three replies");
    for (const QString& item : items) {
      ++replies;
      if (item.size() < 2 || !is_mood(line_mood(item)) || item.chopped(1).trimmed().isEmpty())
        r.problems << QStringLiteral("%1: %2 has no text with a mood digit 1..8").arg(where, quoted(item));
      else if (trim_blanks(item.chopped(1)) != item.chopped(1))
        r.problems << QStringLiteral("%1: blanks around %2").arg(where, quoted(item));
    }
  }
  r.summary << QStringLiteral("%1: %2 topics, %3 replies").arg(name).arg(lines.size()).arg(replies);
}

// Prefixes and suffixes go around an answer, which may hold "|" or "_name_" itself.
void check_decorations(const QString& dir, int n, Report& r) {
  const QString name = paths::base(n);
  const QStringList lines = read_checked(dir, name, r);
  int questions = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const QString where = QStringLiteral("%1:%2").arg(name).arg(i + 1);
    if (trim_blanks(line).isEmpty() || trim_blanks(line) != line)
      r.problems << QStringLiteral("%1: empty or blanks around %2").arg(where, quoted(line));
    if (line.contains(u'|') || line.contains(QStringLiteral("_name_")))
      r.problems << where + QStringLiteral(": \"|\" or \"_name_\" (the answer may hold one too)");
    questions += line.endsWith(u'?') ? 1 : 0;
  }
  r.summary << QStringLiteral("%1: %2 lines, %3 ending with \"?\"").arg(name).arg(lines.size()).arg(questions);
  if (lines.size() < 30) r.problems << QStringLiteral("%1: %2 lines, want 30").arg(name).arg(lines.size());
}

// Changes the records of Person/base0.tv3 line by line under the edit lock
// and replaces the file when a line changed (unless `dry`); other lines pass
// through. Returns the number of lines changed, -1 with `error`.
template <class Change>
int edit_records(const QString& dir, bool dry, QString* error, Change change) {
  const QString path = paths::in(dir, paths::base(0));
  // Held until the function returns, so reading, changing and replacing happen under one lock.
  // Taken only for the writing, it would let a change made by another holder after the reading be
  // overwritten.
  const EditLock lock(path);
  if (!lock.held()) {
    *error = EditLock::busy_text();
    return -1;
  }
  bool exists = false;
  QStringList lines = read_lines(path, &exists);
  if (!exists) {
    *error = paths::base(0) + QStringLiteral(" is missing");
    return -1;
  }
  int changed = 0;
  LineWriter writer;
  for (QString& line : lines) {
    const std::optional<PhraseRecord> record = split_record(line);
    if (record && line.mid(record->phrase_key.size(), 2) == QStringLiteral("||")) {
      // The change function does not say whether it did anything; comparing with this copy counts
      // a line once, and not at all when the new text equals the old.
      const QString before = line;
      change(line, *record);
      changed += line != before ? 1 : 0;
    }
    writer.text(line);
  }
  // The order of the tests matters: without a change, or in a dry run, replace_file is not called
  // and the file stays untouched, but the count is still returned.
  if (changed > 0 && !dry && !replace_file(path, writer.bytes(), error)) return -1;
  return changed;
}

}  // namespace

Report CheckPersona(const QString& dir, const QString& small_talk_file, bool verbose) {
  Report r;
  r.verbose = verbose;
  check_settings(dir, r);
  check_character(dir, r);
  check_history(dir, r);
  check_card(dir, r);

  const QStringList keyword_lines = read_checked(dir, paths::base(8), r);
  check_keywords(keyword_lines, r);
  const KeywordTable keywords(keyword_lines);

  QByteArray training;
  const QStringList training_lines = read_checked(dir, paths::base(0), r, &training);
  // The threshold the turn uses, defaults and all.
  const PhraseOutcomes search(training, load_character_file(dir, nullptr).match_threshold);
  check_training_base(training_lines, keywords, search, r);

  check_mood_lines(dir, 2, "opening remarks", 5, r);
  check_decorations(dir, 4, r);
  check_decorations(dir, 5, r);
  check_mood_lines(dir, 6, "stock answers", 10, r);
  check_mood_lines(dir, 7, "farewells", 4, r);
  check_topics(dir, r);
  if (!small_talk_file.isEmpty()) check_small_talk(small_talk_file, keywords, search, r);
  return r;
}

int NormaliseTrainingBase(const QString& dir, QString* error) {
  return edit_records(dir, false, error, [](QString& line, const PhraseRecord& record) {
    if (record.order_flag() != u'0') return;
    // The key is two flags, the mood digit and then the phrase. The first three characters stay,
    // the phrase is replaced by its lowered and normalised form, and the rest from "||" on is
    // kept. For the phrase "how you" the key has 3 + 7 = 10 characters, so mid(10) starts at "||".
    line = line.left(3) + NormalizePhrase(record.phrase().toLower()) + line.mid(record.phrase_key.size());
  });
}

int PhraseMoods(const QString& dir, bool fix, QStringList* changes, QString* error) {
  bool exists = false;
  const KeywordTable keywords(read_lines(paths::in(dir, paths::base(8)), &exists));
  if (!exists) {
    *error = paths::base(8) + QStringLiteral(" is missing");
    return -1;
  }
  // A phrase taught in two moods is a smiley's twin: the person clicks that
  // smiley. A self-use question's mood says when the persona asks it.
  QSet<QString> keys;
  // mid(2) drops both flags and leaves mood digit and phrase, such as "3hello", so a twin counts
  // whatever its flags are. The set is filled from the whole base first, since a twin may stand on
  // a later line.
  for (const QString& line : read_lines(paths::in(dir, paths::base(0))))
    if (const std::optional<PhraseRecord> record = split_record(line)) keys.insert(record->phrase_key.mid(2));
  int number = 0;
  return edit_records(dir, !fix, error, [&](QString& line, const PhraseRecord& record) {
    ++number;
    if (record.self_use_flag() == u'1') return;
    // A free-order phrase may be typed in any order: every word may stand after a blank.
    const QString typed = record.order_flag() == u'1' ? record.phrase() : QStringLiteral("_ ") + record.phrase();
    const std::optional<int> guess = keywords.guess(typed);
    const int have = record.phrase_mood();
    const int got = guess.value_or(1);
    const QString hits = listed(keywords.hits(typed));
    // Noted even if the mood then stays. A phrase of mood 4 with such keywords, and no twin in
    // mood 1, gives two entries, this one and "4 -> 1", but counts once in the result.
    if (!guess)
      *changes << QStringLiteral("%1: %2 mood %3: keywords of two moods %4, uncertain")
                      .arg(number)
                      .arg(quoted(record.phrase()))
                      .arg(have)
                      .arg(hits);
    if (got == have || keys.contains(mood_code(got) + record.phrase())) return;
    *changes << QStringLiteral("%1: %2 mood %3 -> %4 %5")
                    .arg(number)
                    .arg(quoted(record.phrase()))
                    .arg(have)
                    .arg(got)
                    .arg(hits);
    // Index 2 is the mood digit, after the two flags. In a dry run this alters only the line in
    // memory, which is enough for edit_records to count it.
    line[2] = mood_code(got);
  });
}

}  // namespace talven::check
