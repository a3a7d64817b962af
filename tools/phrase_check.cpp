/*
 * Checks keywords, training base and sample lines by running the engine's own guess and search.
 * KeywordTable gives the guess a random source that notices being drawn, and PhraseOutcomes gives
 * the search one whose draws are planned, so that chance can be turned into shares. The searched
 * base is a copy whose replies are record numbers, which tells what was found. check_training_base
 * parses the lines, judges the records one by one and then searches for the fixed-order phrases;
 * check_small_talk guesses a mood for a line and searches with it. Both need the table and the
 * search built beforehand.
 */
#include "tools/phrase_check.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>

#include "common/cp1251.h"
#include "common/dialogue_state.h"
#include "common/line_file.h"
#include "common/mood.h"
#include "common/paths.h"
#include "common/random.h"
#include "common/text.h"
#include "engine/keyword_mood.h"
#include "engine/phrase_search.h"
#include "training/normalize_phrase.h"
#include "training/phrase_record.h"
#include "training/vocabulary_analysis.h"

namespace talven::check {
namespace {

const QString kTraining = paths::base(0);
const QString kKeywords = paths::base(8);

bool has_yo(const QString& text) { return text.contains(u'ё') || text.contains(u'Ё'); }

QString percent(double share) { return QStringLiteral("%1%").arg(qRound(100 * share)); }

// Tells whether the keyword guess turned the mood random.
class WatchedRandom final : public Random {
 public:
  // The value does not matter, only that one was asked for. drawn is never reset, so each question
  // needs a fresh object.
  double Rnd() override {
    drawn = true;
    return 0;
  }
  bool drawn = false;
};

// Opens the gate of one text pass, or of all eight (0), and shuts every
// other gate of the search. With one gate open no pass before it can find a
// record, so each pass that runs draws its gate in turn: the k-th draw is
// the gate of the k-th pass that runs (an entry that asks skips 5 and 6).
class GateRandom final : public Random {
 public:
  explicit GateRandom(int open) : open_(open) {}
  double Rnd() override {
    ++drawn_;
    // 0.0 gives Int(0) = 0, which a threshold of 0 or more lets through. Draws after the eighth
    // get kShut even when all gates are meant to be open, because only the eight text passes are
    // of interest.
    return (open_ == 0 ? drawn_ <= 8 : drawn_ == open_) ? 0.0 : kShut;
  }

 private:
  static constexpr double kShut = 0.9999999;  // Int(Rnd × 100) = 99
  int open_;
  int drawn_ = 0;
};

// Each record's replies become its index, so the search's reply_parts say
// which record it found; the search reads only the key of a record.
PhraseBase indexed_base(const QByteArray& training_base, QStringList& phrases) {
  // Records are numbered in the order of the derived sorted base, so a record number is an index
  // into phrases and not a line number of the training file.
  const QStringList lines = LineReader(decode_cp1251(derive_bases(training_base).sorted)).read_all_lines();
  QStringList marked;
  for (const QString& line : lines) {
    const std::optional<PhraseRecordView> record = view_record(line);
    if (!record) continue;
    // The size is read before the phrase is added, so number and index agree. Record 12 gets the
    // reply "121": its number and then a digit in the place of the mood, which search cuts off
    // again. A line that is skipped uses up no number.
    marked << record->phrase_key().toString() + QStringLiteral("||%1").arg(phrases.size()) + QLatin1Char('1');
    phrases << record->phrase().toString();
  }
  return PhraseBase::from_lines(marked);
}

// A record of the training base as the checker wants it: flags 0 or 1, a
// phrase mood 1..8, and reply items of a text and a mood digit 0..8.
struct Taught {
  int number = 0;  // line number
  QString key;
  // '0' is a phrase in free order, '1' one that keeps its word order.
  QChar order;
  QChar self_use;
  int mood = 0;
  QString phrase;
  // The text without its digit, and the mood, where 0 ends the talk.
  QList<std::pair<QString, int>> replies;
};

// Gives a whole record, or nullopt with the reason in `why`. One bad reply refuses the whole line,
// so later code may use the moods of a Taught as list indexes without testing them.
std::optional<Taught> parse_taught(const QString& line, int number, QString* why) {
  const std::optional<PhraseRecord> record = split_record(line);
  if (!record || line.mid(record->phrase_key.size(), 2) != QStringLiteral("||")) {
    *why = QStringLiteral("no phrase followed by \"||\"");
    return std::nullopt;
  }
  Taught t{number,
           record->phrase_key,
           record->order_flag(),
           record->self_use_flag(),
           record->phrase_mood(),
           record->phrase(),
           {}};
  const QString flags(QStringLiteral("01"));
  if (!flags.contains(t.order) || !flags.contains(t.self_use) || !is_mood(t.mood)) {
    *why = QStringLiteral("bad flags or mood in %1").arg(quoted(t.key.left(3)));
    return std::nullopt;
  }
  for (const QString& item : record->items()) {
    const int mood = reply_mood(item);
    if (item.size() < 2 || mood < 0 || mood > kMoodCount) {
      *why = QStringLiteral("bad reply item %1").arg(quoted(item));
      return std::nullopt;
    }
    t.replies.append({reply_text(item), mood});
  }
  return t;
}

// A phrase typed as taught should come back to itself; a longer phrase that
// contains it wins whenever pass 1 is shut by its gate.
QString shadowing(const Taught& t, const PhraseOutcomes& search) {
  const QString own = lower_text(t.phrase);
  double itself = 0;
  QHash<QString, double> rivals;
  for (const auto& [found, share] : search.outcomes(t.phrase, t.mood)) {
    if (found.record < 0) continue;
    const QString& phrase = search.phrases().at(found.record);
    // Case is ignored, so the phrase with other capitals still counts as itself. Found in pass 7
    // or 8 it counts neither as itself nor as a rival, which is why the two sides need not add up
    // to the whole.
    if (lower_text(phrase) == own)
      itself += found.pass <= 6 ? share : 0;
    else
      rivals[phrase] += share;
  }
  // With threshold 69 a gate opens with chance 0.7. If pass 1 finds the phrase and only passes 2
  // and 3 find a longer one, itself is 0.7 and the rival gets 0.21 + 0.063 = 0.273: below 0.9, so
  // the phrase is reported, taken by the rival at 27%.
  if (itself >= 0.9) return {};
  QList<std::pair<QString, double>> sorted(rivals.keyValueBegin(), rivals.keyValueEnd());
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  QStringList taken;
  for (const auto& [phrase, share] : sorted)
    if (share >= 0.01) taken << quoted(phrase) + QLatin1Char(' ') + percent(share);
  return QStringLiteral("  %1 (mood %2) comes back to itself %3; taken by %4")
      .arg(quoted(t.phrase))
      .arg(t.mood)
      .arg(percent(itself), taken.join(QStringLiteral(", ")));
}

// Returns whether the phrase's mood is only ever reached through a smiley.
bool check_record(const Taught& t, const KeywordTable& keywords, Report& r) {
  const QString where = QStringLiteral("%1:%2").arg(kTraining).arg(t.number);
  bool smiley_only = false;
  // The persona writes ё in what it says; the phrases are what people type, with е.
  if (has_yo(t.phrase))
    r.problems << QStringLiteral("%1: the letter ё in the phrase %2 (people type е)").arg(where, quoted(t.phrase));
  if (trim_blanks(t.phrase) != t.phrase)
    r.problems << QStringLiteral("%1: blanks around the phrase %2").arg(where, quoted(t.phrase));
  if (t.replies.size() < 2 || t.replies.size() > 5)
    r.problems << QStringLiteral("%1: %2 replies, want 2..5").arg(where).arg(t.replies.size());
  QSet<QString> seen;
  QSet<int> moods;
  for (const auto& [text, mood] : t.replies) {
    moods.insert(mood);
    if (trim_blanks(text) != text || trim_blanks(text).isEmpty())
      r.problems << QStringLiteral("%1: blanks around the reply %2").arg(where, quoted(text));
    if (text.count(QStringLiteral("_name_")) > 1)
      r.problems << QStringLiteral("%1: \"_name_\" twice in %2").arg(where, quoted(text));
    // Text and digit are compared together, as the same text in another mood is a different reply.
    const QString item = text + mood_code(mood);
    if (seen.contains(item)) r.problems << QStringLiteral("%1: reply %2 twice").arg(where, quoted(text));
    seen.insert(item);
  }
  if (moods.size() < 2) r.problems << QStringLiteral("%1: all replies of one mood: %2").arg(where, quoted(t.phrase));

  if (t.order == u'0') {
    // Must stay the same expression as in NormaliseTrainingBase, or that function would write a
    // form that is refused here.
    const QString wanted = NormalizePhrase(t.phrase.toLower());
    if (t.phrase != wanted)
      r.problems
          << QStringLiteral("%1: free-order phrase %2 should be %3").arg(where, quoted(t.phrase), quoted(wanted));
    if (t.self_use == u'1') r.problems << where + QStringLiteral(": a self-use phrase in free order is said sorted");
    // Any word may stand after a blank in the person's own word order.
    QList<std::pair<QString, int>> bad;
    // Asks for the single hits and not for the guess, because one keyword of another mood is
    // enough to make the phrase doubtful. The "_ " puts a blank before the first word too.
    for (const auto& hit : keywords.hits(QStringLiteral("_ ") + t.phrase))
      if (hit.second != t.mood) bad << hit;
    if (!bad.isEmpty())
      r.problems << QStringLiteral("%1: free-order %2 (mood %3) may hit keywords %4")
                        .arg(where, quoted(t.phrase))
                        .arg(t.mood)
                        .arg(listed(bad));
  } else if (const std::optional<int> got = keywords.guess(t.phrase); !got) {
    r.problems << QStringLiteral("%1: %2 hits keywords of two moods: %3")
                      .arg(where, quoted(t.phrase), listed(keywords.hits(t.phrase)));
  } else if (*got != t.mood && *got != 1) {
    r.problems << QStringLiteral("%1: %2 has mood %3 but its keywords give %4")
                      .arg(where, quoted(t.phrase))
                      .arg(t.mood)
                      .arg(*got);
  } else if (*got != t.mood) {
    // What is left here is a guess of 1 for a phrase taught in another mood. For a phrase of mood
    // 3, keywords giving 5 were a problem above; a guess of 1 only means that the typed words do
    // not lead to mood 3.
    if (r.verbose)
      r.notes << QStringLiteral("%1: %2 mood %3 only after a smiley").arg(where, quoted(t.phrase)).arg(t.mood);
    smiley_only = true;
  }
  // The word comparison counts an empty word (from ", ", "))", ё) as common with every
  // empty word of a line, so a phrase outside the neutral mood that has one is taken
  // for unrelated lines with a comma or ё, its replies in random moods.
  if (t.mood != 1 && tokenise(t.phrase).contains(QString()))
    r.problems << QStringLiteral(
                      "%1: %2 (mood %3) has an empty word (a comma, a bracket, a dot inside): "
                      "lines with a comma or ё would take it")
                      .arg(where, quoted(t.phrase))
                      .arg(t.mood);
  if (t.self_use == u'1' && !t.phrase.endsWith(u'?'))
    r.notes << where + QStringLiteral(": a self-use phrase without \"?\" is only said with a suffix");
  return smiley_only;
}

}  // namespace

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// `first` is the mood that counts[0] stands for: {4, 0, 7} gives "1:4, 2:0, 3:7" with 1 and "0:4,
// 1:0, 2:7" with 0.
QString per_mood(const QList<int>& counts, int first) {
  QStringList parts;
  for (int i = 0; i < counts.size(); ++i) parts << QStringLiteral("%1:%2").arg(first + i).arg(counts[i]);
  return parts.join(QStringLiteral(", "));
}

QString listed(const QList<std::pair<QString, int>>& hits) {
  QStringList parts;
  for (const auto& [word, mood] : hits) parts << QStringLiteral("%1 (%2)").arg(quoted(word)).arg(mood);
  return parts.join(QStringLiteral(", "));
}

// Tries each keyword line alone, so that a match shows up even when several keywords of different
// moods are in the entry. The result is in table order, each word without its digit.
QList<std::pair<QString, int>> KeywordTable::hits(const QString& entry) const {
  QList<std::pair<QString, int>> out;
  WatchedRandom random;
  for (const QString& line : lines_)
    if (guess_mood_from_keywords(entry, {line}, 1, random).matched) out.append({line.chopped(1), line_mood(line)});
  return out;
}

// Asks with the whole table at once. A draw means keywords of two moods were hit; the mood is then
// a matter of chance and must not be used, hence nullopt. Callers have to keep that apart from 1,
// which is a valid guess.
std::optional<int> KeywordTable::guess(const QString& entry) const {
  WatchedRandom random;
  const KeywordGuess g = guess_mood_from_keywords(entry, lines_, 1, random);
  if (random.drawn) return std::nullopt;
  return g.mood;
}

// indexed_base fills phrases_ while base_ is being initialised, so the class must declare phrases_
// before base_; the other way round it would be written to before it is constructed.
PhraseOutcomes::PhraseOutcomes(const QByteArray& training_base, qint32 match_threshold)
    : threshold_(match_threshold), base_(indexed_base(training_base, phrases_)) {}

PhraseOutcomes::Found PhraseOutcomes::search(const QString& entry, int human_mood, int open_gate) const {
  // State and random source are new for each call, so nothing a search leaves behind, draw count
  // included, can reach the next one.
  DialogueState state;
  state.match_threshold = threshold_;
  state.human_mood = human_mood;
  state.search_state = 1;
  state.entered_text = entry;
  GateRandom random(open_gate);
  const int pass = SearchPhrases(state, entry, base_, random);
  // A find from kPassW1 on is treated like no find at all: both give the default Found, which
  // callers recognise by pass 0.
  if (pass < 1 || pass >= kPassW1) return {};
  // Reads back the mark made by indexed_base: "121" loses its last digit and gives record 12.
  return {pass, state.reply_part(1).chopped(1).toInt()};
}

PhraseOutcomes::Found PhraseOutcomes::first_found(const QString& entry, int human_mood) const {
  return search(entry, human_mood, 0);
}

std::vector<std::pair<PhraseOutcomes::Found, double>> PhraseOutcomes::outcomes(const QString& entry,
                                                                               int human_mood) const {
  // A gate opens when Int(Rnd × 100) is at most the threshold. What a pass
  // finds does not depend on the gates before it (the entry is lowered and
  // cut whether they ran or not), so the first pass that finds a record and
  // gets through its gate decides.
  const double p = std::clamp((threshold_ + 1) / 100.0, 0.0, 1.0);
  // From threshold 99 on even the highest draw, 99, opens a gate, so GateRandom could not shut the
  // others; the first pass that finds something takes it all.
  if (p >= 1) return {{first_found(entry, human_mood), 1.0}};
  std::vector<std::pair<Found, double>> out;
  double left = 1;
  // A gate takes its part of what the earlier finds left over. Threshold 79 gives p = 0.8: if only
  // gates 1 and 3 find something, they get 0.8 and 0.2 × 0.8 = 0.16, and 0.04 remains for finding
  // nothing. The shares add up to 1.
  for (int gate = 1; gate <= 8; ++gate) {
    const Found found = search(entry, human_mood, gate);
    // Also the result for a gate number that no pass draws, such as 7 and 8 when an asking entry
    // skips two passes. Nothing is taken from `left` then.
    if (found.pass == 0) continue;
    out.push_back({found, left * p});
    left *= 1 - p;
  }
  out.push_back({Found{}, left});
  return out;
}

void check_keywords(const QStringList& lines, Report& r) {
  QList<std::pair<QString, int>> keywords;
  QList<int> counts(kMoodCount, 0);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const QString where = QStringLiteral("%1:%2").arg(kKeywords).arg(i + 1);
    if (line.size() < 2 || !is_mood(line_mood(line))) {
      r.problems << QStringLiteral("%1: no keyword with a mood digit: %2").arg(where, quoted(line));
      continue;
    }
    const QString word = line.chopped(1);
    const int mood = line_mood(line);
    if (mood == 1) r.notes << QStringLiteral("%1: mood 1 keyword %2 never changes a mood").arg(where, quoted(word));
    if (has_yo(word))
      r.problems << QStringLiteral("%1: the letter ё in keyword %2 (people type е)").arg(where, quoted(word));
    if (std::any_of(keywords.begin(), keywords.end(), [&](const auto& k) { return k.first == word; }))
      r.problems << QStringLiteral("%1: keyword %2 twice").arg(where, quoted(word));
    ++counts[mood - 1];
    keywords.append({word, mood});
  }
  // A line with the longer word holds the shorter one as well, so two moods are hit whenever it is
  // typed: "unhappy" (3) with "happy" (2). Pairs are tried both ways, since either word may be the
  // longer. Within one mood this does no harm, and equal words were reported above.
  for (const auto& [a, ma] : keywords)
    for (const auto& [b, mb] : keywords)
      if (a != b && a.contains(b) && ma != mb)
        r.problems << QStringLiteral("%1: %2 (%3) contains %4 (%5): a line with it always turns random")
                          .arg(kKeywords, quoted(a))
                          .arg(ma)
                          .arg(quoted(b))
                          .arg(mb);
  r.summary << QStringLiteral("%1: %2 keywords; per mood %3").arg(kKeywords).arg(lines.size()).arg(per_mood(counts, 1));
  if (lines.size() < 200) r.problems << QStringLiteral("%1: %2 keywords, want 200").arg(kKeywords).arg(lines.size());
}

void check_training_base(const QStringList& lines, const KeywordTable& keywords, const PhraseOutcomes& search,
                         Report& r) {
  std::vector<Taught> records;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString why;
    if (auto t = parse_taught(lines[i], static_cast<int>(i + 1), &why))
      records.push_back(std::move(*t));
    else
      r.problems << QStringLiteral("%1: line %2: %3").arg(kTraining).arg(i + 1).arg(why);
  }
  QHash<QString, int> keys;
  QList<int> phrase_moods(kMoodCount, 0);
  // One place more than for phrases: a reply may have mood 0, so its mood is the index itself,
  // while phrases use mood - 1.
  QList<int> reply_moods(kMoodCount + 1, 0);
  int free = 0;
  int self_questions = 0;
  int names = 0;
  int smiley_only = 0;
  int replies = 0;
  QStringList farewells;
  for (const Taught& t : records) {
    if (keys.contains(t.key))
      r.problems << QStringLiteral("%1:%2: key %3 also on line %4")
                        .arg(kTraining)
                        .arg(t.number)
                        .arg(quoted(t.key))
                        .arg(keys[t.key]);
    // Holds the latest line with this key, so a third copy is reported against the second.
    keys[t.key] = t.number;
    ++phrase_moods[t.mood - 1];
    smiley_only += check_record(t, keywords, r) ? 1 : 0;
    bool farewell = false;
    for (const auto& [text, mood] : t.replies) {
      ++reply_moods[mood];
      ++replies;
      names += text.contains(QStringLiteral("_name_")) ? 1 : 0;
      farewell = farewell || mood == 0;
    }
    if (farewell) farewells << t.phrase;
    if (t.order == u'0') ++free;
    if (t.self_use == u'1' && t.phrase.endsWith(u'?')) ++self_questions;
  }
  r.summary << QStringLiteral(
                   "%1: %2 phrases (%3 keys), %4 free-order, %5 self-use questions, %6 replies, %7 with _name_, "
                   "%8 phrases reached only by a smiley")
                   .arg(kTraining)
                   .arg(records.size())
                   .arg(keys.size())
                   .arg(free)
                   .arg(self_questions)
                   .arg(replies)
                   .arg(names)
                   .arg(smiley_only);
  r.summary << QStringLiteral("  phrase moods ") + per_mood(phrase_moods, 1);
  r.summary << QStringLiteral("  reply moods  ") + per_mood(reply_moods, 0);
  r.summary << QStringLiteral("  replies of mood 0 in: ") + farewells.join(QStringLiteral(", "));
  // Phrases are counted by distinct key, so a repeated record does not help to reach the quota.
  // Reaching the number is enough: 40 free-order phrases pass, 39 are reported.
  const std::pair<const char*, std::pair<qsizetype, int>> quotas[] = {{"phrases", {keys.size(), 400}},
                                                                      {"free-order phrases", {free, 40}},
                                                                      {"self-use questions", {self_questions, 60}},
                                                                      {"replies with _name_", {names, 10}}};
  for (const auto& [label, counts] : quotas)
    if (counts.first < counts.second)
      r.problems << QStringLiteral("%1: %2 %3, want %4").arg(kTraining).arg(counts.first).arg(label).arg(counts.second);

  // Only phrases of fixed order are searched for: a free-order phrase is stored sorted, which need
  // not be how a person types it. Each phrase can cost eight searches.
  QStringList shadowed;
  for (const Taught& t : records)
    if (t.order == u'1')
      if (const QString line = shadowing(t, search); !line.isEmpty()) shadowed << line;
  r.summary << QStringLiteral("  %1 phrases that a longer phrase may take over").arg(shadowed.size());
  if (r.verbose) r.summary << shadowed;
}

void check_small_talk(const QString& path, const KeywordTable& keywords, const PhraseOutcomes& search, Report& r) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    r.problems << path + QStringLiteral(": cannot be read");
    return;
  }
  const QByteArray data = file.readAll();
  if (data.contains('\r') || !data.endsWith('\n'))
    r.problems << path + QStringLiteral(": want LF line ends, the last line included");
  QStringList lines = QString::fromUtf8(data).split(u'\n');
  // split leaves an empty piece after the last LF: "a\nb\n" gives "a", "b" and "". It is no line
  // and would upset the count at the end.
  lines.removeLast();
  int matched = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const QString where = QStringLiteral("%1:%2").arg(path).arg(i + 1);
    // As the turn takes it: trimmed of blanks, one blank when nothing is left.
    QString entry = trim_blanks(line);
    if (entry.isEmpty()) entry = QStringLiteral(" ");
    const std::optional<int> mood = keywords.guess(entry);
    // With keywords of two moods there is no single mood to search with, so the line is not
    // searched and does not count as answered.
    if (!mood) {
      r.problems << QStringLiteral("%1: %2 hits keywords of two moods").arg(where, quoted(line));
      continue;
    }
    // All gates are open here, so this asks whether a phrase can be found at all, whatever the
    // threshold. A first find in pass 7 or 8 does not count as a phrase of the line's mood.
    const PhraseOutcomes::Found found = search.first_found(entry, *mood);
    if (found.pass == 0 || found.pass > 6)
      r.problems << QStringLiteral("%1: %2 (mood %3) finds no phrase of its mood").arg(where, quoted(line)).arg(*mood);
    else
      ++matched;
    if (!r.verbose) continue;
    // Now the threshold counts: the shares of passes 1 to 6 are added up, so an answered line can
    // still show less than 100%. With threshold 79 and finds in passes 1 and 3 only, it is 0.8 +
    // 0.16, shown as 96%.
    double chance = 0;
    for (const auto& [f, share] : search.outcomes(entry, *mood)) chance += f.pass >= 1 && f.pass <= 6 ? share : 0;
    const QString phrase = found.record >= 0 ? quoted(search.phrases().at(found.record)) : QStringLiteral("nothing");
    r.summary << QStringLiteral("  %1 mood %2 -> pass %3 %4 (%5 in passes 1-6)")
                     .arg(quoted(line))
                     .arg(*mood)
                     .arg(found.pass)
                     .arg(phrase, percent(chance));
  }
  r.summary
      << QStringLiteral("%1: %2 lines, %3 answered by a phrase of their mood").arg(path).arg(lines.size()).arg(matched);
  if (lines.size() != 40) r.problems << QStringLiteral("%1: %2 lines, want 40").arg(path).arg(lines.size());
}

}  // namespace talven::check
