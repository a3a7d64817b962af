// Person/missed.tv3: what the persona had no taught reply for, counted per
// distinct line, most frequent first, at most 1,000 lines; and the turns that
// put a line on it or take it off.
#include <QTest>

#include "common/clock.h"
#include "engine/answer_trace.h"
#include "engine/missed_lines.h"
#include "engine/persona_fixture.h"
#include "engine/take_turn.h"
#include "engine/taught_check.h"
#include "support/temp_persona.h"

using namespace talven;
using namespace talven::testing;

namespace {

const QDateTime kMorning(QDate(2026, 3, 14), QTime(9, 30, 5));

// Flattens entries to "count text" in list order, so one comparison checks counts, wording and
// sorting; time and mood are left out and need their own checks.
QStringList texts(const QList<MissedLine>& lines) {
  QStringList out;
  for (const MissedLine& m : lines) out << QStringLiteral("%1 %2").arg(m.count).arg(m.text);
  return out;
}

}  // namespace

// Exercises the list of unanswered lines at three levels: the record, read and forget calls on a
// temporary persona, the reader on damaged bytes, and whole turns run through OnSmiley. The file
// itself is the shared state, so the tests check its bytes or read it back after a change. In the
// turn tests the scripted draws must be queued before the call, in the order in which the turn
// takes them.
class MissedLinesTest : public QObject {
  Q_OBJECT

 private slots:
  void counted_per_line_most_frequent_first() {
    TempPersona p;
    // Seven inputs make three entries: letter case, doubled blanks and ё against е do not tell
    // lines apart.
    const QStringList typed = {"Как дела, друг?", "кракозябра", "как  дела, ДРУГ?", "ёжик", "ежик",
                               "кракозябра",      "КРАКОЗЯБРА"};
    // Line i is typed i seconds after 09:30:05, so the entries end at :07, :09 and :11; those
    // times break the tie between the two counts of 2.
    for (int i = 0; i < typed.size(); ++i) QVERIFY(record_missed(p.root(), typed[i], 1, kMorning.addSecs(i), nullptr));
    // The text as last typed; equal counts, the later first.
    QCOMPARE(texts(read_missed_lines(p.root(), nullptr)),
             (QStringList{"3 КРАКОЗЯБРА", "2 ежик", "2 как  дела, ДРУГ?"}));
    // One line per entry, the text last so that commas and all stay.
    QCOMPARE(p.bytes(paths::kMissed),
             cp1251_lines({"3|14.03.2026 09:30:11|1|КРАКОЗЯБРА", "2|14.03.2026 09:30:09|1|ежик",
                           "2|14.03.2026 09:30:07|1|как  дела, ДРУГ?"}));
  }

  void the_mood_it_was_said_in_is_the_latest() {
    TempPersona p;
    record_missed(p.root(), QStringLiteral("ну и ну"), 4, kMorning, nullptr);
    // The different capital still finds the first entry, so its mood 4 is replaced by 8 and no
    // second entry appears.
    record_missed(p.root(), QStringLiteral("Ну и ну"), 8, kMorning.addSecs(1), nullptr);
    const QList<MissedLine> lines = read_missed_lines(p.root(), nullptr);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().mood, 8);
  }

  void lines_no_lesson_can_hold_stay_off_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("blank") << "   ";
    // The bar separates the fields of the file, so a text holding one could not be read back as
    // typed.
    QTest::newRow("a bar") << "да|нет";
    QTest::newRow("no Windows-1251 form") << "привет 😀";
    QTest::newRow("too long") << QString(kMissedTextLimit + 1, u'я');
  }
  // A refused line returns false and does not even create the file.
  void lines_no_lesson_can_hold_stay_off() {
    QFETCH(QString, text);
    TempPersona p;
    QVERIFY(!record_missed(p.root(), text, 1, kMorning, nullptr));
    QVERIFY(!p.exists(paths::kMissed));
  }

  void the_least_recent_go_beyond_the_limit() {
    TempPersona p;
    QList<MissedLine> full;
    // Entry 0 is both the oldest and, with 50, the most frequent, so the test can tell dropping by
    // age from dropping by count.
    for (int i = 0; i < kMissedLimit; ++i)
      full.append({QStringLiteral("строка %1").arg(i), i == 0 ? 50 : 1, kMorning.addSecs(i), 1});
    p.write_bytes(paths::kMissed, missed_lines_bytes(full));
    // A day later is newer than the whole full list, so the addition makes one entry too many and
    // "строка 0" has to go.
    QVERIFY(record_missed(p.root(), QStringLiteral("новая"), 1, kMorning.addDays(1), nullptr));
    const QList<MissedLine> lines = read_missed_lines(p.root(), nullptr);
    QCOMPARE(lines.size(), kMissedLimit);
    // The oldest goes however often it was typed; the new one stays.
    QVERIFY(!texts(lines).contains(QStringLiteral("50 строка 0")));
    QVERIFY(texts(lines).contains(QStringLiteral("1 новая")));
    QVERIFY(texts(lines).contains(QStringLiteral("1 строка 1")));
  }

  void forgotten_lines_leave() {
    TempPersona p;
    for (const char* t : {"раз", "два", "три"}) record_missed(p.root(), QString::fromUtf8(t), 1, kMorning, nullptr);
    // "ДВА" removes "два", as case is ignored here too; a line that is not on the list is no
    // failure.
    QVERIFY(forget_missed(p.root(), {QStringLiteral("ДВА"), QStringLiteral("нет такой")}, nullptr, Said::EveryTime));
    QCOMPARE(read_missed_lines(p.root(), nullptr).size(), 2);
    const QByteArray before = p.bytes(paths::kMissed);
    // With nothing to remove the call still succeeds and leaves the bytes as they were.
    QVERIFY(forget_missed(p.root(), {QStringLiteral("нет такой")}, nullptr, Said::EveryTime));
    QCOMPARE(p.bytes(paths::kMissed), before);
  }

  void a_damaged_file_reads_what_it_can_and_is_named_once_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<bool>("named");
    const QByteArray good = cp1251_lines({"2|14.03.2026 09:30:05|1|раз, два", "1|14.03.2026 09:31:00|3|три"});
    QTest::newRow("missing") << QByteArray() << QStringList() << false;
    QTest::newRow("whole") << good << QStringList{"2 раз, два", "1 три"} << false;
    // Twelve bytes less ends the second line inside its time field, so that entry is lost and the
    // first one survives.
    QTest::newRow("cut in a line") << good.left(good.size() - 12) << QStringList{"2 раз, два"} << true;
    // One broken field per line: a count that is no number, a count of 0, day 32, mood 9, an empty
    // text, no fields at all. The last line is sound and must still be read.
    const QStringList wrong = {"x|14.03.2026 09:30:05|1|а", "0|14.03.2026 09:30:05|1|б", "1|32.03.2026 09:30:05|1|в",
                               "1|14.03.2026 09:30:05|9|г", "1|14.03.2026 09:30:05|1|",  "просто строка",
                               "1|14.03.2026 09:30:05|2|д"};
    QTest::newRow("fields wrong") << cp1251_lines(wrong) << QStringList{"1 д"} << true;
    // The length 14 is needed because the bytes hold a zero; without it the array would end after
    // two bytes and the garbage line would be missing.
    QTest::newRow("binary") << QByteArray("\x01\x02\x00\xff garbage\r\n", 14) + good
                            << QStringList{"2 раз, два", "1 три"} << true;
    QTest::newRow("a 10 MB line") << QByteArray(10 * 1024 * 1024, 'x') + "\r\n" + good
                                  << QStringList{"2 раз, два", "1 три"} << true;
    // The same line under two entries is merged: 2 + 5 gives 7, and the text of the later time,
    // 09:30 against 08:00, is kept. This is not reported as damage.
    QTest::newRow("edited in twice") << good + cp1251_lines({"5|14.03.2026 08:00:00|1|РАЗ,  ДВА"})
                                     << QStringList{"7 раз, два", "1 три"} << false;
  }
  void a_damaged_file_reads_what_it_can_and_is_named_once() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, kept);
    QFETCH(bool, named);
    TempPersona p;
    // The "missing" row writes no file; its absence reads as an empty list and is not reported.
    if (!bytes.isEmpty()) p.write_bytes(paths::kMissed, bytes);
    Problems problems;
    QCOMPARE(texts(read_missed_lines(p.root(), &problems)), kept);
    // The second read uses the same Problems, so the count of 1 below shows that repeated reading
    // does not repeat the report.
    read_missed_lines(p.root(), &problems);
    QCOMPARE(problems.take_new().filter(paths::kMissed).size(), named ? 1 : 0);
    // The next miss writes the file whole again.
    QVERIFY(record_missed(p.root(), QStringLiteral("дальше"), 1, kMorning.addDays(1), &problems));
    QVERIFY(whole_lines(p.bytes(paths::kMissed)));
    QCOMPARE(read_missed_lines(p.root(), &problems).size(), kept.size() + 1);
    // The reports so far were taken above, so this covers both the write and the read after it.
    QVERIFY(!problems.has_new());
  }

  // The turn notes, from its own record, what it had no taught reply for.
  void turns_put_lines_on_and_take_them_off() {
    PersonaFixture f;
    AnswerTrace trace;
    FixedClock clock(kMorning);
    f.ctx.trace = &trace;
    f.ctx.clock = &clock;
    f.character({.threshold = 100});
    f.state.mood_chances[2] = 1000;
    f.persona.write_lines(paths::base(6), {QStringLiteral("Понятно.1")});
    // Queues the draws of one turn that ends in a stock answer, then runs it. With threshold 100 a
    // 0.5 opens the text passes, so they really search and fail. An empty base has no records,
    // hence no word-set draws.
    const auto stock_turn = [&f](const QString& line) {
      f.repeat(0.5, 8);               // the eight text passes find nothing in an empty base
      f.draws({0.9, 0.0, 0.0, 0.0});  // g, the slot, the line, h
      f.draws({0.9, 0.9});            // no prefix, no suffix
      f.pick(0, 8000);
      f.screen.text1 = line;
      OnSmiley(f.ctx, 5);
    };
    stock_turn(QStringLiteral("абракадабра"));
    stock_turn(QStringLiteral("Абракадабра"));
    QCOMPARE(f.random.remaining(), 0);
    QList<MissedLine> lines = read_missed_lines(f.persona.root(), nullptr);
    QCOMPARE(texts(lines), QStringList{"2 Абракадабра"});
    // The mood noted is the 5 handed to OnSmiley, not the 1 of the stock line that was answered.
    QCOMPARE(lines.first().mood, 5);

    // Taught now, and answered by the first pass: the line leaves the list.
    f.persona.write_lines(paths::base(1), {QStringLiteral("105абракадабра||Сам такой!1")});
    f.draws({0.0});            // the gate of pass 1
    f.draws({0.0, 0.0, 0.0});  // the slot, the reply, h
    f.draws({0.9, 0.9});
    f.pick(0, 8000);
    // Typed in lower case while the list holds "Абракадабра"; the entry must leave all the same.
    f.screen.text1 = QStringLiteral("абракадабра");
    OnSmiley(f.ctx, 5);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(trace.found_by, FoundBy::Pass);
    QVERIFY(read_missed_lines(f.persona.root(), nullptr).isEmpty());
  }

  // Asked when the list opens, with no conversation and none of its draws.
  void lines_a_taught_phrase_answers_now() {
    PersonaFixture f;
    f.character({.threshold = 100});
    f.persona.write_lines(paths::base(1), {QStringLiteral("101Как дела||Хорошо!2"), QStringLiteral("101хорошо||Да1")});
    const QList<MissedLine> lines = {{QStringLiteral("как дела"), 1, kMorning, 1},
                                     {QStringLiteral("харашо"), 1, kMorning, 1},
                                     {QStringLiteral("кракозябра"), 1, kMorning, 1}};
    // Reads the taught phrases afresh at each call, so the options written between two calls take
    // effect.
    const auto answered = [&](const std::function<bool()>& stop = {}) {
      return answered_lines(TaughtCheck::read(f.persona.root(), nullptr), lines, stop);
    };
    // "как дела" differs from its phrase in case, "харашо" in a letter; nothing taught comes near
    // "кракозябра".
    QCOMPARE(answered(), (QStringList{"как дела", "харашо"}));
    // With 0 in the options file the misspelt "харашо" is no longer answered, while the difference
    // in case still does not matter.
    f.persona.write_lines(paths::kOptions, {number_item_text(0)});
    QCOMPARE(answered(), QStringList{"как дела"});
    // A stop callback that says true at once leaves the result empty, although "как дела" could be
    // answered.
    QCOMPARE(answered([] { return true; }), QStringList());
    QCOMPARE(f.random.drawn(), 0);
  }

  // The trace is attached but no clock is set, and the turn again ends in a stock answer. Checking
  // for Stock first shows that there was a miss to note, so the absent file is due to the clock.
  void without_a_clock_a_turn_notes_nothing() {
    PersonaFixture f;
    AnswerTrace trace;
    f.ctx.trace = &trace;
    f.state.mood_chances[2] = 1000;
    f.persona.write_lines(paths::base(6), {QStringLiteral("Понятно.1")});
    f.repeat(kShut, 8);
    f.draws({0.9, 0.0, 0.0, 0.0, 0.9, 0.9});
    f.pick(0, 8000);
    f.screen.text1 = QStringLiteral("абракадабра");
    OnSmiley(f.ctx, 1);
    QCOMPARE(trace.found_by, FoundBy::Stock);
    QVERIFY(!f.persona.exists(paths::kMissed));
  }
};

QTEST_GUILESS_MAIN(MissedLinesTest)
#include "tst_missed_lines.moc"
