/*
 * Checks how Problems decides which reported messages are shown and when. A report goes in with
 * report(), has_new() tells whether something is waiting, and take_new() hands it over and empties
 * the queue. Repeats are treated in three ways: dropped, said each time, or counted and summed up
 * after an interval. The time comes from a clock the tests move by hand, so no test has to wait.
 */
#include <QTest>

#include "common/problems.h"

using namespace talven;

class ProblemsTest : public QObject {
  Q_OBJECT

  qint64 now_ = 0;
  // The returned function reads now_ through this at each call, so adding to now_ moves the time
  // of a Problems that already exists.
  Problems::Now clock() {
    return [this] { return now_; };
  }

 private slots:
  void init() { now_ = 1000; }

  void a_damaged_file_is_said_once() {
    Problems problems(clock());
    for (int i = 0; i < 3; ++i) problems.report(QStringLiteral("Не найден файл Person/base8.tv3"));
    QCOMPARE(problems.take_new().size(), 1);
    problems.report(QStringLiteral("Не найден файл Person/base8.tv3"));
    // Neither taking the message nor the passing of ten intervals makes a plain report new again.
    now_ += 10 * Problems::kSummaryIntervalMs;
    QVERIFY(!problems.has_new());
  }

  // Every lesson that fails is said, or the next one would be taken for done.
  void what_the_person_did_is_said_every_time() {
    Problems problems(clock());
    const QString failed = QStringLiteral("Не удалось записать файл Person/base0.tv3: No space left on device");
    problems.report(failed, Said::EveryTime);
    QCOMPARE(problems.take_new(), QStringList{failed});
    problems.report(failed, Said::EveryTime);
    problems.report(failed, Said::EveryTime);
    // Two reports without a take between them stay two entries and are not merged.
    QCOMPARE(problems.take_new(), (QStringList{failed, failed}));
  }

  void background_failures_are_said_once_then_summed_up() {
    Problems problems(clock());
    const QString failed = QStringLiteral("Не удалось записать файл Person/hist.tv3: No space left on device");
    problems.report(failed, Said::Summed);
    QCOMPARE(problems.take_new(), QStringList{failed});
    for (int turn = 0; turn < 20; ++turn) {
      now_ += 2000;
      problems.report(failed, Said::Summed);
      // The 19th repeat comes 38 seconds after the first message and still waits. The last turn is
      // left unchecked, and by 60 seconds the summary must be there.
      if (turn < 19) QVERIFY2(!problems.has_new(), qPrintable(QString::number(turn)));
    }
    now_ += 20000;
    // Time alone brings the summary out, with no further report. It counts 20 because the first
    // report was already said and is not part of the sum.
    QVERIFY(problems.has_new());
    QCOMPARE(problems.take_new(), QStringList{failed + QStringLiteral(" (и ещё 20 раз)")});
    QVERIFY(!problems.has_new());
    problems.report(failed, Said::Summed);
    problems.report(failed, Said::Summed);
    now_ += Problems::kSummaryIntervalMs;
    // The count starts afresh after a summary, and the Russian word follows the number: 20 раз but
    // 2 раза.
    QCOMPARE(problems.take_new(), QStringList{failed + QStringLiteral(" (и ещё 2 раза)")});
    // Without repeats there is nothing to sum up.
    now_ += 5 * Problems::kSummaryIntervalMs;
    QVERIFY(!problems.has_new());
  }

  void controls_in_a_message_are_shown_escaped_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("shown");
    QTest::newRow("right-to-left override")
        << QStringLiteral("Символ «\u202E» нельзя") << QStringLiteral("Символ «[U+202E]» нельзя");
    QTest::newRow("isolates and marks") << QStringLiteral("a\u2067b\u200Fc") << QStringLiteral("a[U+2067]b[U+200F]c");
    // Control characters are written as their code in at least four hexadecimal digits, so NUL
    // becomes [U+0000].
    QTest::newRow("NUL and escape") << QStringLiteral("x") + QChar(0) + QStringLiteral("\x1B")
                                    << QStringLiteral("x[U+0000][U+001B]");
    QTest::newRow("plain Russian stays") << QStringLiteral("Привет, «мир»") << QStringLiteral("Привет, «мир»");
  }
  void controls_in_a_message_are_shown_escaped() {
    QFETCH(QString, raw);
    QFETCH(QString, shown);
    QCOMPARE(shown_text(raw), shown);
    Problems problems;
    problems.report(raw, Said::EveryTime);
    // report() has to apply the same escaping as shown_text(), so callers may pass raw text.
    QCOMPARE(problems.take_new(), QStringList{shown});
  }
};

QTEST_GUILESS_MAIN(ProblemsTest)
#include "tst_problems.moc"
