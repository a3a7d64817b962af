// The indexed phrase search against the record-by-record one: random bases
// and entries made from near-variants of their phrases (case, end marks,
// words added, left out or swapped, pieces of phrases, commas, ё, brackets,
// emoji), any threshold and mood, and draws from a script of random values.
// Both must accept the same record in the same pass with the same replies,
// take the same number of draws and leave the same working storage.
#include <QTest>
#include <random>

#include "common/cp1251.h"
#include "common/text_copy.h"
#include "engine/literal_search.h"
#include "engine/phrase_bytes.h"
#include "engine/phrase_search.h"
#include "engine/text_index.h"
#include "engine/token_index.h"
#include "engine/tolerant_base.h"
#include "engine/tolerant_search.h"
#include "support/scripted_random.h"

using namespace talven;
using namespace talven::testing;

namespace {

// The draw numbered k of a seed, from any of three shelves: low values open
// gates, high ones shut them, the middle decides windows and moods.
class NumberedDraws final : public Random {
 public:
  explicit NumberedDraws(quint64 seed) : seed_(seed) {}
  double Rnd() override { return value(taken_++); }
  void skip(qint64 n) override { taken_ += n; }
  qint64 taken() const { return taken_; }

 private:
  static quint64 mix(quint64 z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  double value(qint64 k) const {
    const quint64 z = mix(seed_ * 0x9E3779B97F4A7C15ULL + static_cast<quint64>(k));
    const double u = static_cast<double>(z >> 11) * 0x1.0p-53;
    switch (z & 3) {
      case 0: return u * 0.3;
      case 1: return 0.97 + u * 0.03;
      default: return u;
    }
  }
  quint64 seed_;
  qint64 taken_ = 0;
};

const QStringList kWords = {
    QStringLiteral("привет"), QStringLiteral("Привет"), QStringLiteral("как"),      QStringLiteral("дела"),
    QStringLiteral("ты"),     QStringLiteral("Ты"),     QStringLiteral("ещё"),      QStringLiteral("ёлка"),
    QStringLiteral("кто-то"), QStringLiteral("ok"),     QStringLiteral("OK"),       QStringLiteral("x_y"),
    QStringLiteral("1990"),   QStringLiteral("а"),      QStringLiteral("я"),        QStringLiteral("день"),
    QStringLiteral("добрый"), QStringLiteral("ДОБРЫЙ"), QStringLiteral("[скобка]"), QStringLiteral("(да)"),
    QStringLiteral("да"),     QStringLiteral("нет"),    QStringLiteral("«так»"),    QStringLiteral("Ёж"),
};
const QStringList kGaps = {QStringLiteral(" "), QStringLiteral(" "),   QStringLiteral(" "),  QStringLiteral(", "),
                           QStringLiteral(","), QStringLiteral(" - "), QStringLiteral("  "), QStringLiteral("ё")};
const QStringList kEnds = {QString(),
                           QString(),
                           QStringLiteral("?"),
                           QStringLiteral("!"),
                           QStringLiteral("."),
                           QStringLiteral("..."),
                           QStringLiteral("?!"),
                           QStringLiteral("!?"),
                           QStringLiteral("!!"),
                           QStringLiteral("?."),
                           QStringLiteral(")")};

class Maker {
 public:
  explicit Maker(quint32 seed) : g_(seed) {}
  int below(int n) { return static_cast<int>(g_() % static_cast<quint32>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  const QString& one(const QStringList& from) { return from.at(below(static_cast<int>(from.size()))); }

  QString phrase(int max_words) {
    QString p;
    const int n = 1 + below(max_words);
    for (int i = 0; i < n; ++i) p += (i ? one(kGaps) : QString()) + one(kWords);
    return p + one(kEnds);
  }

  QStringList base() {
    QStringList lines;
    // Now and then a larger base, whose word lists are long enough to be left out.
    const int n = below(50) == 0 ? 400 : (below(4) == 0 ? below(3) : 1 + below(40));
    for (int i = 0; i < n; ++i) {
      if (chance(4)) {
        lines << (chance(50) ? QStringLiteral("10") : QStringLiteral("1|1ab||x2"));
        continue;
      }
      const QString flag = chance(90) ? QString::number(below(2)) : QStringLiteral("x");
      const QString mood = chance(95) ? QString::number(1 + below(8)) : QString::number(below(10));
      QString line = flag + QString::number(below(2)) + mood + (chance(3) ? QString() : phrase(chance(20) ? 14 : 5)) +
                     QStringLiteral("||");
      const int replies = 1 + below(4);
      for (int k = 0; k < replies; ++k)
        line += (k ? QStringLiteral("|") : QString()) + one(kWords) + QString::number(below(9));
      // The same phrase again, sometimes with another flag or mood.
      lines << line;
      if (chance(10)) lines << QString::number(below(2)) + line.mid(1);
    }
    return lines;
  }

  // A record as a lesson adds it.
  QString record() {
    return QString::number(below(2)) + QString::number(below(2)) + QString::number(1 + below(8)) + phrase(5) +
           QStringLiteral("||") + one(kWords) + QString::number(below(9));
  }

  QString vary(QString e) {
    switch (below(9)) {
      case 0: e = e.toUpper(); break;
      case 1: e = e.toLower(); break;
      case 2: e += one(kEnds); break;
      case 3: e = one(kWords) + one(kGaps) + e; break;
      case 4: e += one(kGaps) + one(kWords); break;
      case 5: {
        const int from = below(static_cast<int>(e.size()) + 1);
        e = e.mid(from, below(static_cast<int>(e.size()) + 1));
        break;
      }
      case 6: {
        QStringList words = e.split(u' ');
        if (words.size() > 1) words.swapItemsAt(0, words.size() - 1);
        e = words.join(u' ');
        break;
      }
      case 7:
        e.insert(below(static_cast<int>(e.size()) + 1), chance(50) ? QStringLiteral("😀") : QStringLiteral("☺"));
        break;
      default: break;
    }
    return e;
  }

  QString entry(const QStringList& base) {
    if (chance(4)) return QStringLiteral(" ");
    if (chance(10)) return phrase(chance(30) ? 16 : 4);
    QString e;
    if (!base.isEmpty()) {
      const std::optional<PhraseLine> r = parse_phrase_line(one(base));
      if (r) e = r->phrase().toString();
    }
    if (e.isEmpty()) e = phrase(3);
    const int changes = below(3);
    for (int i = 0; i <= changes; ++i) e = vary(e);
    // Long entries reach the window of W3 and W4.
    if (chance(15)) {
      for (int i = 0; i < 12; ++i) e = one(kWords) + one(kGaps) + e;
    }
    return e.trimmed().isEmpty() ? QStringLiteral(" ") : e.trimmed();
  }

  qint32 threshold() {
    static const int kUsual[] = {0, 1, 25, 50, 60, 66, 75, 80, 90, 99, 100};
    return chance(80) ? kUsual[below(11)] : below(116) - 5;
  }

 private:
  std::mt19937 g_;
};

struct Outcome {
  int pass = 0;
  qsizetype record = -1;
  qint64 draws = 0;
  DialogueState state;
};

Outcome run(bool indexed, const QStringList& lines, const PhraseBase& base, const std::vector<LiteralRecord>& literal,
            const QString& entry, qint32 threshold, int mood, quint64 seed) {
  Outcome o;
  o.state.match_threshold = threshold;
  o.state.human_mood = mood;
  o.state.search_state = 1;
  o.state.entered_text = entry;
  o.state.work_number = static_cast<qint32>(entry.size());
  NumberedDraws random(seed);
  o.pass = indexed ? SearchPhrases(o.state, entry, base, random, &o.record)
                   : literal_search(o.state, entry, literal, random, &o.record);
  o.draws = random.taken();
  Q_UNUSED(lines);
  return o;
}

// Quick under the sanitizers, which are many times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kBases = 600;
#else
constexpr int kBases = 6000;
#endif
constexpr int kEntriesPerBase = 20;

}  // namespace

class IndexedSearchTest : public QObject {
  Q_OBJECT

 private slots:
  void finds_what_the_record_by_record_search_finds() {
    Maker make(20240214);
    int cases = 0, found = 0, by_words = 0;
    for (int b = 0; b < kBases; ++b) {
      const QStringList lines = make.base();
      const PhraseBase base = PhraseBase::from_lines(lines);
      const std::vector<LiteralRecord> literal = literal_records(lines);
      for (int k = 0; k < kEntriesPerBase; ++k) {
        const QString entry = make.entry(lines);
        const qint32 threshold = make.threshold();
        const int mood = make.chance(97) ? 1 + make.below(8) : make.below(10);
        const quint64 seed = static_cast<quint64>(b) * 1000 + static_cast<quint64>(k);
        const Outcome want = run(false, lines, base, literal, entry, threshold, mood, seed);
        const Outcome got = run(true, lines, base, literal, entry, threshold, mood, seed);
        const QString where = QStringLiteral("base %1 entry «%2» threshold %3 mood %4\n%5")
                                  .arg(b)
                                  .arg(entry)
                                  .arg(threshold)
                                  .arg(mood)
                                  .arg(lines.join(u'\n'));
        ++cases;
        found += want.pass ? 1 : 0;
        by_words += want.pass >= kPassW1 ? 1 : 0;
        if (got.pass != want.pass || got.record != want.record || got.draws != want.draws ||
            got.state.reply_parts != want.state.reply_parts || got.state.work_number != want.state.work_number ||
            got.state.entered_text != want.state.entered_text || got.state.entry_words != want.state.entry_words ||
            got.state.phrase_words != want.state.phrase_words || got.state.end_mark != want.state.end_mark ||
            got.state.search_state != want.state.search_state) {
          QFAIL(qPrintable(QStringLiteral("pass %1/%2 record %3/%4 draws %5/%6 replies «%7»/«%8» words «%9»/«%10»\n")
                               .arg(got.pass)
                               .arg(want.pass)
                               .arg(got.record)
                               .arg(want.record)
                               .arg(got.draws)
                               .arg(want.draws)
                               .arg(got.state.reply_parts.join(u'|'), want.state.reply_parts.join(u'|'),
                                    got.state.phrase_words.join(u'/'), want.state.phrase_words.join(u'/')) +
                           where));
        }
      }
    }
    // The cases reach every kind of outcome.
    QVERIFY(found > cases / 5 && found < cases * 4 / 5);
    QVERIFY(by_words > cases / 50);
    qInfo("%d cases, %d found, %d by the word-set passes", cases, found, by_words);
  }

  // A new version of a base takes over the indexes of the one before when
  // its phrases and order flags are those records' in the same order, and
  // patches them when a few records differ; either way its indexes are a
  // fresh copy's, it searches as the record-by-record search of its own
  // lines does, and the tolerant search finds what it finds on a fresh copy.
  // Each base is edited three times over, each version after the one before.
  void a_new_version_takes_over_or_patches_the_indexes_of_the_one_before() {
    enum Edit {
      Replies,
      Mood,
      Phrase,
      Flag,
      Added,
      Removed,
      AddedFirst,
      AddedLast,
      RemovedFirst,
      RemovedLast,
      SeveralAdded,
      SeveralRemoved,
      Scattered,
      Emptied,
      Large,
      Edits
    };
    enum Road { Kept, Patched, Anew };
    Maker make(20261222);
    int roads[3] = {0, 0, 0}, cases = 0;
    constexpr int kSteps = 3;
    for (int b = 0; b < kBases / 12; ++b) {
      // Now and then the first version is empty.
      QStringList lines = b % 10 == 0 ? QStringList() : make.base();
      PhraseBase current = PhraseBase::from_lines(lines);
      current.make_indexes(true);
      for (int step = 0; step < kSteps; ++step) {
        auto edit = static_cast<Edit>((b * kSteps + step) % Edits);
        // The lines that are records: a "|" after the third character.
        std::vector<qsizetype> records;
        for (qsizetype i = 0; i < lines.size(); ++i)
          if (lines[i].indexOf(u'|') >= 4) records.push_back(i);
        if (records.empty() && edit != Emptied && edit != Large) edit = Added;
        const bool had_records = !records.empty();
        auto some = [&] { return records[make.below(static_cast<int>(records.size()))]; };
        switch (edit) {
          case Replies: lines[some()] += QStringLiteral("|новый") + QString::number(make.below(9)); break;
          case Mood: {
            QString& line = lines[some()];
            line[2] = QChar(u'0' + (line[2].unicode() - u'0' + 1) % 10);
            break;
          }
          case Phrase: {
            QString& line = lines[some()];
            line.insert(line.indexOf(u'|'), make.chance(50) ? QStringLiteral(" новое%1").arg(make.below(5))
                                                            : QStringLiteral(" ") + make.one(kWords));
            break;
          }
          case Flag: {
            QString& line = lines[some()];
            line[0] = line[0] == u'0' ? u'1' : u'0';
            break;
          }
          case Added: lines.insert(make.below(static_cast<int>(lines.size()) + 1), make.record()); break;
          case Removed: lines.removeAt(some()); break;
          case AddedFirst: lines.insert(0, make.record()); break;
          case AddedLast: lines.append(make.record()); break;
          case RemovedFirst: lines.removeAt(records.front()); break;
          case RemovedLast: lines.removeAt(records.back()); break;
          case SeveralAdded: {
            const int at = make.below(static_cast<int>(lines.size()) + 1);
            for (int k = 2 + make.below(5); k > 0; --k) lines.insert(at, make.record());
            break;
          }
          case SeveralRemoved: {
            const qsizetype at = some();
            lines.remove(at, std::min<qsizetype>(2 + make.below(5), lines.size() - at));
            break;
          }
          case Scattered:
            // A new word early on, a phrase changed further down and the last one gone.
            lines[some()].insert(3, QStringLiteral("небывальщина "));
            lines.removeAt(lines.size() - 1);
            lines.insert(0, QStringLiteral("002вот новое||Ответ3"));
            break;
          case Emptied: lines.clear(); break;
          case Large:
            // More records than a patch takes: every phrase again, and as many more.
            for (const qsizetype i : records) lines[i].insert(3, QStringLiteral("вновь "));
            for (int k = 0; k < PhraseBase::kPatchedEdit + 10; ++k) lines.append(make.record());
            break;
          default: break;
        }
        // Edits at both ends of a large base span all of it.
        const bool spans_much = edit == Large || (edit == Scattered && records.size() > 100);
        const Road road = edit == Replies || edit == Mood || (edit == Emptied && !had_records) ? Kept
                          : spans_much                                                         ? Anew
                                                                                               : Patched;
        ++roads[road];
        // Half the versions come as a text read on its own, not made after the one before.
        const PhraseBase after =
            b % 2 == 0
                ? PhraseBase::from_lines(lines, &current)
                : PhraseBase(std::make_shared<const TextCopy>(
                                 encode_cp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")), false),
                             current);
        const PhraseBase fresh = PhraseBase::from_lines(lines);
        const QString where =
            QStringLiteral("base %1 step %2 edit %3\n%4").arg(b).arg(step).arg(edit).arg(lines.join(u'\n'));
        QVERIFY2(after.shares_indexes(current) == (road == Kept), qPrintable(where));
        QVERIFY2(after.patches_indexes() == (road == Patched), qPrintable(where));
        QVERIFY(!fresh.shares_indexes(current));
        // Taken over, patched or made anew, each index is a fresh copy's.
        QVERIFY2(after.text_index() == fresh.text_index(), qPrintable(where));
        QVERIFY2(after.token_index().same_as(fresh.token_index()), qPrintable(where));
        QVERIFY2(after.tolerant().same_as(fresh.tolerant()), qPrintable(where));
        // Only the words new since the version before are stemmed.
        if (road != Kept) {
          const auto known = current.tolerant().spellings();
          const auto words = fresh.tolerant().spellings();
          qsizetype unknown = 0;
          for (quint32 w = 0; w < words->bytes.end(); ++w)
            unknown += known->bytes.find(words->bytes.word(w), words->bytes.hash(w)) < 0 ? 1 : 0;
          QVERIFY2(after.tolerant().stemmed() == unknown, qPrintable(where));
        }
        const std::vector<LiteralRecord> literal = literal_records(lines);
        for (int k = 0; k < kEntriesPerBase / 2; ++k) {
          const QString entry = make.entry(lines);
          const qint32 threshold = make.threshold();
          const int mood = 1 + make.below(8);
          const quint64 seed = static_cast<quint64>(b) * 1000 + static_cast<quint64>(step * 100 + k);
          const Outcome want = run(false, lines, fresh, literal, entry, threshold, mood, seed);
          const Outcome got = run(true, lines, after, literal, entry, threshold, mood, seed);
          const QString at = QStringLiteral("entry «%1» threshold %2\n").arg(entry).arg(threshold) + where;
          QVERIFY2(got.pass == want.pass && got.record == want.record && got.draws == want.draws &&
                       got.state.reply_parts == want.state.reply_parts,
                   qPrintable(at));
          DialogueState x, f;
          x.match_threshold = f.match_threshold = threshold;
          const auto on_after = TolerantSearch(x, entry, after);
          const auto on_fresh = TolerantSearch(f, entry, fresh);
          QVERIFY2(on_after.has_value() == on_fresh.has_value(), qPrintable(at));
          if (on_after)
            QVERIFY2(on_after->record == on_fresh->record && x.reply_parts == f.reply_parts, qPrintable(at));
          ++cases;
        }
        current = after;
      }
    }
    QVERIFY(roads[Kept] > 0 && roads[Patched] > roads[Kept] && roads[Anew] > 0);
    qInfo("%d cases on changed bases; %d versions kept the indexes, %d patched them, %d made them anew", cases,
          roads[Kept], roads[Patched], roads[Anew]);
  }

  // The indexes compare lowered bytes: the search's lower case of every
  // Windows-1251 character is a Windows-1251 character again, and a word
  // character stays one.
  void every_lower_case_of_a_byte_is_a_byte() {
    for (int b = 0; b < 256; ++b) {
      const QChar c(cp1251_char(static_cast<unsigned char>(b)));
      const int lowered = cp1251_code(lower_char(c));
      QVERIFY2(lowered >= 0, qPrintable(QString::number(b)));
      QCOMPARE(int{phrase_bytes::lower(static_cast<unsigned char>(b))}, lowered);
      QCOMPARE(phrase_bytes::word(static_cast<unsigned char>(b)), is_phrase_word_character(c));
      QCOMPARE(phrase_bytes::word(static_cast<unsigned char>(lowered)), is_phrase_word_character(c));
    }
  }

  // A scripted run consumes exactly the draws of the record-by-record search
  // and fails on one too many, skipped ones included.
  void skipped_draws_are_taken_from_the_script() {
    QStringList lines;
    for (int i = 0; i < 50; ++i) lines << QStringLiteral("102слово%1 другое||ответ1").arg(i);
    lines << QStringLiteral("001как дела||Хорошо1");
    const PhraseBase base = PhraseBase::from_lines(lines);
    DialogueState state;
    state.match_threshold = 100;
    state.human_mood = 1;
    state.search_state = 1;
    state.entered_text = QStringLiteral("дела как");
    ScriptedRandom random;
    for (int i = 0; i < 8; ++i) random.push(0.99);      // every text pass shut
    for (int i = 0; i < 50 * 2; ++i) random.push(0.5);  // W1 and W2 of the fifty that cannot fit
    random.push(0.0);                                   // W1 of the last
    qsizetype record = -1;
    QCOMPARE(SearchPhrases(state, state.entered_text, base, random, &record), kPassW1);
    QCOMPARE(record, qsizetype{50});
    QCOMPARE(random.remaining(), 0);
    QCOMPARE(random.skipped(), qint64{100});
  }
};

QTEST_GUILESS_MAIN(IndexedSearchTest)
#include "tst_indexed_search.moc"
